// Path texts: trailing separators, what a name stands for, folder prefixes.
#pragma once

#include <string>

// Removes trailing "/" characters, keeping a lone "/".
std::string StripTrailingSeparators(std::string strPath);

// After removing trailing "/": 1 = an existing folder, 0 = an existing file,
// 2 = nothing under that name.
int ClassifyPath(const std::string& strPath);

// The folder with exactly one trailing "/" ("dir" and "dir//" give "dir/", "/" stays).
std::string FolderPrefix(std::string strFolder);
