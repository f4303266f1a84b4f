// The main window's commands that need no pixels: the clipboard text of the selected
// rows, the help page, and which items of
// the tag list's context menu are offered.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/web_address.h"

class CMyExif;

// Text of the selected rows, ascending: column 0, tab, column 1, tab, column 2, CR LF
// for each, with the white space at the end of the whole text removed. cell(row, col)
// gives a cell's text.
std::string MakeCopyText(const std::function<std::string(int nRow, int nCol)>& cell, std::vector<int> rows);

// The bundled help page beside the executable.
std::string GetHelpPagePath();

// Context menu "list": which of its items are offered.
struct ListMenuState {
  bool bAddGps = false;   // no GPS entries yet and not a TIFF file
  bool bShowMap = false;  // the GPS IFD has entries
  bool bCopy = false;     // at least one row is selected
};
ListMenuState GetListMenuState(const CMyExif& exif, int nSelectedRows);
