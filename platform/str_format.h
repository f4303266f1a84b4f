// printf-style formatting into a std::string, exactly as the C library prints.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

std::string StrFormat(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// What StrFormat gives for the formats values use most, without a printf call:
// "%d" ("-12"), "0x%04X" ("0x00AB", more digits when needed).
std::string FormatInt(int n);
std::string FormatHex04(uint32_t n);
// Appends StrFormat(pszFormat, n) to out for a format that is "%d" followed by plain
// text (no further "%"), as rules such as "%d, " use; false (out unchanged) for any
// other format.
bool AppendSimpleIntFormat(std::string& out, const char* pszFormat, int n);

// "1,234,567": decimal with "," between groups of three digits from the right.
std::string FormatFileSize(uint64_t nSize);
// "%04d年%02d月%02d日、%02d:%02d:%02d" in local time.
std::string FormatFileTime(time_t t);
// The Exif date text "%04d:%02d:%02d %02d:%02d:%02d": the date of the first value, the
// time of the second (local time).
std::string FormatExifDateTime(time_t date, time_t time);
// The same from broken-down values (any year the fields hold, before 1970 too).
std::string FormatExifDateTime(const struct tm& date, const struct tm& time);
