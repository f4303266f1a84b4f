#include "geotag/geo_fix.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "engine/exif.h"
#include "platform/civil_time.h"

namespace {

constexpr uint16_t kTagDateTimeOriginal = 0x9003;
constexpr uint16_t kTagOffsetTimeOriginal = 0x9011;
constexpr uint16_t kTagSubSecTimeOriginal = 0x9291;

int Digits(const char* p, int n) {
  int v = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return -1;
    v = v * 10 + (p[i] - '0');
  }
  return v;
}

// Degrees as three rationals: whole degrees, whole minutes, seconds in ten-thousandths
// (3 mm on the ground), rounded once on the seconds so that 59.99999" carries over.
std::vector<uint32_t> DegreesMinutesSeconds(double dDegrees) {
  const uint64_t nTenThousandths = static_cast<uint64_t>(std::llround(std::fabs(dDegrees) * 3600.0 * 10000.0));
  const uint32_t nDeg = static_cast<uint32_t>(nTenThousandths / (3600ull * 10000));
  const uint32_t nMin = static_cast<uint32_t>(nTenThousandths / (60ull * 10000) % 60);
  const uint32_t nSec = static_cast<uint32_t>(nTenThousandths % (60ull * 10000));
  return {nDeg, 1, nMin, 1, nSec, 10000};
}

}  // namespace

bool ParseZoneOffset(const std::string& s, int& nMinutes) {
  if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':') return false;
  const int h = Digits(s.c_str() + 1, 2), m = Digits(s.c_str() + 4, 2);
  if (h < 0 || m < 0 || m > 59 || h * 60 + m > 14 * 60) return false;
  nMinutes = (h * 60 + m) * (s[0] == '-' ? -1 : 1);
  return true;
}

bool ParseClockOffset(const std::string& strText, double& dSeconds) {
  std::string s = strText;
  int nSign = 1;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    nSign = s[0] == '-' ? -1 : 1;
    s.erase(0, 1);
  }
  // HH may have more than two digits: a camera can be days off.
  const size_t c1 = s.find(':');
  if (c1 == std::string::npos || c1 == 0 || c1 > 6 || s.size() != c1 + 6 || s[c1 + 3] != ':') return false;
  const int h = Digits(s.c_str(), static_cast<int>(c1));
  const int m = Digits(s.c_str() + c1 + 1, 2), sec = Digits(s.c_str() + c1 + 4, 2);
  if (h < 0 || m < 0 || m > 59 || sec < 0 || sec > 59) return false;
  dSeconds = nSign * (h * 3600.0 + m * 60.0 + sec);
  return true;
}

PhotoTime GetPhotoUtcTime(const CMyExif& exif, const CGeoClock& clock, double& dUtc, std::string& strShown) {
  strShown = FindEntryText(exif, kIfdExif, kTagDateTimeOriginal);
  bool bAny = false;
  for (const EXIFINFO& e : exif.m_arrEntries[kIfdExif]) bAny |= e.wTag == kTagDateTimeOriginal;
  if (!bAny) return PhotoTime::kNoDate;
  // 0123456789012345678
  // YYYY:MM:DD HH:MM:SS
  const std::string& s = strShown;
  if (s.size() != 19 || s[4] != ':' || s[7] != ':' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
    return PhotoTime::kInvalidDate;
  const char* p = s.c_str();
  const int y = Digits(p, 4), mo = Digits(p + 5, 2), d = Digits(p + 8, 2);
  const int h = Digits(p + 11, 2), mi = Digits(p + 14, 2), sec = Digits(p + 17, 2);
  if (y < 1 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 || sec > 59)
    return PhotoTime::kInvalidDate;
  // A day past the month's end comes back from the calendar as another date.
  const CCivilDate back = CivilFromDays(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)));
  if (back.m != static_cast<unsigned>(mo) || back.d != static_cast<unsigned>(d)) return PhotoTime::kInvalidDate;
  // Sub-seconds are the digits of a decimal fraction ("5" and "500" are both half a second).
  double dFraction = 0, dScale = 0.1;
  for (char c : FindEntryText(exif, kIfdExif, kTagSubSecTimeOriginal)) {
    if (c < '0' || c > '9') break;
    dFraction += (c - '0') * dScale;
    dScale /= 10;
  }
  const int64_t nLocal = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * 86400 +
                         h * 3600 + mi * 60 + sec;
  int nZone = 0;
  if (clock.nZoneMinutes) {
    nZone = *clock.nZoneMinutes * 60;
  } else if (int n; ParseZoneOffset(FindEntryText(exif, kIfdExif, kTagOffsetTimeOriginal), n)) {
    nZone = n * 60;
  } else {
    // The machine's zone at that local time (with its summer time then).
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = sec;
    tm.tm_isdst = -1;
    const time_t t = std::mktime(&tm);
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
  int64_t nDays = nMs / 86400000, nMsOfDay = nMs % 86400000;
  if (nMsOfDay < 0) {
    nMsOfDay += 86400000;
    --nDays;
  }
  const uint32_t stamp[6] = {static_cast<uint32_t>(nMsOfDay / 3600000), 1,
                             static_cast<uint32_t>(nMsOfDay / 60000 % 60), 1,
                             static_cast<uint32_t>(nMsOfDay % 60000), 1000};
  out.push_back(RationalEntry(7, stamp));
  out.push_back(AsciiEntry(18, "WGS-84"));
  const CCivilDate date = CivilFromDays(nDays);
  char szDate[40];
  std::snprintf(szDate, sizeof szDate, "%04d:%02u:%02u", static_cast<int>(date.y), date.m, date.d);
  out.push_back(AsciiEntry(29, szDate));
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
