// Start-up: the program's folder and where its settings file lives.
#pragma once

#include <string>

// Makes the executable's folder the current folder and the settings file the given
// name there for a build tree, or in UserSettingsFolder() for an installed program.
// Returns the executable's folder with a trailing "/".
std::string SetupIniPath(const std::string& strFileName);

// Whether the program in strFolder keeps its settings beside itself: only a program
// folder of the user's own that the user may write into and that is not installed (not
// PREFIX/lib/tagmira, nothing below /usr but /usr/src), such as a build tree.
bool KeepsSettingsBesideProgram(const std::string& strFolder);

// $XDG_CONFIG_HOME/tagmira (an absolute XDG_CONFIG_HOME only), else ~/.config/tagmira;
// "" when neither is known.
std::string UserSettingsFolder();

// The current folder, with a trailing "/" ("" when it cannot be read).
std::string GetStartFolder();

// The graphical program's locale, set up at its start: the toolkit's own texts (file and
// folder choosers, the calendar's month and day names) follow the user's language where
// it is installed. Character classes, numbers and sorting stay "C", so reports and Exif
// texts come out the same whatever the user's locale.
void SetupUserLocale();
