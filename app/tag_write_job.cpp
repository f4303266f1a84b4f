// The tag-write job of the command line: -w TagID Data "Target Path" [-b]
// Changes or adds one text tag of the 0th IFD of a JPEG file and rewrites the file,
// optionally after copying it to a backup name. It shows nothing; the result says
// whether the file was written.
#include <cstring>

#include "app/backup.h"
#include "app/command_line.h"
#include "engine/exif.h"
#include "platform/codepage.h"
#include "platform/file_io.h"

namespace {

// How Data is stored for a tag.
enum TextForm {
  kCodePageText,  // ASCII: the text in the code page and a zero byte
  kUtf16Text,     // BYTE: little-endian UTF-16 and a zero character (the XP tags)
};

struct CWritableTag {
  uint16_t wTag;
  TextForm form;
};

constexpr CWritableTag kWritableTags[] = {
    {0x010E, kCodePageText},  // ImageDescription
    {0x010F, kCodePageText},  // Make
    {0x0110, kCodePageText},  // Model
    {0x0131, kCodePageText},  // Software
    {0x013B, kCodePageText},  // Artist
    {0x9C9B, kUtf16Text},     // XPTitle
    {0x9C9C, kUtf16Text},     // XPComment
    {0x9C9D, kUtf16Text},     // XPAuthor
    {0x9C9E, kUtf16Text},     // XPKeywords
    {0x9C9F, kUtf16Text},     // XPSubject
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// TagID: hexadecimal, with an optional "0x". The whole text must be a number of at
// most 16 bits, so a mistyped id never lands on some other tag.
bool ParseTagId(const std::string& strText, uint16_t& wTag) {
  std::string s = strText;
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) s.erase(0, 2);
  if (s.empty()) return false;
  uint32_t v = 0;
  for (char c : s) {
    int d = HexDigit(c);
    if (d < 0) return false;
    v = v * 16 + static_cast<uint32_t>(d);
    if (v > 0xFFFF) return false;
  }
  wTag = static_cast<uint16_t>(v);
  return true;
}

// The value bytes of Data for a tag's form, terminator included.
std::string TextBytes(const std::string& strData, TextForm form) {
  if (form == kCodePageText) return ToCodePage(strData) + std::string(1, '\0');
  std::string out;
  for (char16_t c : Utf8ToUtf16(strData)) {
    out.push_back(static_cast<char>(c & 0xFF));
    out.push_back(static_cast<char>(c >> 8));
  }
  return out + std::string(2, '\0');
}

}  // namespace

bool RunTagWriteJob(const std::vector<std::string>& args) {
  // args: program, "-w", TagID, Data, Target Path [, "-b"]
  if (args.size() < 5) return false;
  const std::string& strTarget = args[4];
  const bool bBackup = args.size() > 5 && args[5] == "-b";

  uint16_t wTag;
  if (!ParseTagId(args[2], wTag)) return false;
  const CWritableTag* pTag = nullptr;
  for (const CWritableTag& t : kWritableTags)
    if (t.wTag == wTag) pTag = &t;
  if (!pTag) return false;

  CMyExif exif;
  {
    CMyFile file;
    if (!file.Open(strTarget, CMyFile::modeReadWrite)) return false;
    if (exif.LoadFile(&file) != 0) return false;
  }

  const std::string strBytes = TextBytes(args[3], pTag->form);
  EXIFINFO entry;
  entry.wTag = wTag;
  entry.wType = pTag->form == kCodePageText ? kTypeAscii : kTypeByte;
  entry.dwCount = static_cast<uint32_t>(strBytes.size());
  const uint8_t* pData = reinterpret_cast<const uint8_t*>(strBytes.data());
  if (strBytes.size() <= 4) {
    std::memcpy(&entry.dwValue, strBytes.data(), strBytes.size());
    pData = nullptr;
  }
  if (!exif.SetTagValue(kIfd0, entry, true, pData)) return false;

  // The backup is made once the change is known to apply, just before the rewrite.
  std::string strBackup;
  if (bBackup && !MakeBackupCopy(strTarget, strBackup)) return false;
  return exif.SaveFile();
}
