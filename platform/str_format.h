// printf-style formatting into a std::string, exactly as the C library prints.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

std::string StrFormat(const char* pszFormat, ...) __attribute__((format(printf, 1, 2)));

// "1,234,567": decimal with "," between groups of three digits from the right.
std::string FormatFileSize(uint64_t nSize);
// "%04d年%02d月%02d日、%02d:%02d:%02d" in local time.
std::string FormatFileTime(time_t t);
// The Exif date text "%04d:%02d:%02d %02d:%02d:%02d": the date of the first value, the
// time of the second (local time).
std::string FormatExifDateTime(time_t date, time_t time);
