// A batch run's request in the words the user gave it (the -bd job's values, the batch
// window's fields), checked and turned into the run's options by one function, so the
// window and the command line run the very same options for the same request.
#pragma once

#include <optional>
#include <string>

#include "batch/bat_file.h"

struct CBatRequest {
  std::string strFolder;
  bool bSubFolders = false;
  bool bAddMissing = true;
  bool abChange[kBatValueCount] = {true, true, true};  // the dates to set or to shift
  bool bShift = false;
  // Setting: "YYYY:MM:DD HH:MM:SS" of each chosen date.
  std::string astrDate[kBatValueCount];
  // Shifting: "[+|-][D ]HH:MM:SS".
  std::string strShift;
  // "[+|-]HH:MM" for the offset tags of the chosen dates; none leaves them as they are.
  std::optional<std::string> strTimeZone;
};

// What keeps a request from running; each caller words it for its user.
enum class BatRequestFault {
  kNone,
  kNoFolder,       // the folder name is blank
  kNoDate,         // no date is chosen
  kBadDate,        // a chosen date names no real moment (*pnValue says which)
  kBadShift,       // the shift is not "[+|-][D ]HH:MM:SS" with a real time of day
  kBadTimeZone,    // the offset is not "[+|-]HH:MM" (hours 0 to 14, minutes 0 to 59)
  kFolderMissing,  // no folder of that name
};

// The checks in that order; kNone and the options when the request can run.
BatRequestFault MakeBatOptions(const CBatRequest& request, CBatOptions& options, int* pnValue = nullptr);

// The shift text of the window's fields: "+" or "-", the days (blank: 0), a space and
// the time ("01:00:00"), blanks around each field dropped. MakeBatOptions checks it.
std::string MakeShiftText(bool bBack, const std::string& strDays, const std::string& strTime);
