/*
 * Decides for each photo whether it gets a position, and writes it in a run. PreviewPhoto and
 * PlacePhoto both load the photo and hand it to MatchPhoto, so preview and run follow the same
 * rules; only PlacePhoto goes on to change entries and save. Two small jobs wrap them for the
 * folder job: the work runs on workers, while the closures left in fnFinish pass on matches and
 * add up the tallies. Options and track are shared by reference and only read.
 */
#include "geotag/geo_run.h"

#include "engine/exif.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/safe_write.h"

namespace {

struct CResultRow {
  GeoResult result;
  const char* pszText;
};
// A new GeoResult needs a row here, otherwise GeoResultText returns an empty text and the log line
// has no reason.
constexpr CResultRow kResultTexts[] = {
    {GeoResult::kPlaced, "位置を設定します"},
    {GeoResult::kHasPosition, "GPS情報があるため変更しません"},
    {GeoResult::kCannotOpen, "ファイルオープンエラー"},
    {GeoResult::kNotPhoto, "JPEGファイルではありません"},
    {GeoResult::kNoExif, "Exif情報がありません"},
    {GeoResult::kNoDate, "撮影日時がありません"},
    {GeoResult::kInvalidDate, "撮影日時が正しくありません"},
    {GeoResult::kBeforeTrack, "GPSログの開始より前です"},
    {GeoResult::kAfterTrack, "GPSログの終了より後です"},
    {GeoResult::kGap, "GPSログの間隔が長すぎます"},
    {GeoResult::kSetFailed, "GPS情報追加エラー"},
    {GeoResult::kSaveFailed, "ファイル保存エラー"},
};

// Called only after a failed load; every failure other than kNotPhoto is shown as missing Exif
// data.
GeoResult FromLoad(ExifLoad load) { return load == ExifLoad::kNotPhoto ? GeoResult::kNotPhoto : GeoResult::kNoExif; }

}  // namespace

const char* GeoResultText(GeoResult result) {
  for (const CResultRow& row : kResultTexts)
    if (row.result == result) return row.pszText;
  return "";
}

CGeoMatch MatchPhoto(const CMyExif& exif, const std::string& strPath, const CGpxTrack& track,
                     const CGeoOptions& options) {
  CGeoMatch m;
  m.strPath = strPath;
  double dUtc = 0;
  // The date is judged before the existing position, so a photo that has a position but no usable
  // date reports the date and counts as failed.
  switch (GetPhotoUtcTime(exif, options.m_clock, dUtc, m.strShotTime)) {
    case PhotoTime::kNoDate: m.result = GeoResult::kNoDate; return m;
    case PhotoTime::kInvalidDate: m.result = GeoResult::kInvalidDate; return m;
    case PhotoTime::kOk: break;
  }
  if (!options.m_bOverwrite && HasGpsPosition(exif)) {
    m.result = GeoResult::kHasPosition;
    return m;
  }
  // Locate fills the fix only on a match. LoadTrack already turns away a track without points, so
  // kEmpty needs no text of its own.
  switch (track.Locate(dUtc, options.m_dMaxGap, m.fix)) {
    case TrackMatch::kMatched: m.result = GeoResult::kPlaced; break;
    case TrackMatch::kBeforeTrack:
    case TrackMatch::kEmpty: m.result = GeoResult::kBeforeTrack; break;
    case TrackMatch::kAfterTrack: m.result = GeoResult::kAfterTrack; break;
    case TrackMatch::kGap: m.result = GeoResult::kGap; break;
  }
  return m;
}

CGeoMatch PreviewPhoto(const std::string& strPath, const CGpxTrack& track, const CGeoOptions& options) {
  CMyExif exif;
  const ExifLoad load = exif.LoadFile(strPath);
  if (load != ExifLoad::kLoaded) {
    CGeoMatch m;
    m.strPath = strPath;
    m.result = FromLoad(load);
    return m;
  }
  return MatchPhoto(exif, strPath, track, options);
}

CGeoMatch PlacePhoto(const std::string& strPath, const CGpxTrack& track, const CGeoOptions& options) {
  // Locked from this read to the rename of the new content, as every rewrite is.
  CMyFile file;
  CGeoMatch m;
  m.strPath = strPath;
  // A new CGeoMatch starts as kCannotOpen, so returning it untouched reports the open error.
  if (!file.OpenForRewrite(strPath)) return m;
  CMyExif exif;
  const ExifLoad load = exif.LoadFile(&file);
  if (load != ExifLoad::kLoaded) {
    m.result = FromLoad(load);
    return m;
  }
  m = MatchPhoto(exif, strPath, track, options);
  // Every other result leaves before any entry is changed or the file is saved.
  if (m.result != GeoResult::kPlaced) return m;
  const std::vector<CNewEntry> entries = MakeGpsEntries(m.fix);
  const std::vector<uint16_t> remove = GpsTagsToRemove(m.fix);
  // The entries are replaced in the loaded Exif data first; if that fails, SaveFile is not called.
  if (!ReplaceEntries(exif, kIfdGps, entries, remove)) {
    m.result = GeoResult::kSetFailed;
  } else if (!exif.SaveFile(file)) {
    m.result = GeoResult::kSaveFailed;
  }
  return m;
}

namespace {

// The preview's work: a read and a match, handed to the caller when finished.
class CPreviewJob : public CPhotoJob {
 public:
  // The job keeps references, so options, track and callback must outlive the folder run.
  // PreviewFolder holds them until Run returns.
  CPreviewJob(const CGeoOptions& options, const CGpxTrack& track, const std::function<void(const CGeoMatch&)>& fnMatch)
      : m_options(options), m_track(track), m_fnMatch(fnMatch) {}
  PhotoWork TakePhoto(const CPhotoEntry& entry, CFolderRun&) override {
    // The path is copied because the work runs later, when the entry may be gone.
    return [this, strPath = entry.strPath] {
      auto m = std::make_shared<CGeoMatch>(PreviewPhoto(strPath, m_track, m_options));
      CPhotoOutcome outcome;
      // The shared pointer keeps the match alive after the worker's function has returned, until
      // the callback has had it.
      outcome.fnFinish = [this, m](CPhotoOutcome&) { m_fnMatch(*m); };
      return outcome;
    };
  }

 private:
  const CGeoOptions& m_options;
  const CGpxTrack& m_track;
  const std::function<void(const CGeoMatch&)>& m_fnMatch;
};

// The run's work: a photo placed; the tallies and its line on the running thread.
class CPlaceJob : public CPhotoJob {
 public:
  CPlaceJob(CGeoRun& run, const CGeoOptions& options, const CGpxTrack& track)
      : m_run(run), m_options(options), m_track(track) {}
  PhotoWork TakePhoto(const CPhotoEntry& entry, CFolderRun&) override {
    return [this, strPath = entry.strPath] {
      const CGeoMatch m = PlacePhoto(strPath, m_track, m_options);
      CPhotoOutcome outcome;
      // A photo that keeps its own position is no failure, yet it still gets a log line below.
      outcome.bFailed = !IsGeoSuccess(m.result);
      if (m.result != GeoResult::kPlaced) outcome.arrLog.push_back(std::string(GeoResultText(m.result)) + "　-　" + strPath);
      // The tallies are plain ints, so they are changed only in this closure and not in the
      // worker's code above. Each finished photo adds to exactly one of the three.
      outcome.fnFinish = [this, result = m.result](CPhotoOutcome&) {
        if (result == GeoResult::kPlaced)
          ++m_run.m_nPlaced;
        else
          (result == GeoResult::kHasPosition ? m_run.m_nKept : m_run.m_nFailed) += 1;
      };
      return outcome;
    };
  }

 private:
  CGeoRun& m_run;
  const CGeoOptions& m_options;
  const CGpxTrack& m_track;
};

CFolderJobOptions FolderOptions(const CGeoOptions& options, size_t nThreads, bool bPump) {
  CFolderJobOptions o;
  o.strFolder = StripTrailingSeparators(options.m_strFolder);
  o.bSubFolders = options.m_bSubFolders;
  o.nThreads = nThreads;
  o.bPumpWhileWaiting = bPump;
  return o;
}

}  // namespace

CFolderJobResult PreviewFolder(const CGeoOptions& options, const CGpxTrack& track, size_t nThreads,
                               const std::function<void(const CGeoMatch&)>& fnMatch) {
  CFolderJobOptions o = FolderOptions(options, nThreads, true);
  o.bDropAfterCancel = true;  // a match shown nowhere leaves nothing behind
  CFolderRun run(o);
  CPreviewJob job(options, track, fnMatch);
  CFolderJobView quiet;
  return run.Run(job, quiet);
}

// The track is not copied and must outlive this object.
CGeoRun::CGeoRun(CGeoOptions options, const CGpxTrack& track) : m_options(std::move(options)), m_track(track) {}

CFolderJobResult CGeoRun::Run(CFolderJobView& view) {
  StartWriteJob();
  // The counts start again, so the same object can run more than once.
  m_nTotal = m_nDone = m_nPlaced = m_nKept = m_nFailed = 0;
  CFolderJobOptions o = FolderOptions(m_options, m_nThreads, m_bPump);
  o.bCountFirst = true;
  CFolderRun run(o);
  CPlaceJob job(*this, m_options, m_track);
  CFolderJobResult result = run.Run(job, view);
  // The folder of the result is the one the user named.
  result.strFolder = m_options.m_strFolder;
  m_nTotal = static_cast<int>(result.nTotal);
  m_nDone = static_cast<int>(result.nDone);
  // ResultLines reads the members, so this must follow the two assignments above. With 10 photos,
  // 6 placed, 3 kept and 1 failed, the line speaks of 6 out of 10.
  if (result.ReadFolder())
    for (const std::string& s : ResultLines()) view.OnLogLine(s);
  return result;
}

std::vector<std::string> CGeoRun::ResultLines() const {
  return ProcessedResultLines(static_cast<size_t>(m_nTotal), static_cast<size_t>(m_nPlaced));
}
