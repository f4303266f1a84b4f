// Start-up and small helpers shared by the command line and the windows.
#pragma once

#include <ctime>
#include <string>

// Makes the executable's folder the current folder and the settings file the given
// name there (or in $XDG_CONFIG_HOME/tagmira/ when that folder is not writable).
// Returns the executable's folder with a trailing "/".
std::string SetupIniPath(const std::string& strFileName);

// Removes trailing "/" (keeping a lone "/"), then: 1 = an existing folder,
// 0 = an existing file, 2 = nothing under that name.
int ClassifyPath(const std::string& strPath);

// Removes trailing path separators, keeping a lone "/".
std::string StripTrailingSeparators(std::string strPath);

// "%04d:%02d:%02d %02d:%02d:%02d": the date of the first value, the time of the second
// (local time).
std::string FormatExifDateTime(time_t date, time_t time);
