// Mouse gestures on the tag list: the recogniser, fed with pointer positions and times
// (no display needed), and the table of stroke sequences and their actions.
#pragma once

#include <cstdint>
#include <string>

enum class GestureAction {
  kNone,
  kScrollUp, kScrollDown, kScrollLeft, kScrollRight,
  kSelectAll, kCopy, kInvert, kNew, kMakerNote, kBatch, kSummary, kAbout, kSave, kClose,
  kAddGps, kFileOutput, kSettings, kImageView, kSaveAs, kHelp, kOpen,
};

enum GestureDir : uint8_t { kDirUp = 1, kDirDown = 2, kDirLeft = 3, kDirRight = 4 };

struct CGestureRow {
  uint32_t dwCode;       // stroke i's direction in byte i, the first stroke lowest
  const char* pszName;   // shown in status pane 2 while the gesture is drawn
  GestureAction action;
};

constexpr int kGestureRows = 33;
extern const CGestureRow kGestureTable[kGestureRows];

// The row of a code, or null for a sequence that means nothing.
const CGestureRow* FindGesture(uint32_t dwCode);
// The pane-2 text of a code: the row's name, or "動作無し".
const char* GestureName(uint32_t dwCode);
// "上", "下", "左", "右" for the four directions.
const char* DirectionName(int nDir);

struct CGesturePoint {
  int x = 0, y = 0;
};

class CGestureRecogniser {
 public:
  static constexpr int kThreshold = 15;     // a stroke is longer than this, in pixels
  static constexpr uint32_t kTimeLimit = 3000;  // ms from the button going down
  static constexpr int kMaxStrokes = 4;

  enum class MoveResult { kGoOn, kCancel };

  void Start(CGesturePoint pt, uint32_t dwTick);
  // One pointer move; bInside: the pointer is over the list. bStatus is set when the
  // strokes (and so the status texts) changed.
  MoveResult Move(CGesturePoint pt, uint32_t dwTick, bool bInside, bool& bStatus);
  void Reset();

  bool IsActive() const { return m_bActive; }
  int StrokeCount() const { return m_nStrokes; }
  uint32_t Code() const { return m_dwCode; }
  const std::string& Arrows() const { return m_strArrows; }
  // Where the trail's last piece ends (the point the next piece starts from).
  CGesturePoint Current() const { return m_ptCur; }

 private:
  bool m_bActive = false;
  CGesturePoint m_ptCur, m_ptAnchor;
  uint32_t m_dwStart = 0;
  uint8_t m_abyDir[kMaxStrokes] = {};
  int m_nStrokes = 0;  // 5 means too many
  uint32_t m_dwCode = 0;
  std::string m_strArrows;
};
