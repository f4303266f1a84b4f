#include "platform/str_format.h"

#include <cstdarg>
#include <cstdio>

std::string StrFormat(const char* pszFormat, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, pszFormat);
  int n = vsnprintf(buf, sizeof(buf), pszFormat, ap);
  va_end(ap);
  if (n < 0) return std::string();
  if (static_cast<size_t>(n) < sizeof(buf)) return std::string(buf, static_cast<size_t>(n));
  std::string out(static_cast<size_t>(n) + 1, '\0');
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
  return StrFormat("%04d:%02d:%02d %02d:%02d:%02d", d.tm_year + 1900, d.tm_mon + 1, d.tm_mday, t.tm_hour, t.tm_min,
                   t.tm_sec);
}
