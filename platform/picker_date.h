// The date text of the value editor's date picker: year/month/day, the order of a
// Japanese window whatever the process locale says ("2008/11/01" is 1 November 2008).
#pragma once

#include <string>

struct CPickerDate {
  int nYear = 0, nMonth = 0, nDay = 0;  // month and day from 1
  bool operator==(const CPickerDate&) const = default;
};

// "2008/11/01"
std::string FormatPickerDate(const CPickerDate& d);
// Reads "2008/11/1", "2008-11-01" or "2008.11.01" (white space around allowed); false
// for anything else or a day the month does not have.
bool ParsePickerDate(const std::string& strText, CPickerDate& out);
