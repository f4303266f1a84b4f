// The main window's commands that need no pixels: the clipboard text of the selected
// rows, the web map address of the GPS position, the help page, and which items of
// the tag list's context menu are offered.
#pragma once

#include <functional>
#include <string>
#include <vector>

class CMyExif;
struct CSettingKey;

// Text of the selected rows, ascending: column 0, tab, column 1, tab, column 2, CR LF
// for each, with the white space at the end of the whole text removed. cell(row, col)
// gives a cell's text.
std::string MakeCopyText(const std::function<std::string(int nRow, int nCol)>& cell, std::vector<int> rows);

// The map service's scheme and host when "Main"/"MapUrl" is not set or is not an
// http(s) address.
extern const char* const kDefaultMapUrl;
// "Main"/"MapUrl" when it is a usable http or https address, else kDefaultMapUrl;
// without a trailing "/".
std::string GetMapBaseUrl();
// base + "/maps?q=" + the position, percent-encoded as a query value.
std::string MakeMapUrl(const std::string& strBase, const std::string& strPosition);
// Percent-encodes every byte but letters, digits and "-._~," (UTF-8 bytes included).
std::string EncodeQueryValue(const std::string& s);
// A setting holding a web base address: its value when it is a usable http or https
// address, else the row's default; without a trailing "/".
std::string GetWebBaseSetting(const CSettingKey& key);
// True for "http://host..." and "https://host..." without spaces or control characters.
bool IsWebAddress(const std::string& s);

// The bundled help page beside the executable.
std::string GetHelpPagePath();

// Context menu "list": which of its items are offered.
struct ListMenuState {
  bool bAddGps = false;   // no GPS entries yet and not a TIFF file
  bool bShowMap = false;  // the GPS IFD has entries
  bool bCopy = false;     // at least one row is selected
};
ListMenuState GetListMenuState(const CMyExif& exif, int nSelectedRows);
