/*
 * Builds std::string text: StrFormat runs any printf format, and a few digit loops give common
 * forms without a printf call. The time_t form of FormatExifDateTime breaks both values down to
 * local time and hands them to the struct tm form, which goes through StrFormat.
 */
#include "platform/str_format.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

std::string StrFormat(const char* pszFormat, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, pszFormat);
  int n = vsnprintf(buf, sizeof(buf), pszFormat, ap);
  va_end(ap);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof(buf)) return std::string(buf, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
  // The first vsnprintf used up the argument list, so it is started again for the second pass.
  // That pass needs n + 1 bytes for the terminator, which the resize then drops.
  va_start(ap, pszFormat);
  vsnprintf(out.data(), out.size(), pszFormat, ap);
  va_end(ap);
  out.resize(static_cast<size_t>(n));
  return out;
}

std::string FormatFileSize(uint64_t nSize) {
  std::string digits = std::to_string(nSize);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (size_t i = 0; i < digits.size(); ++i) {
    // Looks at how many digits are still to come: in 1234567 a comma falls before index 1 (6 left)
    // and index 4 (3 left). Index 0 is left out so that 123456 does not start with a comma.
    if (i != 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string FormatFileTime(time_t t) {
  struct tm tmv {};
  localtime_r(&t, &tmv);
  char buf[64];
  snprintf(buf, sizeof(buf), "%04d年%02d月%02d日、%02d:%02d:%02d", tmv.tm_year + 1900, tmv.tm_mon + 1,
           tmv.tm_mday, tmv.tm_hour, tmv.tm_min, tmv.tm_sec);
  return buf;
}

std::string FormatExifDateTime(time_t date, time_t time) {
  struct tm d {}, t {};
  localtime_r(&date, &d);
  localtime_r(&time, &t);
  return FormatExifDateTime(d, t);
}

std::string FormatExifDateTime(const struct tm& d, const struct tm& t) {
  return StrFormat("%04d:%02d:%02d %02d:%02d:%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday, t.tm_hour, t.tm_min,
                   t.tm_sec);
}

std::string FormatInt(int n) { return std::to_string(n); }

std::string FormatHex04(uint32_t n) {
  static const char kDigits[] = "0123456789ABCDEF";
  char buf[12];
  char* p = buf + sizeof(buf);
  int nDigits = 0;
  // Digits are stored from the end of buf backwards, at least four of them: 0xAB gives 00AB,
  // 0x12345 gives 12345. Eight digits and the prefix take 10 of the 12 bytes.
  do {
    *--p = kDigits[n & 0xF];
    n >>= 4;
    ++nDigits;
  } while (n != 0 || nDigits < 4);
  *--p = 'x';
  *--p = '0';
  return std::string(p, buf + sizeof(buf));
}

bool AppendSimpleIntFormat(std::string& out, const char* pszFormat, int n) {
  if (pszFormat[0] != '%' || pszFormat[1] != 'd' || std::strchr(pszFormat + 2, '%')) return false;
  out += std::to_string(n);
  out += pszFormat + 2;
  return true;
}
