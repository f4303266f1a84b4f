// The attribute texts of a photo file as the reports, the main window's information
// block and the summary CSV show them: its size, its three times and the byte order of
// its Exif data.
#pragma once

#include <array>
#include <string>

struct CFileStatus;

enum FileAttr { kAttrSize, kAttrCreated, kAttrModified, kAttrAccessed, kAttrByteOrder, kFileAttrCount };

// The five texts, indexed by FileAttr.
using FileAttrTexts = std::array<std::string, kFileAttrCount>;

// "ビッグエンディアン" or "リトルエンディアン".
const char* ByteOrderText(bool bBigEndian);

// One text: the size as "1,234" (no unit), a time as FormatFileTime writes it, the
// byte order as ByteOrderText.
std::string FileAttrText(FileAttr attr, const CFileStatus& status, bool bBigEndian);

// All five.
FileAttrTexts MakeFileAttrTexts(const CFileStatus& status, bool bBigEndian);
