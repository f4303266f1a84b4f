// The tag-write job of the command line: -w TagID Data "Target Path" [-b]
// Changes or adds one text tag (of the 0th IFD, or an Exif 3.0 text of the Exif IFD) of a
// JPEG file and rewrites the file, optionally after copying it to a backup name. It
// prints nothing when it wrote the file; otherwise one line on standard error says why not.
#include <cerrno>

#include "platform/backup.h"
#include "app/command_line.h"
#include "engine/exif.h"
#include "engine/edit_rules.h"
#include "platform/file_io.h"
#include "platform/job_failure.h"
#include "platform/paths.h"
#include "platform/safe_write.h"
#include "platform/write_error.h"
#include "platform/settings_keys.h"

namespace {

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

// The type of the tag's entry in that IFD, 0 when there is none.
uint16_t StoredType(const CMyExif& exif, int nIfd, uint16_t wTag) {
  for (int k = 0; k < exif.GetEntryCount(nIfd); ++k)
    if (exif.GetEntry(nIfd, k).wTag == wTag) return exif.GetEntry(nIfd, k).wType;
  return 0;
}

}  // namespace

bool RunTagWriteJob(const std::vector<std::string>& args) {
  // args: program, "-w", TagID, Data, Target Path [, "-b"]
  if (args.size() < 5) return false;
  const std::string& strTarget = args[4];
  const bool bBackup = args.size() > 5 && args[5] == "-b";

  uint16_t wTag;
  if (!ParseTagId(args[2], wTag) || !IsCommandLineTag(wTag)) {
    PrintJobFailure(JobFailure::kUnknownTagId, args[2]);
    return false;
  }

  StartWriteJob(WriteJobKind::kOneFile);
  // The photo stays locked from this read to the rename of its new content, so a
  // second writer started at the same time waits and then reads our result.
  CMyExif exif;
  CMyFile file;
  if (!file.OpenForRewrite(strTarget)) {
    const int nError = errno;
    if (ClassifyPath(strTarget) == PathKind::kMissing)
      PrintJobFailure(JobFailure::kFileMissing, strTarget);
    else if (nError == EACCES || nError == EPERM || nError == EROFS)
      PrintJobFailure(JobFailure::kReadOnly, strTarget, DescribeWriteError(strTarget, nError));
    else if (nError == EWOULDBLOCK)
      PrintJobFailure(JobFailure::kBusy, strTarget);
    else
      PrintJobFailure(JobFailure::kCannotRead, strTarget, DescribeWriteError(strTarget, nError));
    return false;
  }
  switch (exif.LoadFile(&file)) {
    case ExifLoad::kLoaded: break;
    case ExifLoad::kNoExif: PrintJobFailure(JobFailure::kNoExif, strTarget); return false;
    case ExifLoad::kNotPhoto: PrintJobFailure(JobFailure::kNotAPhoto, strTarget); return false;
  }

  // Data is what the editor's edit box would hold: the same edit rule makes the entry.
  const int nIfd = CommandLineTagIfd(wTag);
  EditorResult text;
  text.strText = args[3];
  text.wStoredType = StoredType(exif, nIfd, wTag);
  text.bNewTextsUtf8 = GetSettingInt(setting::kUtf8Texts) != 0;
  EditedValue value;
  if (ConvertEditorValue(nIfd, wTag, text, value) != kConvertOk) {
    PrintJobFailure(JobFailure::kBadValue, args[3]);
    return false;
  }
  if (!exif.SetTagValue(nIfd, value.info, true, value.data.empty() ? nullptr : value.data.data())) {
    PrintJobFailure(JobFailure::kCannotWrite, strTarget, DescribeWriteError(strTarget, EFBIG));
    return false;
  }

  // The backup is made once the change is known to apply, just before the rewrite.
  std::string strBackup;
  errno = 0;
  if (bBackup && !MakeBackupCopy(strTarget, strBackup)) {
    PrintJobFailure(JobFailure::kBackupFailed, strTarget, DescribeWriteError(strTarget + ".bak", errno));
    return false;
  }
  errno = 0;
  if (!exif.SaveFile(file)) {
    PrintJobFailure(JobFailure::kCannotWrite, strTarget, DescribeWriteError(strTarget, errno));
    return false;
  }
  return true;
}
