#include "geotag/geo_run.h"

#include "engine/exif.h"
#include "platform/abort.h"
#include "platform/file_io.h"
#include "platform/folder_walk.h"
#include "platform/ordered_jobs.h"
#include "platform/paths.h"
#include "platform/str_format.h"

namespace {

struct CResultRow {
  GeoResult result;
  const char* pszText;
};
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

GeoResult FromLoad(ExifLoad load) { return load == ExifLoad::kNotPhoto ? GeoResult::kNotPhoto : GeoResult::kNoExif; }

}  // namespace

const char* GeoResultText(GeoResult result) {
  for (const CResultRow& row : kResultTexts)
    if (row.result == result) return row.pszText;
  return "";
}

bool CollectGeoPhotos(const CGeoOptions& options, std::vector<std::string>& paths) {
  paths.clear();
  return WalkFolder(StripTrailingSeparators(options.m_strFolder), options.m_bSubFolders,
                    [&](const CWalkEntry& e) {
                      if (!e.bFolder && HasPhotoExtension(e.pszName)) paths.push_back(e.strPath);
                      return WalkNext::kContinue;
                    });
}

CGeoMatch MatchPhoto(const CMyExif& exif, const std::string& strPath, const CGpxTrack& track,
                     const CGeoOptions& options) {
  CGeoMatch m;
  m.strPath = strPath;
  double dUtc = 0;
  switch (GetPhotoUtcTime(exif, options.m_clock, dUtc, m.strShotTime)) {
    case PhotoTime::kNoDate: m.result = GeoResult::kNoDate; return m;
    case PhotoTime::kInvalidDate: m.result = GeoResult::kInvalidDate; return m;
    case PhotoTime::kOk: break;
  }
  if (!options.m_bOverwrite && HasGpsPosition(exif)) {
    m.result = GeoResult::kHasPosition;
    return m;
  }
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
  if (!file.OpenForRewrite(strPath)) return m;
  CMyExif exif;
  const ExifLoad load = exif.LoadFile(&file);
  if (load != ExifLoad::kLoaded) {
    m.result = FromLoad(load);
    return m;
  }
  m = MatchPhoto(exif, strPath, track, options);
  if (m.result != GeoResult::kPlaced) return m;
  const std::vector<CNewEntry> entries = MakeGpsEntries(m.fix);
  const std::vector<uint16_t> remove = GpsTagsToRemove(m.fix);
  if (!ReplaceEntries(exif, kIfdGps, entries, remove)) {
    m.result = GeoResult::kSetFailed;
  } else if (!exif.SaveFile(file)) {
    m.result = GeoResult::kSaveFailed;
  }
  return m;
}

CGeoRun::CGeoRun(CGeoOptions options, const CGpxTrack& track) : m_options(std::move(options)), m_track(track) {}

bool CGeoRun::Run(CGeoView& view) {
  std::vector<std::string> paths;
  const bool bRead = CollectGeoPhotos(m_options, paths);
  if (!bRead || IsAbortSet()) {
    SetAbort(false);
    return bRead;
  }
  m_nTotal = static_cast<int>(paths.size());
  view.OnCounted(m_nTotal);
  {
    COrderedJobs jobs(m_nThreads);
    for (const std::string& strPath : paths) {
      if (PollAbort()) break;
      jobs.Submit([this, &view, strPath]() -> COrderedJobs::Finish {
        auto m = std::make_shared<CGeoMatch>(PlacePhoto(strPath, m_track, m_options));
        return [this, &view, m] {
          if (m->result == GeoResult::kPlaced) {
            ++m_nPlaced;
          } else {
            (m->result == GeoResult::kHasPosition ? m_nKept : m_nFailed) += 1;
            view.OnLogLine(std::string(GeoResultText(m->result)) + "　-　" + m->strPath);
          }
          view.OnFileDone(++m_nDone);
        };
      });
    }
  }
  for (const std::string& s : ResultLines()) view.OnLogLine(s);
  SetAbort(false);
  return true;
}

std::vector<std::string> CGeoRun::ResultLines() const {
  return {"", "処理結果", StrFormat("%d 個中 %d 個処理しました。", m_nTotal, m_nPlaced)};
}
