// Trimming of white space from text. Each caller names the set its text format uses.
#pragma once

#include <string_view>

enum class Blanks {
  kSpaceTab,             // " \t": settings lines
  kCSpace,               // the C library's white space: " \t\n\v\f\r"
  kHtml,                 // HTML's: " \t\n\r"
  kCSpaceOrIdeographic,  // the C library's and U+3000 (UTF-8 E3 80 80)
};

// The number of bytes of one blank of the set at the start (or end) of s, 0 for none.
inline size_t LeadingBlank(std::string_view s, Blanks set) {
  if (s.empty()) return 0;
  const unsigned char c = static_cast<unsigned char>(s.front());
  switch (set) {
    case Blanks::kSpaceTab: return c == ' ' || c == '\t';
    case Blanks::kHtml: return c == ' ' || c == '\t' || c == '\n' || c == '\r';
    case Blanks::kCSpace: return c == ' ' || (c >= '\t' && c <= '\r');
    case Blanks::kCSpaceOrIdeographic:
      if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
      return s.substr(0, 3) == "\xE3\x80\x80" ? 3 : 0;
  }
  return 0;
}
inline size_t TrailingBlank(std::string_view s, Blanks set) {
  if (set == Blanks::kCSpaceOrIdeographic && s.size() >= 3 && s.substr(s.size() - 3) == "\xE3\x80\x80") return 3;
  return s.empty() ? 0 : LeadingBlank(s.substr(s.size() - 1), set);
}

inline std::string_view TrimLeft(std::string_view s, Blanks set) {
  while (size_t n = LeadingBlank(s, set)) s.remove_prefix(n);
  return s;
}
inline std::string_view TrimRight(std::string_view s, Blanks set) {
  while (size_t n = TrailingBlank(s, set)) s.remove_suffix(n);
  return s;
}
inline std::string_view Trim(std::string_view s, Blanks set) { return TrimRight(TrimLeft(s, set), set); }
