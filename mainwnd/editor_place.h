// Where a value editor goes over the tag list. The editors are taller than a row, so
// the list is scrolled until every row the editor covers is visible, and an editor on
// the last rows is moved up so that it ends at the list's lower edge, not beyond.
#pragma once

#include <algorithm>

// The last row the editor of nRow covers (nEditorHeight over rows nRowHeight high).
inline long EditorLastRow(long nRow, int nRowHeight, int nEditorHeight, long nRowCount) {
  if (nRowHeight <= 0) return nRow;
  const long nCovered = (nEditorHeight + nRowHeight - 1) / nRowHeight;
  return std::max(nRow, std::min(nRowCount - 1, nRow + nCovered - 1));
}

// The editor's top for a row drawn at nRowTop, when the rows end at nVisibleBottom and
// start at nVisibleTop (below the header).
inline int EditorTop(int nRowTop, int nEditorHeight, int nVisibleTop, int nVisibleBottom) {
  return std::max(nVisibleTop, std::min(nRowTop, nVisibleBottom - nEditorHeight));
}
