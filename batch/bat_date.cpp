#include "batch/bat_date.h"

namespace {

// The number of n digits at p, or -1 when one of them is no digit.
int Digits(const char* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

}  // namespace

bool IsRealExifDateTime(const std::string& s) {
  // 0123456789012345678
  // YYYY:MM:DD HH:MM:SS
  if (s.size() != 19 || s[4] != ':' || s[7] != ':' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
  const char* p = s.c_str();
  const int y = Digits(p, 4), mo = Digits(p + 5, 2), d = Digits(p + 8, 2);
  const int h = Digits(p + 11, 2), mi = Digits(p + 14, 2), sec = Digits(p + 17, 2);
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo)) return false;
  return h >= 0 && h <= 23 && mi >= 0 && mi <= 59 && sec >= 0 && sec <= 59;
}
