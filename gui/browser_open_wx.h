// Pages in the user's browser: the help page, the program's web page, the web map.
#pragma once

#include <string>

// The box shown when no browser could be started, before the target (so that the user
// may open it by hand).
inline constexpr const char* kNoBrowserText = "ブラウザを起動できませんでした。\r\n\r\n";

// Hands the address or file to the desktop's opener. When that cannot be started, or
// ends saying that it found no browser or the browser failed, a box says so.
void OpenInBrowser(const std::string& strTarget);
