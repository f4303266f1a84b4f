// Why a file could not be written, in words for the user: the reason line the
// program's write-failure messages add below their heading.
#pragma once

#include <string>

// The reason for errno nError when writing strPath failed ("" for 0). Folder and
// file are told apart where the error may come from either (no permission, missing).
std::string DescribeWriteError(const std::string& strPath, int nError);

// "書き込みエラー" and, when nError is known, a blank line and the reason.
std::string MakeWriteErrorText(const std::string& strPath, int nError);

// Said once by a job that rewrote files without some of their extended attributes
// (the file system refused them); the files themselves were written.
extern const char* const kAttributesRefusedText;
