#include "batch/bat_file.h"

#include <cerrno>

#include <vector>

#include "engine/exif_date.h"
#include "engine/edit_rules.h"
#include "engine/exif.h"
#include "platform/file_io.h"

namespace {

struct CBatValueRow {
  int nIfd;
  uint16_t wTag;
  uint16_t wOffsetTag;   // its time-zone offset, in the Exif IFD
  const char* pszLabel;  // the date's name in log lines
  const char* pszError;  // the log line's start; the path follows
};

// In the order the values are changed (the order of BatValue).
constexpr CBatValueRow kBatValues[kBatValueCount] = {
    {kIfdExif, 0x9003, 0x9011, "撮影日時", "撮影日時変更エラー　-　"},
    {kIfd0, 0x0132, 0x9010, "ファイル変更日時", "ファイル変更日時変更エラー　-　"},
    {kIfdExif, 0x9004, 0x9012, "デジタルデータ作成日時", "デジタルデータ作成日時変更エラー　-　"},
};

bool SetAscii(CMyExif& exif, int nIfd, const EditedValue& v, bool bAddMissing) {
  return exif.SetTagValue(nIfd, v.info, bAddMissing, v.data.empty() ? nullptr : v.data.data());
}

// The text of the photo's entry for the date; false when it holds none.
bool FindDateText(CMyExif& exif, const CBatValueRow& row, std::string& strText) {
  for (int k = 0; k < exif.GetEntryCount(row.nIfd); ++k) {
    if (exif.GetEntry(row.nIfd, k).wTag != row.wTag) continue;
    std::string texts[2];
    exif.GetTagText(row.nIfd, k, texts);
    strText = texts[1];
    return true;
  }
  return false;
}

// "+09:00" as the ASCII offset entry of the date, added when missing.
bool SetOffset(CMyExif& exif, const CBatValueRow& row, const std::string& strOffset) {
  return SetAscii(exif, kIfdExif, AsciiValue(row.wOffsetTag, strOffset), true);
}

// The date text as an ASCII entry, as the list's date editor writes it.
bool SetDate(CMyExif& exif, const CBatValueRow& row, const std::string& strText, bool bAddMissing) {
  return SetAscii(exif, row.nIfd, AsciiValue(row.wTag, strText), bAddMissing);
}

}  // namespace

bool ProcessBatFile(const CBatOptions& options, const std::string& strPath, const BatLogSink& log, int* pnSaveError) {
  if (pnSaveError) *pnSaveError = 0;
  // The photo stays locked from this read to the rename of its new content, so
  // another writer waits for us and then reads our result. A photo we may not write is
  // reported here, before anything is changed.
  CMyExif exif;
  CMyFile file;
  if (!file.OpenForRewrite(strPath)) {
    log("ファイルオープンエラー　-　" + strPath);
    return false;
  }
  const ExifLoad load = exif.LoadFile(&file);
  if (load == ExifLoad::kNotPhoto) {
    log("JPEGファイルではありません" + strPath);
    return false;
  }
  if (load == ExifLoad::kNoExif) {
    log("Exif情報がありません" + strPath);
    return false;
  }

  int nChosen = 0, nFailed = 0, nChanged = 0;
  for (int i = 0; i < kBatValueCount; ++i) {
    if (!options.m_bChange[i]) continue;
    const CBatValueRow& row = kBatValues[i];
    std::string strText = options.m_strDateText[i];
    if (options.m_bShift) {
      std::string strOld;
      if (!FindDateText(exif, row, strOld)) continue;  // a date the photo lacks does not move
      ++nChosen;
      const ShiftResult r = ShiftExifDateTime(strOld, options.m_nShiftSeconds, strText);
      if (r != ShiftResult::kShifted) {
        ++nFailed;
        log(std::string(row.pszLabel) +
            (r == ShiftResult::kNotADate ? "が実在する日時ではないため、そのままにしました　-　"
                                         : "をずらすと0001年から9999年の範囲を出るため、そのままにしました　-　") +
            strPath);
        continue;
      }
    } else {
      ++nChosen;
    }
    if (!SetDate(exif, row, strText, !options.m_bShift && options.m_bAddMissing)) {
      ++nFailed;
      log(row.pszError + strPath);
      continue;
    }
    ++nChanged;
    if (!options.m_strTimeZone.empty() && !SetOffset(exif, row, options.m_strTimeZone)) {
      ++nFailed;
      log(std::string(row.pszLabel) + "のオフセット変更エラー　-　" + strPath);
    }
  }
  // Nothing to write when no chosen change applied: the photo stays as it was and
  // does not count as processed.
  if (nChanged == 0) {
    if (options.m_bShift && nChosen == 0) log("ずらす日時がありません　-　" + strPath);
    return false;
  }
  if (!exif.SaveFile(file)) {
    if (pnSaveError) *pnSaveError = errno;
    log("ファイル保存エラー　-　" + strPath);
    return false;
  }
  return !options.m_bShift || nFailed == 0;
}
