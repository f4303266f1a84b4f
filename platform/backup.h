// Backup copies made before a photo is rewritten: file + ".bak", or when that exists
// ".bak(1)", ".bak(2)", ... An existing backup is never overwritten.
#pragma once

#include <string>

// Copies strPath to the first free backup name; strBackupPath receives that name.
// False (and no backup) when the copy fails for any reason other than a taken name.
bool MakeBackupCopy(const std::string& strPath, std::string& strBackupPath);
