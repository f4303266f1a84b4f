// Placing the photos of a folder on a GPS track: the preview, which reads the photos
// and says where each one would go (or why it gets nothing), and the run, which writes
// the positions. Both the GPS log window and the command-line job drive them.
//
// The run locks each photo, reads it again and matches it again under the lock, so
// what it writes is what the photo holds now, not what the preview saw. Photos go to
// worker threads; what the view sees (log lines, counts) comes on the thread that
// called Run, photo by photo in walk order, as one at a time would give it. A cancel
// request (platform/abort.h) ends the run before its next photo; the photos already
// on workers are finished and counted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "geotag/geo_fix.h"
#include "geotag/gpx_track.h"
#include "jobs/folder_job.h"

struct CGeoOptions {
  std::string m_strFolder;
  bool m_bSubFolders = false;
  bool m_bOverwrite = false;  // replace a position the photo already has
  CGeoClock m_clock;
  double m_dMaxGap = 300;     // seconds between the two track points around a photo
};

enum class GeoResult {
  kPlaced,        // matched (the preview) or written (the run)
  kHasPosition,   // left alone: it has a position and overwriting is off
  kCannotOpen,
  kNotPhoto,
  kNoExif,
  kNoDate,
  kInvalidDate,
  kBeforeTrack,
  kAfterTrack,
  kGap,
  kSetFailed,     // the new entries do not fit
  kSaveFailed,
};

// The reason shown for a result in the preview and the log ("GPSログの範囲外です" …).
const char* GeoResultText(GeoResult result);
// Results that are not failures: the photo got its position, or keeps its own.
inline bool IsGeoSuccess(GeoResult r) { return r == GeoResult::kPlaced || r == GeoResult::kHasPosition; }

struct CGeoMatch {
  std::string strPath;
  std::string strShotTime;  // the photo's DateTimeOriginal as it stands
  GeoResult result = GeoResult::kCannotOpen;
  CTrackPoint fix;          // when kPlaced (its dTime is the corrected UTC moment)
};

// Where the loaded photo would go.
CGeoMatch MatchPhoto(const CMyExif& exif, const std::string& strPath, const CGpxTrack& track,
                     const CGeoOptions& options);
// Reads one photo (read-only) and matches it.
CGeoMatch PreviewPhoto(const std::string& strPath, const CGpxTrack& track, const CGeoOptions& options);
// Locks, reads, matches and writes one photo.
CGeoMatch PlacePhoto(const std::string& strPath, const CGpxTrack& track, const CGeoOptions& options);

// Reads every photo of the folder (read-only) and matches it, in walk order, on
// nThreads workers of a folder job that keeps the message pump turning while it waits
// (the window's preview); fnMatch gets each match on the calling thread. A cancel
// drops every match after it. The result says whether the folder was read and
// whether the preview was cancelled.
CFolderJobResult PreviewFolder(const CGeoOptions& options, const CGpxTrack& track, size_t nThreads,
                               const std::function<void(const CGeoMatch&)>& fnMatch);

// The run over the folder, on the folder job (jobs/folder_job.h): a counting pass, then
// each photo placed on a worker; a line for every photo not placed (the reason and
// the path), in walk order.
class CGeoRun {
 public:
  CGeoRun(CGeoOptions options, const CGpxTrack& track);
  void SetThreads(size_t n) { m_nThreads = n < 1 ? 1 : n; }
  // A window's run: the waits for the workers turn the message pump.
  void SetPumpWhileWaiting(bool bPump) { m_bPump = bPump; }
  // Counts, places, logs the result lines (unless the folder is missing or cannot be
  // read: nothing is touched then) and clears the cancel request. The failures of the
  // result are the photos that neither got a position nor keep their own.
  CFolderJobResult Run(CFolderJobView& view);
  // "", "処理結果", "%d 個中 %d 個処理しました。" with the total and the placed count.
  std::vector<std::string> ResultLines() const;

  int m_nTotal = 0;
  int m_nDone = 0;
  int m_nPlaced = 0;  // written
  int m_nKept = 0;    // left alone with their own position
  int m_nFailed = 0;  // every other result

 private:
  CGeoOptions m_options;
  const CGpxTrack& m_track;
  size_t m_nThreads = 1;
  bool m_bPump = false;
};
