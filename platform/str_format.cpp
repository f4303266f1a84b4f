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
