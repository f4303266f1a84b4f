// Exact calendar arithmetic on Exif date texts ("YYYY:MM:DD HH:MM:SS", years 0001 to
// 9999, the proleptic Gregorian calendar, no time zone) and the texts of a shift
// ("[+|-][D ]HH:MM:SS") and of a time-zone offset ("[+|-]HH:MM").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct CExifDateTime {
  int nYear = 0, nMonth = 0, nDay = 0, nHour = 0, nMinute = 0, nSecond = 0;
};

// True when the text is exactly "YYYY:MM:DD HH:MM:SS" and names a real moment: month
// 1 to 12, a day the month has (29 February only in leap years), hour 0 to 23, minute
// and second 0 to 59, year 0001 to 9999.
bool ParseExifDateTime(std::string_view s, CExifDateTime& out);
std::string FormatExifDateTime(const CExifDateTime& dt);

// Seconds since 0001:01:01 00:00:00 of a real moment, and back (false outside the
// years 0001 to 9999).
int64_t ExifDateTimeToSeconds(const CExifDateTime& dt);
bool SecondsToExifDateTime(int64_t nSeconds, CExifDateTime& out);

// "[+|-][D ]HH:MM:SS": an optional sign, optionally whole days (up to seven digits) and a
// space, then two digits each of hours (0 to 23), minutes and seconds (0 to 59). The
// signed number of seconds; false for anything else.
bool ParseDateShift(std::string_view s, int64_t& nSeconds);

enum class ShiftResult {
  kShifted,     // strOut holds the moved date
  kNotADate,    // the text names no real moment ("0000:00:00 00:00:00", blanks, letters)
  kOutOfRange,  // the moved date would fall before the year 0001 or after 9999
};
ShiftResult ShiftExifDateTime(std::string_view strIn, int64_t nSeconds, std::string& strOut);

// "[+|-]HH:MM" with hours 0 to 14 and minutes 0 to 59, the form of the Exif offset tags;
// strOut gets the stored form, always signed ("9:00" is refused, "+09:00" and "-05:30"
// pass; "-00:00" becomes "+00:00").
bool ParseTimeZoneOffset(std::string_view s, std::string& strOut);
