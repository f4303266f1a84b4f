// Path texts: trailing separators, what a name stands for, folder prefixes.
#pragma once

#include <string>

// Removes trailing "/" characters, keeping a lone "/".
std::string StripTrailingSeparators(std::string strPath);

// What a name stands for (symbolic links followed).
enum class PathKind {
  kFile,     // an existing file (anything that is not a folder)
  kFolder,   // an existing folder
  kMissing,  // nothing under that name, or it cannot be looked at
};

// What the name stands for after removing trailing "/".
PathKind ClassifyPath(const std::string& strPath);

// The folder with exactly one trailing "/" ("dir" and "dir//" give "dir/", "/" stays).
std::string FolderPrefix(std::string strFolder);

// The folder part of a file's path ("/a/b.jpg" gives "/a"); "" for a name without one.
std::string FolderOfFile(const std::string& strFile);

// Where a file chooser starts: the wanted folder, else the user's pictures folder, else
// the home folder (the first of them that exists), never the program's own folder.
std::string ChooserStartFolder(const std::string& strWanted, const std::string& strPictures,
                               const std::string& strHome);
