/*
 * Lists a folder's photo names in order and computes the list window's rectangles, without
 * touching a window.
 */
#include "mainwnd/file_list.h"

#include <algorithm>

#include "platform/folder_walk.h"

std::vector<std::string> ListJpegFiles(const std::string& strFolder) {
  std::vector<std::string> names;
  WalkFolder(strFolder, false, [&names](const CWalkEntry& e) {
    // The folder test keeps out a subfolder that is named like a photo, such as "trip.jpg".
    if (!e.bFolder && HasPhotoExtension(e.pszName)) names.emplace_back(e.pszName);
    return WalkNext::kContinue;
  });
  std::sort(names.begin(), names.end());
  return names;
}

CLayoutRect FirstFileListPlacement(const CLayoutRect& rcMain) {
  return {rcMain.Right(), rcMain.y, kFileListFirstWidth, rcMain.h};
}

void CFileListLayout::Resize(int cx, int cy) {
  auto span = [](CLayoutRect& rc, int nLeft, int nRight) {
    rc.x = nLeft;
    rc.w = std::max(0, nRight - nLeft);
  };
  span(rcList, 8, cx - 8);
  rcList.h = std::max(0, cy - 8 - rcList.y);
  // At cx = 250 the button spans 220 to 242 and the combo 8 to 216; a client area too narrow gives
  // width 0, not a negative one.
  span(rcBrowse, cx - 30, cx - 8);
  span(rcFolder, 8, cx - 34);
}
