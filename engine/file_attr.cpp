/*
 * Turns a file's status and its Exif byte order into display texts, one FileAttr per call; the
 * full set is filled by running the enumerators from 0 as array indexes.
 */
#include "engine/file_attr.h"

#include "platform/file_io.h"
#include "platform/str_format.h"

const char* ByteOrderText(bool bBigEndian) { return bBigEndian ? "ビッグエンディアン" : "リトルエンディアン"; }

std::string FileAttrText(FileAttr attr, const CFileStatus& status, bool bBigEndian) {
  switch (attr) {
    case kAttrSize: return FormatFileSize(status.m_size);
    case kAttrCreated: return FormatFileTime(status.m_ctime);
    case kAttrModified: return FormatFileTime(status.m_mtime);
    case kAttrAccessed: return FormatFileTime(status.m_atime);
    // kAttrByteOrder ends up here, as would any value outside the enum.
    default: return ByteOrderText(bBigEndian);
  }
}

FileAttrTexts MakeFileAttrTexts(const CFileStatus& status, bool bBigEndian) {
  FileAttrTexts texts;
  for (int i = 0; i < kFileAttrCount; ++i) texts[i] = FileAttrText(static_cast<FileAttr>(i), status, bBigEndian);
  return texts;
}
