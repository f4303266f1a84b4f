// The date and time texts a batch run writes: "YYYY:MM:DD HH:MM:SS", as Exif stores
// DateTimeOriginal, DateTime and DateTimeDigitized.
#pragma once

#include <string>

// True when the text is exactly that shape and names a real moment: month 1 to 12, a
// day the month has (29 February only in leap years), hour 0 to 23, minute and second
// 0 to 59, year 0001 to 9999.
bool IsRealExifDateTime(const std::string& strText);
