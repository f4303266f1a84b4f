// Start-up: the program's folder and where its settings file lives.
#pragma once

#include <string>

// Makes the executable's folder the current folder and the settings file the given
// name there (or in $XDG_CONFIG_HOME/tagmira/ when that folder is not writable).
// Returns the executable's folder with a trailing "/".
std::string SetupIniPath(const std::string& strFileName);
