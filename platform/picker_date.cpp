/*
 * Writes a date as fixed-width text and reads it back. The parser moves one index through the
 * text, each step starting where the last one stopped. It fills a local date, so the caller's is
 * untouched unless everything passes.
 */
#include "platform/picker_date.h"

#include <cctype>

#include "platform/str_format.h"

namespace {

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Digits at s[i..]: at most nMax of them, at least one.
bool ReadNumber(const std::string& s, size_t& i, size_t nMax, int& n) {
  // Stopping at nMax digits keeps n from overflowing; in "20081/1/1" the fifth digit is then
  // refused as a separator.
  size_t nStart = i;
  n = 0;
  while (i < s.size() && i - nStart < nMax && std::isdigit(static_cast<unsigned char>(s[i]))) n = n * 10 + (s[i++] - '0');
  return i > nStart;
}

}  // namespace

std::string FormatPickerDate(const CPickerDate& d) { return StrFormat("%04d/%02d/%02d", d.nYear, d.nMonth, d.nDay); }

bool ParsePickerDate(const std::string& strText, CPickerDate& out) {
  size_t i = 0;
  auto skipBlanks = [&] {
    while (i < strText.size() && (strText[i] == ' ' || strText[i] == '\t')) ++i;
  };
  CPickerDate d;
  skipBlanks();
  if (!ReadNumber(strText, i, 4, d.nYear) || i >= strText.size()) return false;
  const char cSep = strText[i];
  if (cSep != '/' && cSep != '-' && cSep != '.') return false;
  ++i;
  if (!ReadNumber(strText, i, 2, d.nMonth) || i >= strText.size() || strText[i] != cSep) return false;
  ++i;
  if (!ReadNumber(strText, i, 2, d.nDay)) return false;
  skipBlanks();
  if (i != strText.size()) return false;
  // The month is checked before DaysInMonth uses it as a table index. 2100/02/29 fails: 2100
  // divides by 100 but not by 400.
  if (d.nYear < 1 || d.nMonth < 1 || d.nMonth > 12 || d.nDay < 1 || d.nDay > DaysInMonth(d.nYear, d.nMonth))
    return false;
  out = d;
  return true;
}
