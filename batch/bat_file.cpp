#include "batch/bat_file.h"

#include <vector>

#include "engine/exif.h"
#include "platform/codepage.h"
#include "platform/file_io.h"

namespace {

struct CBatValueRow {
  int nIfd;
  uint16_t wTag;
  const char* pszError;  // the log line's start; the path follows
};

// In the order the values are changed (the order of BatValue).
constexpr CBatValueRow kBatValues[kBatValueCount] = {
    {kIfdExif, 0x9003, "撮影日時変更エラー　-　"},
    {kIfd0, 0x0132, "ファイル変更日時変更エラー　-　"},
    {kIfdExif, 0x9004, "デジタルデータ作成日時変更エラー　-　"},
};

// The text as an ASCII entry with its terminating zero (never inline: 20 bytes).
bool SetDate(CMyExif& exif, const CBatValueRow& row, const std::string& strText, bool bAddMissing) {
  std::string bytes = ToCodePage(strText);
  bytes.push_back('\0');
  EXIFINFO entry;
  entry.wTag = row.wTag;
  entry.wType = kTypeAscii;
  entry.dwCount = static_cast<uint32_t>(bytes.size());
  return exif.SetTagValue(row.nIfd, entry, bAddMissing, reinterpret_cast<const uint8_t*>(bytes.data()));
}

}  // namespace

bool ProcessBatFile(const CBatOptions& options, const std::string& strPath, const BatLogSink& log) {
  // The photo stays locked from this read to the rename of its new content, so
  // another writer waits for us and then reads our result. A photo we may not write is
  // reported here, before anything is changed.
  CMyExif exif;
  CMyFile file;
  if (!file.OpenForRewrite(strPath)) {
    log("ファイルオープンエラー　-　" + strPath);
    return false;
  }
  const int nLoad = exif.LoadFile(&file);
  if (nLoad == 1) {
    log("JPEGファイルではありません" + strPath);
    return false;
  }
  if (nLoad == 2) {
    log("Exif情報がありません" + strPath);
    return false;
  }

  int nChosen = 0, nFailed = 0;
  for (int i = 0; i < kBatValueCount; ++i) {
    if (!options.m_bChange[i]) continue;
    ++nChosen;
    if (!SetDate(exif, kBatValues[i], options.m_strDateText[i], options.m_bAddMissing)) {
      ++nFailed;
      log(kBatValues[i].pszError + strPath);
    }
  }
  // Nothing to write when no chosen change applied: the photo stays as it was and
  // does not count as processed.
  if (nFailed == nChosen) return false;
  if (!exif.SaveFile(file)) {
    log("ファイル保存エラー　-　" + strPath);
    return false;
  }
  return true;
}
