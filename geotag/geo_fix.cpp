/*
 * Turns a photo's Exif date into a UTC moment, and a position on a track into GPS entries.
 * GetPhotoUtcTime takes the zone from the clock setting, else from the photo, else from the
 * machine, and its UTC seconds are what a track is searched with. The fix found there goes to
 * MakeGpsEntries, and GpsTagsToRemove needs the same fix so that both agree about the altitude.
 */
#include "geotag/geo_fix.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/exif.h"
#include "engine/exif_date.h"

namespace {

constexpr uint16_t kTagDateTimeOriginal = 0x9003;
constexpr uint16_t kTagOffsetTimeOriginal = 0x9011;
constexpr uint16_t kTagSubSecTimeOriginal = 0x9291;

// Degrees as three rationals: whole degrees, whole minutes, seconds in ten-thousandths
// (3 mm on the ground), rounded once on the seconds so that 59.99999" carries over.
std::vector<uint32_t> DegreesMinutesSeconds(double dDegrees) {
  // The sign is dropped here; MakeGpsEntries keeps it in the reference letter. 139.77472 becomes
  // 5031889920 ten-thousandths of a second, too many for 32 bits, and splits into 139, 46 and
  // 289920/10000, which is 28.992 seconds.
  const uint64_t nTenThousandths = static_cast<uint64_t>(std::llround(std::fabs(dDegrees) * 3600.0 * 10000.0));
  const uint32_t nDeg = static_cast<uint32_t>(nTenThousandths / (3600ull * 10000));
  const uint32_t nMin = static_cast<uint32_t>(nTenThousandths / (60ull * 10000) % 60);
  const uint32_t nSec = static_cast<uint32_t>(nTenThousandths % (60ull * 10000));
  return {nDeg, 1, nMin, 1, nSec, 10000};
}

}  // namespace

bool ParseZoneOffset(const std::string& s, int& nMinutes) {
  std::string strStored;
  if (!ParseTimeZoneOffset(s, strStored)) return false;
  // strStored is "±HH:MM".
  const int n = ((strStored[1] - '0') * 10 + (strStored[2] - '0')) * 60 + (strStored[4] - '0') * 10 + (strStored[5] - '0');
  // "+09:00" gives 540 minutes; more than 840 either way is refused and leaves nMinutes as it was.
  if (n > 14 * 60) return false;
  nMinutes = strStored[0] == '-' ? -n : n;
  return true;
}

bool ParseClockOffset(const std::string& strText, double& dSeconds) {
  int64_t n = 0;
  if (!ParseDateShift(strText, n)) return false;
  dSeconds = static_cast<double>(n);
  return true;
}

int64_t UnixSeconds(const CExifDateTime& dt) {
  // Subtracting the engine's own count for 1970 cancels whatever day it counts from.
  static const int64_t kEpoch = ExifDateTimeToSeconds(CExifDateTime{1970, 1, 1, 0, 0, 0});
  return ExifDateTimeToSeconds(dt) - kEpoch;
}

PhotoTime GetPhotoUtcTime(const CMyExif& exif, const CGeoClock& clock, double& dUtc, std::string& strShown) {
  strShown = FindEntryText(exif, kIfdExif, kTagDateTimeOriginal);
  bool bAny = false;
  // The entries are searched as well, so that a tag which is there without a usable date is
  // reported as invalid, not as missing.
  for (const EXIFINFO& e : exif.m_arrEntries[kIfdExif]) bAny |= e.wTag == kTagDateTimeOriginal;
  if (!bAny) return PhotoTime::kNoDate;
  CExifDateTime dt;
  if (!ParseExifDateTime(strShown, dt)) return PhotoTime::kInvalidDate;
  // Sub-seconds are the digits of a decimal fraction ("5" and "500" are both half a second).
  double dFraction = 0, dScale = 0.1;
  // "25" adds 0.2 and 0.05. The first character that is no digit ends the number, and an empty
  // text adds nothing.
  for (char c : FindEntryText(exif, kIfdExif, kTagSubSecTimeOriginal)) {
    if (c < '0' || c > '9') break;
    dFraction += (c - '0') * dScale;
    dScale /= 10;
  }
  const int64_t nLocal = UnixSeconds(dt);
  int nZone = 0;
  if (clock.nZoneMinutes) {
    nZone = *clock.nZoneMinutes * 60;
  } else if (int n; ParseZoneOffset(FindEntryText(exif, kIfdExif, kTagOffsetTimeOriginal), n)) {
    nZone = n * 60;
  } else {
    // The machine's zone at that local time (with its summer time then).
    std::tm tm{};
    tm.tm_year = dt.nYear - 1900;
    tm.tm_mon = dt.nMonth - 1;
    tm.tm_mday = dt.nDay;
    tm.tm_hour = dt.nHour;
    tm.tm_min = dt.nMinute;
    tm.tm_sec = dt.nSecond;
    // -1 lets mktime decide whether summer time applied on that date.
    tm.tm_isdst = -1;
    const time_t t = std::mktime(&tm);
    // At nine hours east, 09:30 read as UTC less the true moment, 00:30 UTC, leaves 32400 seconds.
    // When mktime fails the zone stays 0.
    if (t != static_cast<time_t>(-1)) nZone = static_cast<int>(nLocal - static_cast<int64_t>(t));
  }
  dUtc = static_cast<double>(nLocal - nZone) + dFraction + clock.dOffsetSeconds;
  return PhotoTime::kOk;
}

bool HasGpsPosition(const CMyExif& exif) {
  bool bLat = false, bLon = false;
  for (const EXIFINFO& e : exif.m_arrEntries[kIfdGps]) {
    bLat |= e.wTag == 2;
    bLon |= e.wTag == 4;
  }
  // One coordinate alone is no position, so such a photo is still placed when overwriting is off.
  return bLat && bLon;
}

std::vector<CNewEntry> MakeGpsEntries(const CTrackPoint& fix) {
  std::vector<CNewEntry> out;
  constexpr uint8_t kVersion[4] = {2, 2, 0, 0};
  out.push_back(ByteEntry(0, kVersion));
  out.push_back(AsciiEntry(1, fix.dLat < 0 ? "S" : "N"));
  out.push_back(RationalEntry(2, DegreesMinutesSeconds(fix.dLat)));
  out.push_back(AsciiEntry(3, fix.dLon < 0 ? "W" : "E"));
  out.push_back(RationalEntry(4, DegreesMinutesSeconds(fix.dLon)));
  if (fix.bHasEle) {
    const uint8_t ref[1] = {static_cast<uint8_t>(fix.dEle < 0 ? 1 : 0)};
    out.push_back(ByteEntry(5, ref));
    const uint32_t alt[2] = {static_cast<uint32_t>(std::llround(std::fabs(fix.dEle) * 100)), 100};
    out.push_back(RationalEntry(6, alt));
  }
  // The UTC moment, to the millisecond.
  const int64_t nMs = std::llround(fix.dTime * 1000);
  // Division rounds toward zero, so a moment before 1970 needs the correction below: -1 ms first
  // gives day 0 and -1, then day -1 and 86399999.
  int64_t nDays = nMs / 86400000, nMsOfDay = nMs % 86400000;
  if (nMsOfDay < 0) {
    nMsOfDay += 86400000;
    --nDays;
  }
  // 34212345 ms into the day becomes 9/1, 30/1 and 12345/1000.
  const uint32_t stamp[6] = {static_cast<uint32_t>(nMsOfDay / 3600000), 1,
                             static_cast<uint32_t>(nMsOfDay / 60000 % 60), 1,
                             static_cast<uint32_t>(nMsOfDay % 60000), 1000};
  out.push_back(RationalEntry(7, stamp));
  out.push_back(AsciiEntry(18, "WGS-84"));
  static const int64_t kEpoch = ExifDateTimeToSeconds(CExifDateTime{1970, 1, 1, 0, 0, 0});
  CExifDateTime date;
  if (SecondsToExifDateTime(nDays * 86400 + kEpoch, date))
    out.push_back(AsciiEntry(29, FormatExifDateTime(date).substr(0, 10)));
  return out;
}

std::vector<uint16_t> GpsTagsToRemove(const CTrackPoint& fix) {
  if (fix.bHasEle) return {};
  return {5, 6};
}

std::string FormatMapPosition(const CTrackPoint& fix) {
  char sz[64];
  std::snprintf(sz, sizeof sz, "%.6f,%.6f", fix.dLat, fix.dLon);
  return sz;
}
