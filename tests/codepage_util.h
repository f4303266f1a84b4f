// Helpers of the code-page tests: one character as UTF-8, and the plain conversion.
#pragma once

#include <string>

#include "platform/codepage.h"

inline std::string Utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s.push_back(char(cp));
  } else if (cp < 0x800) {
    s.push_back(char(0xC0 | (cp >> 6)));
    s.push_back(char(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    s.push_back(char(0xE0 | (cp >> 12)));
    s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(char(0x80 | (cp & 0x3F)));
  } else {
    s.push_back(char(0xF0 | (cp >> 18)));
    s.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
    s.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
    s.push_back(char(0x80 | (cp & 0x3F)));
  }
  return s;
}

// The whole-text conversion to CP932: "MS932" names the same converter without the
// per-character table and its fast path (it is not on the list of code pages the
// table serves).
inline std::string PlainCp932(const std::string& s) {
  SetCodePage("MS932");
  std::string r = ToCodePage(s);
  SetCodePage("CP932");
  return r;
}
