// Text at the edge between the program (UTF-8, "\r\n" line breaks as the messages and
// blocks are worded) and wx (wxString, "\n").
#pragma once

#include <string>

#include <wx/string.h>

inline wxString Wx(const std::string& s) { return wxString::FromUTF8(s.data(), s.size()); }
inline wxString Wx(const char* psz) { return wxString::FromUTF8(psz); }
inline std::string Utf8(const wxString& s) {
  wxScopedCharBuffer buf = s.utf8_str();
  return std::string(buf.data(), buf.length());
}
// "\r\n" becomes "\n" for the toolkit's text widgets.
inline wxString WxLines(const std::string& s) {
  std::string t;
  t.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') continue;
    t += s[i];
  }
  return Wx(t);
}
