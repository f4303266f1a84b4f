/*
 * Moves a date text by converting it to one linear count of seconds, adding the shift and
 * converting back, so carries across days, months and leap years need no special cases.
 * ShiftExifDateTime runs that path: parse, count, add, range check, format. ParseDateShift turns a
 * shift text into the seconds to add, while ParseTimeZoneOffset stands apart and shares only
 * Digits. The parsers write their output argument only on success, so a refused text leaves the
 * caller's value as it was.
 */
#include "engine/exif_date.h"

#include "platform/str_format.h"

namespace {

// The number of n digits at p, or -1 when one of them is no digit.
int Digits(std::string_view s, size_t at, size_t n) {
  if (at + n > s.size()) return -1;
  int v = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    v = v * 10 + (s[i] - '0');
  }
  return v;
}

bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // m must already be 1 to 12, since it indexes the table.
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

// Days from a fixed day to y-m-d in the proleptic Gregorian calendar, counted in whole
// 400-year eras of years that start in March (so the leap day ends a year);
// CivilFromDays is its inverse.
int64_t DaysFromCivil(int y, int m, int d) {
  const int64_t yy = static_cast<int64_t>(y) - (m <= 2 ? 1 : 0);
  // Division truncates toward zero, so a negative year is first lowered by 399 to round down and
  // keep yoe within 0 to 399.
  const int64_t era = (yy >= 0 ? yy : yy - 399) / 400;
  const int64_t yoe = yy - era * 400;
  // Months count from March as 0, and (153 * month + 2) / 5 gives the days before each: 0 for
  // March, 31 for April, 61 for May.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out leap days before dividing by 365. Day 1460 is the 29 February ending
  // the era's fourth year: 1459 / 365 gives year 3, where 1460 / 365 would give 4.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

const int64_t kDay1 = DaysFromCivil(1, 1, 1);
constexpr int64_t kSecondsPerDay = 86400;

}  // namespace

bool ParseExifDateTime(std::string_view s, CExifDateTime& out) {
  // 0123456789012345678
  // YYYY:MM:DD HH:MM:SS
  if (s.size() != 19 || s[4] != ':' || s[7] != ':' || s[10] != ' ' || s[13] != ':' || s[16] != ':') return false;
  // A field with a non-digit becomes -1, which the range checks below refuse.
  CExifDateTime dt{Digits(s, 0, 4), Digits(s, 5, 2), Digits(s, 8, 2), Digits(s, 11, 2), Digits(s, 14, 2), Digits(s, 17, 2)};
  // The month is checked before DaysInMonth uses it.
  if (dt.nYear < 1 || dt.nMonth < 1 || dt.nMonth > 12 || dt.nDay < 1 || dt.nDay > DaysInMonth(dt.nYear, dt.nMonth))
    return false;
  if (dt.nHour < 0 || dt.nHour > 23 || dt.nMinute < 0 || dt.nMinute > 59 || dt.nSecond < 0 || dt.nSecond > 59)
    return false;
  out = dt;
  return true;
}

std::string FormatExifDateTime(const CExifDateTime& dt) {
  return StrFormat("%04d:%02d:%02d %02d:%02d:%02d", dt.nYear, dt.nMonth, dt.nDay, dt.nHour, dt.nMinute, dt.nSecond);
}

int64_t ExifDateTimeToSeconds(const CExifDateTime& dt) {
  const int64_t nDays = DaysFromCivil(dt.nYear, dt.nMonth, dt.nDay) - kDay1;
  return nDays * kSecondsPerDay + dt.nHour * 3600 + dt.nMinute * 60 + dt.nSecond;
}

bool SecondsToExifDateTime(int64_t nSeconds, CExifDateTime& out) {
  static const int64_t kLast = (DaysFromCivil(9999, 12, 31) - kDay1 + 1) * kSecondsPerDay;  // 10000-01-01
  // With negatives refused here, the quotient and remainder below are never negative.
  if (nSeconds < 0 || nSeconds >= kLast) return false;
  const int64_t nDays = nSeconds / kSecondsPerDay;
  const int64_t nRest = nSeconds % kSecondsPerDay;
  CExifDateTime dt;
  CivilFromDays(nDays + kDay1, dt.nYear, dt.nMonth, dt.nDay);
  dt.nHour = static_cast<int>(nRest / 3600);
  dt.nMinute = static_cast<int>(nRest / 60 % 60);
  dt.nSecond = static_cast<int>(nRest % 60);
  out = dt;
  return true;
}

bool ParseDateShift(std::string_view s, int64_t& nSeconds) {
  bool bNegative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    bNegative = s[0] == '-';
    s.remove_prefix(1);
  }
  int64_t nDays = 0;
  const size_t nSpace = s.find(' ');
  if (nSpace != std::string_view::npos) {
    // Seven digits at most keep the day count and its product with 86400 well inside 64 bits.
    if (nSpace == 0 || nSpace > 7) return false;
    for (size_t i = 0; i < nSpace; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      nDays = nDays * 10 + (s[i] - '0');
    }
    s.remove_prefix(nSpace + 1);
  }
  if (s.size() != 8 || s[2] != ':' || s[5] != ':') return false;
  const int h = Digits(s, 0, 2), m = Digits(s, 3, 2), sec = Digits(s, 6, 2);
  if (h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
  // "1 02:00:00" gives 86400 + 7200 = 93600.
  const int64_t v = nDays * kSecondsPerDay + h * 3600 + m * 60 + sec;
  nSeconds = bNegative ? -v : v;
  return true;
}

ShiftResult ShiftExifDateTime(std::string_view strIn, int64_t nSeconds, std::string& strOut) {
  CExifDateTime dt;
  if (!ParseExifDateTime(strIn, dt)) return ShiftResult::kNotADate;
  CExifDateTime moved;
  // 2024:02:28 23:30:00 plus 3600 becomes 2024:02:29 00:30:00.
  if (!SecondsToExifDateTime(ExifDateTimeToSeconds(dt) + nSeconds, moved)) return ShiftResult::kOutOfRange;
  strOut = FormatExifDateTime(moved);
  return ShiftResult::kShifted;
}

bool ParseTimeZoneOffset(std::string_view s, std::string& strOut) {
  if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':') return false;
  const int h = Digits(s, 1, 2), m = Digits(s, 4, 2);
  if (h < 0 || h > 14 || m < 0 || m > 59) return false;
  // Only a zero offset loses its minus; "-00:30" keeps it.
  const char cSign = (h == 0 && m == 0) ? '+' : s[0];
  strOut = StrFormat("%c%02d:%02d", cSign, h, m);
  return true;
}
