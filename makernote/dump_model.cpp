/*
 * Turns keys, clicks, drags and scrolls into changes of a few shared byte offsets (top line,
 * caret, selection ends), from which the cell functions derive what to paint. Input given as a
 * cell goes through HitTest to become a byte index. The selection is extended before the caret
 * moves, because ExtendSelection reads the old caret; BeginDrag alone sets the caret first, to
 * make the pressed byte the anchor.
 */
#include "makernote/dump_model.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// 67 cells wide: a blank and two digits per byte (columns 0 to 47), two blanks, 16 characters from
// column 50 and a closing blank. It must keep step with the kDump column constants.
const char* const kDumpHeader = " 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F  0123456789ABCDEF ";

bool CDumpModel::SetData(const uint8_t* pData, int nSize) {
  if (!pData || nSize <= 0) return false;
  m_aData.assign(pData, pData + nSize);
  m_nSize = nSize;
  m_nTop = 0;
  m_nCaret = 0;
  m_bTextPane = false;
  m_nSelStart = m_nSelEnd = -1;
  return true;
}

// One line goes to the header: 200 pixels with 16-pixel lines give 12 - 1 = 11 data lines.
void CDumpModel::SetViewHeight(int nHeight, int nLine) { m_nLines = nLine > 0 ? std::max(nHeight / nLine - 1, 0) : 0; }

std::optional<CDumpHit> CDumpModel::HitTest(int nColumn, int nRow) const {
  if (nRow < 1 || nColumn < 0 || m_nSize == 0) return std::nullopt;
  const int nLineStart = m_nTop + 16 * (nRow - 1);
  // The line holding the position just after the last byte is the last that hits.
  // Counted from the top line shown, so that a scrolled view does not reach past it.
  if (nLineStart > m_nSize) return std::nullopt;
  // With 20 bytes and top 0, row 2 starts at 16 and nRest is 4: hex columns up to 12 and text
  // columns up to 54 hit, both ending at index 20, just after the last byte.
  const bool bLastRow = nLineStart + 16 > m_nSize;
  const int nRest = m_nSize - nLineStart;  // bytes on the last row
  if (nColumn >= kDumpGapColumn) {
    if (nColumn < kDumpTextColumn || nColumn > kDumpLastColumn) return std::nullopt;
    if (bLastRow && nColumn > kDumpTextColumn + nRest) return std::nullopt;
    return CDumpHit{nLineStart + nColumn - kDumpTextColumn, true};
  }
  if (bLastRow && nColumn > 3 * nRest) return std::nullopt;
  // The blank before the digits counts with its byte: columns 3 to 5 all give byte 1.
  return CDumpHit{nLineStart + nColumn / 3, false};
}

void CDumpModel::ExtendSelection(int a) {
  if (m_nSize == 0) return;
  a = std::clamp(a, 0, m_nSize - 1);
  if (!HasSelection()) {
    // The caret may stand just after the last byte, but the selection holds real bytes only.
    m_nSelStart = std::min(m_nCaret, m_nSize - 1);
    m_nSelEnd = a;
  } else if (std::abs(m_nCaret - m_nSelStart) < std::abs(m_nCaret - m_nSelEnd)) {
    m_nSelStart = a;
  } else {
    m_nSelEnd = a;
  }
  // An end dragged across the anchor swaps roles: with 10..13 and the caret at 13, extending to 8
  // sets the end to 8, and the swap gives 8..10.
  if (m_nSelEnd < m_nSelStart) std::swap(m_nSelStart, m_nSelEnd);
}

void CDumpModel::ClearSelection() { m_nSelStart = m_nSelEnd = -1; }

void CDumpModel::MoveCaretTo(int nIndex, bool bShift) {
  if (bShift) {
    ExtendSelection(nIndex);
  } else {
    ClearSelection();
  }
  m_nCaret = nIndex;
}

void CDumpModel::OnKey(DumpKey key, bool bShift, bool bCtrl) {
  if (m_nSize == 0) return;
  const int nLast = m_nSize - 1;
  const int nPage = 16 * m_nLines;
  const int nLineStart = m_nCaret - m_nCaret % 16;
  switch (key) {
    case DumpKey::kTab:
      ClearSelection();
      m_bTextPane = !m_bTextPane;
      return;
    case DumpKey::kLeft:
    case DumpKey::kUp:
      MoveCaretTo(std::max(m_nCaret - (key == DumpKey::kLeft ? 1 : 16), 0), bShift);
      if (m_nCaret < m_nTop) LineUp();
      return;
    case DumpKey::kRight:
    case DumpKey::kDown:
      MoveCaretTo(std::min(m_nCaret + (key == DumpKey::kRight ? 1 : 16), nLast), bShift);
      if (m_nCaret >= m_nTop + nPage) LineDown();
      return;
    case DumpKey::kPageUp:
      // Caret and top line move by the same page, so the caret keeps its screen line unless one of
      // them meets a limit.
      MoveCaretTo(std::max(m_nCaret - nPage, 0), bShift);
      PageUp();
      return;
    case DumpKey::kPageDown:
      MoveCaretTo(std::min(m_nCaret + nPage, nLast), bShift);
      PageDown();
      return;
    case DumpKey::kHome:
      MoveCaretTo(bCtrl ? 0 : nLineStart, bShift);
      if (bCtrl) m_nTop = 0;
      return;
    case DumpKey::kEnd:
      MoveCaretTo(bCtrl ? nLast : std::min(nLineStart + 15, nLast), bShift);
      if (bCtrl) ScrollToEnd();
      return;
  }
}

void CDumpModel::LineUp() {
  if (m_nTop > 0) m_nTop -= 16;
}

void CDumpModel::LineDown() {
  if (m_nTop < m_nSize - 16 * m_nLines) m_nTop += 16;
}

void CDumpModel::PageUp() {
  if (m_nTop > 0) m_nTop = std::max(m_nTop - 16 * m_nLines, 0);
}

void CDumpModel::PageDown() {
  const int nLimit = m_nSize - 16 * m_nLines;
  if (m_nTop >= nLimit) return;
  m_nTop += 16 * m_nLines;
  // With 100 bytes and 4 lines nLimit is 36: a page down from 0 would reach 64 and is cut back to
  // 48, where LineDown stops too.
  if (m_nTop > nLimit) m_nTop = (nLimit / 16 + 1) * 16;
}

void CDumpModel::ScrollToEnd() {
  const int nLine = m_nSize / 16 < m_nLines + 1 ? 0 : m_nSize / 16 - m_nLines + 1;
  m_nTop = 16 * nLine;
}

void CDumpModel::Click(const CDumpHit& hit, bool bShift) {
  if (bShift) {
    ExtendSelection(hit.nIndex);
  } else {
    ClearSelection();
  }
  m_nCaret = hit.nIndex;
  m_bTextPane = hit.bTextPane;
}

void CDumpModel::BeginDrag(const CDumpHit& hit) {
  ClearSelection();
  m_nCaret = hit.nIndex;
  // Selects the pressed byte at once; DragTo ignores moves while there is no selection.
  ExtendSelection(hit.nIndex);
}

void CDumpModel::DragTo(int nColumn, int nRow, bool bBelowClient) {
  if (!HasSelection()) return;
  if (nRow < 1) {
    LineUp();
    nRow = 1;
  } else if (bBelowClient) {
    LineDown();
    nRow = std::max(m_nLines, 1);
  }
  // Tested after the scroll, so the row is counted from the new top line.
  std::optional<CDumpHit> hit = HitTest(nColumn, nRow);
  if (!hit) return;
  ExtendSelection(hit->nIndex);
  m_nCaret = hit->nIndex;
}

std::vector<CDumpCell> CDumpModel::HexCells(int nRow) const {
  std::vector<CDumpCell> cells;
  const int nStart = m_nTop + 16 * (nRow - 1);
  // Row 0 at top 0 gives nStart -16; the clamp keeps the index from going negative and the loop
  // then yields nothing.
  for (int i = std::max(nStart, 0); i < nStart + 16 && i < m_nSize; ++i) {
    char sz[4];
    snprintf(sz, sizeof sz, "%02X", m_aData[i]);
    std::string s = sz;
    // The space after a byte belongs to it, except after column 15 and after the last
    // selected byte, so a highlight ends with the byte.
    if (i % 16 != 15 && i != m_nSelEnd) s += ' ';
    cells.push_back({(i % 16) * 3 + 1, s, HasSelection() && i >= m_nSelStart && i <= m_nSelEnd});
  }
  return cells;
}

std::vector<CDumpCell> CDumpModel::TextCells(int nRow) const {
  std::vector<CDumpCell> cells;
  const int nStart = m_nTop + 16 * (nRow - 1);
  for (int i = std::max(nStart, 0); i < nStart + 16 && i < m_nSize; ++i) {
    const uint8_t b = m_aData[i];
    const char ch = b >= 0x20 && b <= 0x7E ? static_cast<char>(b) : '.';
    cells.push_back({i % 16 + kDumpTextColumn, std::string(1, ch),
                     HasSelection() && i >= m_nSelStart && i <= m_nSelEnd});
  }
  return cells;
}

std::optional<CDumpCaret> CDumpModel::GetCaret() const {
  if (HasSelection() || m_nSize == 0 || !IsShown(m_nCaret)) return std::nullopt;
  const int nHexCol = (m_nCaret % 16) * 3 + 1, nTextCol = m_nCaret % 16 + kDumpTextColumn;
  CDumpCaret c;
  c.nRow = (m_nCaret - m_nTop) / 16 + 1;
  c.nColumn = m_bTextPane ? nTextCol : nHexCol;
  c.nWidth = m_bTextPane ? 1 : 2;
  c.nMarkColumn = m_bTextPane ? nHexCol : nTextCol;
  c.nMarkWidth = m_bTextPane ? 2 : 1;
  return c;
}
