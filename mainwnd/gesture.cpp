/*
 * Turns a stream of pointer positions into strokes and looks the finished sequence up in a fixed
 * table. Start sets the anchor and the clock, and each Move measures from the anchor, appends a
 * stroke when the direction changes and extends the packed code. The caller must read the code
 * before calling Reset, which clears it. Table rows and recogniser share one packing, so a lookup
 * is a plain integer comparison.
 */
#include "mainwnd/gesture.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Code(D, U) is 2 | 1 << 8 = 258; unused places stay 0, which is no direction, so a short sequence
// never equals a longer one that begins with it.
constexpr uint32_t Code(uint32_t a, uint32_t b = 0, uint32_t c = 0, uint32_t d = 0) {
  return a | (b << 8) | (c << 16) | (d << 24);
}
constexpr uint32_t U = kDirUp, D = kDirDown, L = kDirLeft, R = kDirRight;

}  // namespace

const CGestureRow kGestureTable[kGestureRows] = {
    {Code(U), "上スクロール", GestureAction::kScrollUp},
    {Code(D), "下スクロール", GestureAction::kScrollDown},
    {Code(L), "左スクロール", GestureAction::kScrollLeft},
    {Code(R), "右スクロール", GestureAction::kScrollRight},
    {Code(D, U), "すべて選択", GestureAction::kSelectAll},
    {Code(U, D), "すべて選択", GestureAction::kSelectAll},
    {Code(U, L), "コピー", GestureAction::kCopy},
    {Code(U, R), "コピー", GestureAction::kCopy},
    {Code(R, L), "選択の切り替え", GestureAction::kInvert},
    {Code(L, R), "選択の切り替え", GestureAction::kInvert},
    {Code(U, D, U), "新規作成", GestureAction::kNew},
    {Code(D, U, D), "新規作成", GestureAction::kNew},
    {Code(L, D, U), "メーカーノート表示", GestureAction::kMakerNote},
    {Code(L, U, D), "メーカーノート表示", GestureAction::kMakerNote},
    {Code(R, D, U), "バッチ処理", GestureAction::kBatch},
    {Code(R, U, D), "バッチ処理", GestureAction::kBatch},
    {Code(U, L, U), "まとめ出力", GestureAction::kSummary},
    {Code(U, R, U), "まとめ出力", GestureAction::kSummary},
    {Code(D, R, U), "バージョン情報", GestureAction::kAbout},
    {Code(D, L, D), "上書き保存", GestureAction::kSave},
    {Code(D, R, D), "上書き保存", GestureAction::kSave},
    {Code(U, R, D), "終了", GestureAction::kClose},
    {Code(L, D, L), "GPS情報追加", GestureAction::kAddGps},
    {Code(R, D, R), "GPS情報追加", GestureAction::kAddGps},
    {Code(R, D, L), "出力", GestureAction::kFileOutput},
    {Code(U, R, L), "詳細設定", GestureAction::kSettings},
    {Code(U, L, R), "詳細設定", GestureAction::kSettings},
    {Code(D, R, L), "画像表示", GestureAction::kImageView},
    {Code(D, L, R), "画像表示", GestureAction::kImageView},
    {Code(L, R, L), "名前を付けて保存", GestureAction::kSaveAs},
    {Code(R, L, R), "名前を付けて保存", GestureAction::kSaveAs},
    {Code(L, D, R), "ヘルプ", GestureAction::kHelp},
    {Code(R, D, L, U), "画像選択", GestureAction::kOpen},
};

const CGestureRow* FindGesture(uint32_t dwCode) {
  for (const CGestureRow& row : kGestureTable)
    if (row.dwCode == dwCode) return &row;
  return nullptr;
}

const char* GestureName(uint32_t dwCode) {
  const CGestureRow* row = FindGesture(dwCode);
  return row ? row->pszName : "動作無し";
}

const char* DirectionName(int nDir) {
  static const char* const kNames[] = {"", "上", "下", "左", "右"};
  return nDir >= 1 && nDir <= 4 ? kNames[nDir] : "";
}

void CGestureRecogniser::Start(CGesturePoint pt, uint32_t dwTick) {
  Reset();
  m_bActive = true;
  m_ptCur = m_ptAnchor = pt;
  m_dwStart = dwTick;
}

void CGestureRecogniser::Reset() {
  m_bActive = false;
  for (uint8_t& d : m_abyDir) d = 0;
  m_nStrokes = 0;
  m_dwCode = 0;
  m_strArrows.clear();
}

CGestureRecogniser::MoveResult CGestureRecogniser::Move(CGesturePoint pt, uint32_t dwTick, bool bInside, bool& bStatus) {
  bStatus = false;
  m_ptCur = pt;
  // Distance is taken from the anchor, not from the previous position, so many small steps add up
  // to a stroke.
  const int dx = pt.x - m_ptAnchor.x, dy = pt.y - m_ptAnchor.y;
  if (std::max(std::abs(dx), std::abs(dy)) > kThreshold) {
    // A tie between the axes counts as vertical.
    const uint8_t dir = std::abs(dx) > std::abs(dy) ? (dx < 0 ? kDirLeft : kDirRight) : (dy < 0 ? kDirUp : kDirDown);
    // A repeated direction only lengthens the current stroke. Once the count is 5 the range test
    // fails first, so the array is not read past its end.
    if (m_nStrokes == 0 || (m_nStrokes <= kMaxStrokes && dir != m_abyDir[m_nStrokes - 1])) {
      if (m_nStrokes < kMaxStrokes) {
        m_abyDir[m_nStrokes] = dir;
        // This byte is still zero, so adding equals OR-ing: right then down gives 4, then 4 + (2
        // << 8) = 516.
        m_dwCode += static_cast<uint32_t>(dir) << (8 * m_nStrokes);
        m_strArrows += DirectionName(dir);
        ++m_nStrokes;
      } else {
        m_nStrokes = kMaxStrokes + 1;  // a fifth stroke: too many
      }
    }
    bStatus = true;
    m_ptAnchor = m_ptCur;
  }
  // Unsigned subtraction survives a wrap of the tick counter: from 0xFFFFFFF0 to 0x10 is 32 ms.
  if (bInside && dwTick - m_dwStart <= kTimeLimit && m_nStrokes <= kMaxStrokes) {
    // Before the first stroke the trail keeps starting where the button went down.
    if (m_nStrokes == 0) m_ptCur = m_ptAnchor;
    return MoveResult::kGoOn;
  }
  Reset();
  return MoveResult::kCancel;
}
