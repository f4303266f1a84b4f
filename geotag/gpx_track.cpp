/*
 * Reads GPX documents into one list of timed points and finds the position at a given moment.
 * LoadTrack picks the files, AddFile checks and reads each one, and AddDocument runs expat over
 * it; the handlers collect points in a CGpxParse, which join the track only if the whole document
 * was accepted. Finish must then sort the list, because Locate searches it by halves and trusts
 * its first and last point. Times are UTC seconds throughout, the same scale that GetPhotoUtcTime
 * gives for photos.
 */
#include "geotag/gpx_track.h"

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/exif_date.h"
#include "geotag/geo_fix.h"
#include "platform/file_io.h"
#include "platform/lazy_library.h"

namespace {

// expat's functions, loaded with the first track read (the jobs that read none never
// load the library).
struct CExpat {
  // decltype takes each pointer's type from expat's own header, so a call that does not fit the
  // library's declaration fails to compile.
  decltype(&XML_ParserCreateNS) ParserCreateNS = LAZY_FUNCTION(kExpatLibrary, XML_ParserCreateNS);
  decltype(&XML_SetUserData) SetUserData = LAZY_FUNCTION(kExpatLibrary, XML_SetUserData);
  decltype(&XML_SetElementHandler) SetElementHandler = LAZY_FUNCTION(kExpatLibrary, XML_SetElementHandler);
  decltype(&XML_SetCharacterDataHandler) SetCharacterDataHandler =
      LAZY_FUNCTION(kExpatLibrary, XML_SetCharacterDataHandler);
  decltype(&XML_SetStartDoctypeDeclHandler) SetStartDoctypeDeclHandler =
      LAZY_FUNCTION(kExpatLibrary, XML_SetStartDoctypeDeclHandler);
  decltype(&XML_SetEntityDeclHandler) SetEntityDeclHandler = LAZY_FUNCTION(kExpatLibrary, XML_SetEntityDeclHandler);
  decltype(&XML_SetExternalEntityRefHandler) SetExternalEntityRefHandler =
      LAZY_FUNCTION(kExpatLibrary, XML_SetExternalEntityRefHandler);
  decltype(&XML_SetParamEntityParsing) SetParamEntityParsing = LAZY_FUNCTION(kExpatLibrary, XML_SetParamEntityParsing);
  decltype(&XML_Parse) Parse = LAZY_FUNCTION(kExpatLibrary, XML_Parse);
  decltype(&XML_StopParser) StopParser = LAZY_FUNCTION(kExpatLibrary, XML_StopParser);
  decltype(&XML_GetErrorCode) GetErrorCode = LAZY_FUNCTION(kExpatLibrary, XML_GetErrorCode);
  decltype(&XML_ErrorString) ErrorString = LAZY_FUNCTION(kExpatLibrary, XML_ErrorString);
  decltype(&XML_GetCurrentLineNumber) GetCurrentLineNumber = LAZY_FUNCTION(kExpatLibrary, XML_GetCurrentLineNumber);
  decltype(&XML_ParserFree) ParserFree = LAZY_FUNCTION(kExpatLibrary, XML_ParserFree);

  // One missing function makes the whole library count as unusable, so AddDocument can test once
  // and then call through the pointers without further checks.
  bool Loaded() const {
    return ParserCreateNS && SetUserData && SetElementHandler && SetCharacterDataHandler &&
           SetStartDoctypeDeclHandler && SetEntityDeclHandler && SetExternalEntityRefHandler && SetParamEntityParsing &&
           Parse && StopParser && GetErrorCode && ErrorString && GetCurrentLineNumber && ParserFree;
  }
};

// The static is set up once, at the first call, even when several threads arrive together.
const CExpat& Expat() {
  static const CExpat s_expat;
  return s_expat;
}

// expat reports names as "namespace-URI|local" when namespaces are on; GPX 1.0 and 1.1
// differ only in their URI, and some writers use none, so only the local part counts.
const char* LocalName(const XML_Char* psz) {
  // The last separator is the one that counts: "URI|trkpt" gives "trkpt", and a name without a
  // namespace is returned as it is.
  const char* p = std::strrchr(psz, '|');
  return p ? p + 1 : psz;
}

// The whole text must be one finite number within lo and hi, both included; only white space may
// follow. "12abc", "nan" and "1e999" all fail. d may have been overwritten even when the result is
// false, so callers must go by the result.
bool ParseNumber(const char* psz, double lo, double hi, double& d) {
  if (!psz || !*psz) return false;
  char* end = nullptr;
  d = std::strtod(psz, &end);
  while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
  return end && *end == '\0' && std::isfinite(d) && d >= lo && d <= hi;
}

// The state of one document's parse: the point being read and the text of its child.
struct CGpxParse {
  // Kept here so that Refuse can stop the parser from inside a handler.
  XML_Parser parser = nullptr;
  std::vector<CTrackPoint> points;
  bool bInPoint = false;
  bool bPointOk = false;  // latitude and longitude were numbers in range
  bool bHasTime = false;
  int nChild = 0;          // 1 = <time>, 2 = <ele> directly inside the point
  int nDepth = 0;          // depth below the point
  std::string strText;
  CTrackPoint point;
  bool bSawGpx = false;
  // Tells a stop by Refuse from a syntax error, since XML_Parse reports both as an error status.
  bool bRefused = false;
};

void XMLCALL OnStart(void* pUser, const XML_Char* pszName, const XML_Char** attrs) {
  CGpxParse& s = *static_cast<CGpxParse*>(pUser);
  const char* name = LocalName(pszName);
  if (!s.bSawGpx && std::strcmp(name, "gpx") == 0) s.bSawGpx = true;
  if (s.bInPoint) {
    // Depth 1 is a direct child of the point. A <time> inside <extensions> is at depth 2, gets
    // nChild 0 and cannot replace the point's own time.
    ++s.nDepth;
    s.strText.clear();
    s.nChild = s.nDepth != 1 ? 0 : std::strcmp(name, "time") == 0 ? 1 : std::strcmp(name, "ele") == 0 ? 2 : 0;
    return;
  }
  // Waypoints and route points are passed over; only track points count.
  if (std::strcmp(name, "trkpt") != 0) return;
  // Set even if the coordinates turn out bad, so that the children and the end tag are still
  // matched to this point.
  s.bInPoint = true;
  s.nDepth = 0;
  s.nChild = 0;
  s.point = CTrackPoint();
  s.bHasTime = false;
  const char* pszLat = nullptr;
  const char* pszLon = nullptr;
  // expat passes names and values in turn, ended by a null pointer. Attributes without a prefix
  // have no namespace, so the names are compared directly.
  for (int i = 0; attrs[i]; i += 2) {
    if (std::strcmp(attrs[i], "lat") == 0) pszLat = attrs[i + 1];
    if (std::strcmp(attrs[i], "lon") == 0) pszLon = attrs[i + 1];
  }
  // A missing attribute leaves its pointer null, which ParseNumber refuses.
  s.bPointOk = ParseNumber(pszLat, -90, 90, s.point.dLat) && ParseNumber(pszLon, -180, 180, s.point.dLon);
}

void XMLCALL OnEnd(void* pUser, const XML_Char* pszName) {
  CGpxParse& s = *static_cast<CGpxParse*>(pUser);
  if (!s.bInPoint) return;
  if (s.nDepth > 0) {
    // An unreadable time costs the whole point, as it is not stored below; an unreadable elevation
    // costs only the elevation. dEle may then hold the refused number, so bHasEle has to be asked
    // first.
    if (s.nDepth == 1 && s.nChild == 1) s.bHasTime = ParseGpxTime(s.strText, s.point.dTime);
    if (s.nDepth == 1 && s.nChild == 2) s.point.bHasEle = ParseNumber(s.strText.c_str(), -1e6, 1e6, s.point.dEle);
    s.nChild = 0;
    --s.nDepth;
    return;
  }
  // The point's own end tag comes at depth 0, when all its children have been read.
  if (s.bPointOk && s.bHasTime) s.points.push_back(s.point);
  s.bInPoint = false;
}

// expat may deliver one text in several calls, so the pieces are appended and OnEnd reads the
// result. The length is tested before appending, so the last piece can go past 256.
void XMLCALL OnText(void* pUser, const XML_Char* p, int n) {
  CGpxParse& s = *static_cast<CGpxParse*>(pUser);
  // Only the text of <time> and <ele> is kept, and no sane one is long.
  if (s.bInPoint && s.nChild != 0 && s.strText.size() < 256) s.strText.append(p, static_cast<size_t>(n));
}

// A DTD, an entity declaration or an entity reference: the document is refused.
void Refuse(CGpxParse& s) {
  // The flag is what AddDocument looks at; XML_FALSE makes the stop final, with no resuming.
  s.bRefused = true;
  Expat().StopParser(s.parser, XML_FALSE);
}
void XMLCALL OnDoctype(void* pUser, const XML_Char*, const XML_Char*, const XML_Char*, int) {
  Refuse(*static_cast<CGpxParse*>(pUser));
}
void XMLCALL OnEntityDecl(void* pUser, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                          const XML_Char*, const XML_Char*) {
  Refuse(*static_cast<CGpxParse*>(pUser));
}
int XMLCALL OnExternalEntity(XML_Parser parser, const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
  return XML_STATUS_ERROR;  // never loaded
}

}  // namespace

bool ParseGpxTime(const std::string& strText, double& dTime) {
  // Surrounding white space is allowed by the schema's xs:dateTime.
  size_t b = strText.find_first_not_of(" \t\r\n");
  size_t e = strText.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return false;
  const std::string s = strText.substr(b, e - b + 1);
  // 0123456789012345678
  // YYYY-MM-DDTHH:MM:SS
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || (s[10] != 'T' && s[10] != 't') || s[13] != ':' ||
      s[16] != ':')
    return false;
  // The same fields as an Exif date, checked by the same rule: a moment the calendar
  // has (no 30 February, no leap second).
  std::string strExif = s.substr(0, 19);
  // "2024-05-01T00:30:12" becomes "2024:05:01 00:30:12".
  strExif[4] = strExif[7] = ':';
  strExif[10] = ' ';
  CExifDateTime dt;
  if (!ParseExifDateTime(strExif, dt)) return false;
  size_t i = 19;
  double dFraction = 0;
  if (i < s.size() && s[i] == '.') {
    double scale = 0.1;
    size_t j = i + 1;
    while (j < s.size() && s[j] >= '0' && s[j] <= '9') {
      dFraction += (s[j] - '0') * scale;
      scale /= 10;
      ++j;
    }
    // A point must be followed by at least one digit: "12.5" passes, "12." does not.
    if (j == i + 1) return false;
    i = j;
  }
  int nZoneSeconds = 0;
  // A time that ends here, without a zone, is taken as UTC. Otherwise the rest must be a lone Z or
  // an offset that ParseZoneOffset accepts.
  if (i < s.size()) {
    if ((s[i] == 'Z' || s[i] == 'z') && i + 1 == s.size()) {
      // UTC
    } else if (int nMinutes = 0; ParseZoneOffset(s.substr(i), nMinutes)) {
      nZoneSeconds = nMinutes * 60;
    } else {
      return false;
    }
  }
  // The zone is subtracted: 09:30:12.5+09:00 is 32400 seconds less, or 00:30:12.5 UTC.
  dTime = static_cast<double>(UnixSeconds(dt) - nZoneSeconds) + dFraction;
  return true;
}

GpxRead CGpxTrack::AddDocument(const char* pData, size_t nSize, std::string& strError) {
  if (nSize > kMaxGpxBytes) return GpxRead::kTooLarge;
  const CExpat& x = Expat();
  if (!x.Loaded()) {
    strError = std::string(kExpatLibrary) + " cannot be loaded";
    return GpxRead::kMalformed;
  }
  CGpxParse s;
  // The separator must be the one that LocalName looks for.
  s.parser = x.ParserCreateNS(nullptr, '|');
  if (!s.parser) {
    strError = "out of memory";
    return GpxRead::kMalformed;
  }
  // The handlers get a pointer to the local s, which is valid for as long as the parser lives, as
  // it is freed before this function returns.
  x.SetUserData(s.parser, &s);
  x.SetElementHandler(s.parser, OnStart, OnEnd);
  x.SetCharacterDataHandler(s.parser, OnText);
  x.SetStartDoctypeDeclHandler(s.parser, OnDoctype);
  x.SetEntityDeclHandler(s.parser, OnEntityDecl);
  x.SetExternalEntityRefHandler(s.parser, OnExternalEntity);
  x.SetParamEntityParsing(s.parser, XML_PARAM_ENTITY_PARSING_NEVER);
  // Fed in pieces so that expat's int length never overflows.
  constexpr size_t kPiece = 1 << 20;
  XML_Status status = XML_STATUS_OK;
  size_t nAt = 0;
  // The body runs at least once, so an empty document also gets its final call and is reported as
  // malformed. 2.5 MiB goes in as 1, 1 and 0.5 MiB, and only the last call is marked final.
  do {
    const size_t n = std::min(kPiece, nSize - nAt);
    status = x.Parse(s.parser, pData + nAt, static_cast<int>(n), nAt + n == nSize);
    nAt += n;
  } while (status == XML_STATUS_OK && nAt < nSize);
  GpxRead result = GpxRead::kOk;
  // Tested before the status, because a stopped parser also returns an error and would otherwise
  // be called malformed.
  if (s.bRefused) {
    strError = "DTD or entity declaration";
    result = GpxRead::kRefused;
  } else if (status != XML_STATUS_OK) {
    // The error code and line come from the parser, so they must be read before ParserFree.
    strError = std::string(x.ErrorString(x.GetErrorCode(s.parser))) + " (line " +
               std::to_string(x.GetCurrentLineNumber(s.parser)) + ")";
    result = GpxRead::kMalformed;
  } else if (!s.bSawGpx) {
    strError = "no gpx element";
    result = GpxRead::kMalformed;
  }
  x.ParserFree(s.parser);
  // The points are added only now, so a document that fails halfway leaves the track as it was.
  if (result == GpxRead::kOk) m_points.insert(m_points.end(), s.points.begin(), s.points.end());
  return result;
}

GpxRead CGpxTrack::AddFile(const std::string& strPath, std::string& strError) {
  // Only a regular file: a FIFO or a device named like a track would block the read.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(strPath, ec)) return GpxRead::kCannotOpen;
  const uintmax_t nSize = std::filesystem::file_size(strPath, ec);
  if (ec) return GpxRead::kCannotOpen;
  if (nSize > kMaxGpxBytes) return GpxRead::kTooLarge;
  std::string data;
  if (!ReadWholeFile(strPath, data, kMaxGpxBytes + 1)) return GpxRead::kCannotOpen;
  // Checked again, as the file may have grown since its size was taken; the extra byte asked for
  // above lets that show.
  if (data.size() > kMaxGpxBytes) return GpxRead::kTooLarge;
  return AddDocument(data.data(), data.size(), strError);
}

// Call this after the last document and before Locate. The sort is stable, so points with equal
// times stay in the order in which they were read.
void CGpxTrack::Finish() {
  std::stable_sort(m_points.begin(), m_points.end(),
                   [](const CTrackPoint& a, const CTrackPoint& b) { return a.dTime < b.dTime; });
}

TrackMatch CGpxTrack::Locate(double dTime, double dMaxGap, CTrackPoint& out) const {
  if (m_points.empty()) return TrackMatch::kEmpty;
  if (dTime < m_points.front().dTime) return TrackMatch::kBeforeTrack;
  if (dTime > m_points.back().dTime) return TrackMatch::kAfterTrack;
  // The first point later than the moment; the one before it is at or before it.
  auto it = std::upper_bound(m_points.begin(), m_points.end(), dTime,
                             [](double t, const CTrackPoint& p) { return t < p.dTime; });
  // There is a point before it, because the moment is not earlier than the first point.
  const CTrackPoint& a = *(it - 1);
  // A moment exactly on a point needs no neighbour, so the gap limit does not apply. Past this
  // test b is strictly later than a, and the division below cannot be by zero.
  if (a.dTime == dTime || it == m_points.end()) {
    out = a;
    out.dTime = dTime;
    return TrackMatch::kMatched;
  }
  const CTrackPoint& b = *it;
  // A gap equal to the limit still passes: with 300, points 300 seconds apart are used and 301 are
  // not.
  if (b.dTime - a.dTime > dMaxGap) return TrackMatch::kGap;
  // With points at 100 and 160 seconds, the moment 115 gives 0.25, a quarter of the way.
  const double f = (dTime - a.dTime) / (b.dTime - a.dTime);
  out.dTime = dTime;
  out.dLat = a.dLat + (b.dLat - a.dLat) * f;
  // Across the 180th meridian the shorter way round is the one travelled.
  double dLonStep = b.dLon - a.dLon;
  // From 179.5 to -179.5 the step is -359, corrected to 1. Three quarters of the way is 180.25,
  // which is brought back to -179.75 below.
  if (dLonStep > 180) dLonStep -= 360;
  if (dLonStep < -180) dLonStep += 360;
  out.dLon = a.dLon + dLonStep * f;
  if (out.dLon > 180) out.dLon -= 360;
  if (out.dLon < -180) out.dLon += 360;
  // With an elevation at one end only there is nothing to interpolate, so the result has none and
  // MakeGpsEntries leaves the altitude out.
  out.bHasEle = a.bHasEle && b.bHasEle;
  out.dEle = out.bHasEle ? a.dEle + (b.dEle - a.dEle) * f : 0;
  return TrackMatch::kMatched;
}

const char* GpxReadText(GpxRead r) {
  switch (r) {
    case GpxRead::kOk: return "";
    case GpxRead::kCannotOpen: return "GPSログを読めません";
    case GpxRead::kTooLarge: return "GPSログが大きすぎます";
    case GpxRead::kMalformed: return "GPSログの形式が正しくありません";
    case GpxRead::kRefused: return "DTDや実体宣言のあるGPSログは読みません";
    case GpxRead::kNoPoints: return "GPSログに時刻付きの点がありません";
  }
  return "";
}

GpxRead LoadTrack(const std::string& strPath, CGpxTrack& track, std::string& strError) {
  std::error_code ec;
  std::vector<std::string> files;
  // A path that does not exist is no directory either; it goes on as a single file and AddFile
  // reports it. Subfolders are not searched.
  if (std::filesystem::is_directory(strPath, ec)) {
    for (const auto& entry : std::filesystem::directory_iterator(strPath, ec)) {
      const std::string name = entry.path().filename().string();
      const size_t dot = name.rfind('.');
      if (dot == std::string::npos) continue;
      std::string ext = name.substr(dot + 1);
      // "TRACK.GPX" is taken too. The cast matters because tolower is undefined for negative
      // values, which bytes of a non-ASCII name can be.
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (ext == "gpx") files.push_back(entry.path().string());
    }
    if (ec) {
      strError = strPath;
      return GpxRead::kCannotOpen;
    }
    // The order of a directory listing is unspecified. Sorting fixes which file fails first and
    // how points with equal times are ordered.
    std::sort(files.begin(), files.end());
  } else {
    files.push_back(strPath);
  }
  for (const std::string& f : files) {
    std::string why;
    GpxRead r = track.AddFile(f, why);
    // The first bad file ends the load. Points of the files before it stay in the track, unsorted,
    // so a caller must not use the track after a failure.
    if (r != GpxRead::kOk) {
      strError = why.empty() ? f : f + ": " + why;
      return r;
    }
  }
  track.Finish();
  // A folder without any GPX file ends here too, as does a track whose points have no usable time.
  if (track.Points().empty()) {
    strError = strPath;
    return GpxRead::kNoPoints;
  }
  return GpxRead::kOk;
}
