// Start-up: the program's folder and where its settings file lives.
#pragma once

#include <string>

// Makes the executable's folder the current folder and the settings file the given
// name there (or in $XDG_CONFIG_HOME/tagmira/ when that folder is not writable).
// Returns the executable's folder with a trailing "/".
std::string SetupIniPath(const std::string& strFileName);

// The current folder, with a trailing "/" ("" when it cannot be read).
std::string GetStartFolder();

// The graphical program's locale, set up at its start: the toolkit's own texts (file and
// folder choosers, the calendar's month and day names) follow the user's language where
// it is installed. Character classes, numbers and sorting stay "C", so reports and Exif
// texts come out the same whatever the user's locale.
void SetupUserLocale();
