/*
 * Builds the clipboard text, the help page path and the context menu state from plain values,
 * without touching a window.
 */
#include "mainwnd/list_commands.h"

#include <algorithm>

#include "platform/settings_keys.h"
#include "engine/exif.h"
#include "platform/file_io.h"
#include "platform/str_format.h"
#include "platform/str_trim.h"

std::string MakeCopyText(const std::function<std::string(int nRow, int nCol)>& cell, std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  // unique drops only neighbouring duplicates, so the sort must precede it: 3, 1, 3 becomes 1, 3.
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  std::string s;
  for (int r : rows) s += cell(r, 0) + "\t" + cell(r, 1) + "\t" + cell(r, 2) + "\r\n";
  s.resize(TrimRight(s, Blanks::kCSpace).size());
  return s;
}

std::string GetHelpPagePath() { return GetExecutableFolder() + "help.html"; }

ListMenuState GetListMenuState(const CMyExif& exif, int nSelectedRows) {
  ListMenuState st;
  bool bHasGps = exif.GetEntryCount(kIfdGps) > 0;
  st.bAddGps = !bHasGps && !exif.IsTiff();
  st.bShowMap = bHasGps;
  st.bCopy = nSelectedRows > 0;
  return st;
}
