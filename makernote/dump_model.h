// The hex dump of the maker-note viewer without pixels: the bytes, the lines shown,
// the caret and its pane, the selection, and what each key, click, drag and scroll
// does to them. The control CDumpEditCtrl paints what this says and feeds it input.
//
// Screen layout in character cells (origin top-left): line 0 is the header; line
// k >= 1 shows bytes m_nTop + 16·(k − 1) to + 15, byte i in hex at column
// (i mod 16)·3 + 1 and as a character at column (i mod 16) + 50. Columns 48 and 49
// are the gap between the panes; the character pane ends at column 65.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

constexpr int kDumpGapColumn = 48;
constexpr int kDumpTextColumn = 50;
constexpr int kDumpLastColumn = 65;
// The header line, light yellow on green.
extern const char* const kDumpHeader;

struct CDumpHit {
  int nIndex = 0;
  bool bTextPane = false;
  bool operator==(const CDumpHit&) const = default;
};

// One byte's cell in a pane as painted: column, text and whether it is highlighted.
struct CDumpCell {
  int nColumn = 0;
  std::string strText;
  bool bSelected = false;
};

// Where the caret and the marker in the other pane go, in cells of the shown lines.
struct CDumpCaret {
  int nRow = 0;          // screen line (1 = first data line)
  int nColumn = 0;       // caret cell in the active pane
  int nWidth = 0;        // 2 cells in the hex pane, 1 in the character pane
  int nMarkColumn = 0;   // the same byte in the other pane
  int nMarkWidth = 0;
};

enum class DumpKey { kTab, kLeft, kRight, kUp, kDown, kPageUp, kPageDown, kHome, kEnd };

class CDumpModel {
 public:
  // Copies the bytes; top line, caret and selection back to the start. False, nothing
  // changed, for 0 bytes.
  bool SetData(const uint8_t* pData, int nSize);
  // The lines that fit into a client area nHeight pixels high with lines of nLine
  // pixels (the first holds the header).
  void SetViewHeight(int nHeight, int nLine);

  // The byte (and pane) under the cell at column col, screen line row; none for the
  // header, the gap, right of the character pane and past the position just after the
  // last byte (which itself can hold the caret).
  std::optional<CDumpHit> HitTest(int nColumn, int nRow) const;

  // Extends the selection to index a (clamped to the bytes): with none the caret is
  // the anchor, otherwise the end nearer the caret moves.
  void ExtendSelection(int a);
  void ClearSelection();
  bool HasSelection() const { return m_nSelStart >= 0; }

  // One key with or without Shift and Ctrl: moves the caret (without Shift clearing,
  // with Shift extending the selection) and scrolls as needed.
  void OnKey(DumpKey key, bool bShift, bool bCtrl);

  // Scrolling by lines of 16 bytes, within the limits the scroll bar shows.
  void LineUp();
  void LineDown();
  void PageUp();
  void PageDown();
  void ThumbTrack(int nPos) { m_nTop = nPos * 16; }
  void ScrollToEnd();  // so that the last line is shown (Ctrl+End)
  void Wheel(int nDelta) { nDelta <= 0 ? LineDown() : LineUp(); }
  // The scroll bar: positions 0 to GetScrollMax() with a page of m_nLines.
  int GetScrollMax() const { return m_nSize / 16; }
  int GetScrollPos() const { return m_nTop / 16; }

  // Mouse: a left click on a hit (with Shift extending the selection, otherwise
  // clearing it; the caret moves there either way).
  void Click(const CDumpHit& hit, bool bShift);
  // The start of a drag from the click's hit: the selection begins at that byte.
  void BeginDrag(const CDumpHit& hit);
  // A mouse move during a drag at cell (col, row) of a client area nRows lines high:
  // above the data lines it scrolls up and counts as the first line, at or below the
  // client area's bottom it scrolls down and counts as the last one; on a hit the
  // selection extends there and the caret follows.
  void DragTo(int nColumn, int nRow, bool bBelowClient);

  // What is painted on screen line row (1 .. m_nLines, and the partial line below): the
  // hex and the character cells of its bytes; empty past the data.
  std::vector<CDumpCell> HexCells(int nRow) const;
  std::vector<CDumpCell> TextCells(int nRow) const;
  // The caret's cells when it is to be shown: not while a selection is active, not
  // when its byte is outside the shown lines.
  std::optional<CDumpCaret> GetCaret() const;

  const std::vector<uint8_t>& Data() const { return m_aData; }

  int m_nSize = 0;
  int m_nLines = 0;        // data lines that fit
  int m_nTop = 0;          // byte offset of the first shown line, a multiple of 16
  int m_nCaret = 0;        // 0 .. m_nSize (just after the last byte)
  bool m_bTextPane = false;
  int m_nSelStart = -1, m_nSelEnd = -1;  // inclusive; both -1 when nothing is selected

 private:
  void MoveCaretTo(int nIndex, bool bShift);
  bool IsShown(int nIndex) const { return nIndex >= m_nTop && nIndex < m_nTop + 16 * m_nLines; }
  std::vector<uint8_t> m_aData;
};
