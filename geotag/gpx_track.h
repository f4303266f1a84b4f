// A GPS track read from GPX files: every timed track point of every track and
// segment, sorted by time, so that the position at a moment is found by a binary
// search and a linear interpolation between the two points around it.
//
// GPX times are UTC ("2024-05-01T09:30:12Z", fractions and "+hh:mm" offsets allowed).
// Points without a time, or with a latitude or longitude that is not a number in
// range, are left out. The XML is read by expat; a document that declares entities
// or a DTD is refused (a track never needs them, and they are how a hostile file
// makes a parser load other files or expand without end).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct CTrackPoint {
  double dTime = 0;  // seconds since 1970-01-01 00:00:00 UTC
  double dLat = 0;   // degrees, north positive
  double dLon = 0;   // degrees, east positive
  double dEle = 0;   // metres above sea level, when bHasEle
  bool bHasEle = false;
};

// Why a moment has no position.
enum class TrackMatch {
  kMatched,
  kBeforeTrack,  // earlier than the first point
  kAfterTrack,   // later than the last point
  kGap,          // between two points further apart than the allowed gap
  kEmpty,        // the track has no timed point
};

// What reading a GPX file gave.
enum class GpxRead {
  kOk,
  kCannotOpen,  // missing, unreadable, not a regular file
  kTooLarge,    // over kMaxGpxBytes
  kMalformed,   // not well-formed XML, or not GPX
  kRefused,     // declares a DTD or entities
  kNoPoints,    // read, but no track point with a time (LoadTrack)
};

// The words for a failed read, as the window and the job show them.
const char* GpxReadText(GpxRead r);

// A GPX file larger than this is refused: a day of one point a second is about 10 MB.
constexpr uint64_t kMaxGpxBytes = 256ull * 1024 * 1024;

class CGpxTrack {
 public:
  // Adds the points of one GPX document held in memory. On failure nothing is added
  // and strError holds expat's words and the line where it stopped.
  GpxRead AddDocument(const char* pData, size_t nSize, std::string& strError);
  // Reads one file (at most kMaxGpxBytes).
  GpxRead AddFile(const std::string& strPath, std::string& strError);
  // Sorts the points by time; call once after the last Add.
  void Finish();

  // The interpolated position at dTime (UTC seconds) between the two points around
  // it, when they are at most dMaxGap seconds apart. A moment that falls exactly on a
  // point takes that point.
  TrackMatch Locate(double dTime, double dMaxGap, CTrackPoint& out) const;

  const std::vector<CTrackPoint>& Points() const { return m_points; }

 private:
  std::vector<CTrackPoint> m_points;
};

// "YYYY-MM-DDTHH:MM:SS[.fff][Z|±hh:mm]" as UTC seconds since 1970; false when it is
// not such a time (a time without a zone is taken as UTC, as GPX asks for UTC).
bool ParseGpxTime(const std::string& strText, double& dTime);

// Reads every file of strPath (a GPX file, or a folder whose *.gpx files are merged)
// into track and sorts it. strError names the file that failed.
GpxRead LoadTrack(const std::string& strPath, CGpxTrack& track, std::string& strError);
