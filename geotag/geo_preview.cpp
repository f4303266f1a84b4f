/*
 * Translates between the window's texts and the run's types. MakeGeoOptions checks the typed
 * inputs before any photo is read, and MakeGeoPreviewRow turns each match that comes back into a
 * row to show. Neither keeps any state.
 */
#include "geotag/geo_preview.h"

#include <cmath>
#include <cstdlib>

#include "platform/str_format.h"
#include "platform/str_trim.h"
#include "platform/web_address.h"

CGeoPreviewRow MakeGeoPreviewRow(const CGeoMatch& m, const std::string& strFolder, const std::string& strMapBase) {
  CGeoPreviewRow row;
  row.strFile = m.strPath;
  std::string prefix = strFolder;
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  // Exactly one slash ends the prefix, so the folder "/a/b" does not shorten a path in "/a/bc". A
  // path outside the folder is shown whole.
  prefix += "/";
  if (row.strFile.compare(0, prefix.size(), prefix) == 0) row.strFile.erase(0, prefix.size());
  row.strShot = m.strShotTime;
  row.bPlaced = m.result == GeoResult::kPlaced;
  // The fix holds a position only when the photo was placed, so the other rows stop here with an
  // empty link.
  if (!row.bPlaced) {
    row.strWhere = GeoResultText(m.result);
    return row;
  }
  row.strWhere = StrFormat("%s %.5f° %s %.5f°", m.fix.dLat < 0 ? "南緯" : "北緯", std::fabs(m.fix.dLat),
                           m.fix.dLon < 0 ? "西経" : "東経", std::fabs(m.fix.dLon));
  if (m.fix.bHasEle) row.strWhere += StrFormat(" 高度 %.1f m", m.fix.dEle);
  row.strMapUrl = MakeMapUrl(strMapBase, FormatMapPosition(m.fix));
  return row;
}

bool MakeGeoOptions(const std::string& strFolder, bool bSubFolders, bool bOverwrite, const std::string& strZone,
                    const std::string& strClock, const std::string& strMaxGap, CGeoOptions& options,
                    std::string& strError) {
  options = CGeoOptions();
  options.m_strFolder = strFolder;
  options.m_bSubFolders = bSubFolders;
  options.m_bOverwrite = bOverwrite;
  const std::string zone(Trim(strZone, Blanks::kCSpace));
  if (!zone.empty()) {
    int n = 0;
    if (!ParseZoneOffset(zone, n)) {
      strError = "時差は +09:00 のように指定してください。";
      return false;
    }
    options.m_clock.nZoneMinutes = n;
  }
  const std::string clock(Trim(strClock, Blanks::kCSpace));
  if (!clock.empty() && !ParseClockOffset(clock, options.m_clock.dOffsetSeconds)) {
    strError = "時計のずれは +00:00:00 のように指定してください。";
    return false;
  }
  const std::string gap(Trim(strMaxGap, Blanks::kCSpace));
  char* end = nullptr;
  // A blank gap becomes -1, and the test of n comes first because end is still null then. "12s"
  // fails on the leftover "s"; the upper limit is 31622400 seconds, or 366 days.
  const long n = gap.empty() ? -1 : std::strtol(gap.c_str(), &end, 10);
  if (n < 0 || *end != '\0' || n > 86400 * 366) {
    strError = "最大間隔は秒数で指定してください。";
    return false;
  }
  options.m_dMaxGap = static_cast<double>(n);
  return true;
}
