// The one UTF-8 decoder: every place that walks UTF-8 text by characters uses it.
#pragma once

#include <cstddef>
#include <string_view>

struct CUtf8Char {
  char32_t cp;   // the code point, U+FFFD for a malformed sequence
  size_t nLen;   // bytes taken: the sequence, or its valid part (at least 1) when malformed
  bool bValid;   // a well-formed shortest sequence of a scalar value
};

// The character that starts at s[i] (i < s.size()). Overlong forms, surrogates, values
// above U+10FFFF and cut sequences are malformed.
inline CUtf8Char DecodeUtf8At(std::string_view s, size_t i) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) return {c, 1, true};
  size_t n;
  unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return {0xFFFD, 1, false};
  }
  char32_t cp = c & (0x7F >> n);
  for (size_t k = 1; k < n; ++k) {
    if (i + k >= s.size()) return {0xFFFD, k, false};
    const unsigned char d = static_cast<unsigned char>(s[i + k]);
    if (k == 1 ? (d < lo || d > hi) : (d & 0xC0) != 0x80) return {0xFFFD, k, false};
    cp = (cp << 6) | (d & 0x3F);
  }
  return {cp, n, true};
}

inline bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const CUtf8Char ch = DecodeUtf8At(s, i);
    if (!ch.bValid) return false;
    i += ch.nLen;
  }
  return true;
}
