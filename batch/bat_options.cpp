/*
 * Copies a request into the options field by field and returns at the first fault, so after a
 * fault the options are only partly filled. MakeShiftText joins the window's fields into the text
 * that the shift branch parses.
 */
#include "batch/bat_options.h"

#include "engine/exif_date.h"
#include "jobs/folder_job_result.h"
#include "platform/str_trim.h"

BatRequestFault MakeBatOptions(const CBatRequest& r, CBatOptions& o, int* pnValue) {
  o = CBatOptions();
  // Stays -1 for every fault but kBadDate.
  if (pnValue) *pnValue = -1;
  if (r.strFolder.empty()) return BatRequestFault::kNoFolder;
  o.m_strFolder = r.strFolder;
  o.m_bSubFolders = r.bSubFolders;
  o.m_bAddMissing = r.bAddMissing;
  o.m_bShift = r.bShift;
  bool bAny = false;
  for (int i = 0; i < kBatValueCount; ++i) {
    o.m_bChange[i] = r.abChange[i];
    bAny = bAny || r.abChange[i];
  }
  if (!bAny) return BatRequestFault::kNoDate;
  if (r.bShift) {
    if (!ParseDateShift(r.strShift, o.m_nShiftSeconds)) return BatRequestFault::kBadShift;
  } else {
    for (int i = 0; i < kBatValueCount; ++i) {
      // A date not chosen may hold bad text; its option stays empty.
      if (!r.abChange[i]) continue;
      CExifDateTime dt;
      if (!ParseExifDateTime(r.astrDate[i], dt)) {
        if (pnValue) *pnValue = i;
        return BatRequestFault::kBadDate;
      }
      o.m_strDateText[i] = r.astrDate[i];
    }
  }
  // Without a zone m_strTimeZone stays empty, which ProcessBatFile takes as leaving the offsets
  // alone.
  if (r.strTimeZone && !ParseTimeZoneOffset(*r.strTimeZone, o.m_strTimeZone)) return BatRequestFault::kBadTimeZone;
  // A folder that is not there would only give "0 個中 0 個".
  if (CheckJobFolder(o.m_strFolder) != FolderJobStatus::kDone) return BatRequestFault::kFolderMissing;
  return BatRequestFault::kNone;
}

std::string MakeShiftText(bool bBack, const std::string& strDays, const std::string& strTime) {
  std::string days(Trim(strDays, Blanks::kCSpace));
  // Back, " 2 " and "01:00:00" give "-2 01:00:00"; blank days give "-0 01:00:00".
  if (days.empty()) days = "0";
  return (bBack ? "-" : "+") + days + " " + std::string(Trim(strTime, Blanks::kCSpace));
}
