// The file list window's logic without pixels: the sorted JPEG names of one folder, the
// first-start placement and the layout.
#pragma once

#include <string>
#include <vector>

#include "mainwnd/main_layout.h"

// The names (without folder) of the JPEG files in strFolder itself, no subfolders,
// sorted by code point (upper case before lower case). A folder that cannot be read
// gives none. The walk polls the cancel request per entry and stops when it is set.
std::vector<std::string> ListJpegFiles(const std::string& strFolder);

// Width of the window on its first start, to the right of the main window.
constexpr int kFileListFirstWidth = 250;
// Minimum outer size, in pixels.
constexpr int kFileListMinSize = 110;

// First start: the main window's top and bottom, the left edge at its right edge.
CLayoutRect FirstFileListPlacement(const CLayoutRect& rcMain);

// Where the three controls go for a client area of cx × cy; the tops and heights
// stay as they are in the rectangles handed in.
struct CFileListLayout {
  CLayoutRect rcFolder;  // the combo with the history
  CLayoutRect rcBrowse;  // the "..." button
  CLayoutRect rcList;    // the file names
  void Resize(int cx, int cy);
};
