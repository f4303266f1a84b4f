/*
 * Turns ticked catalogue rows and a list of photos into CSV text. CSummaryColumns fixes the column
 * plan once, as file-row flags and a list of tag columns, and builds the heading from the same
 * pass. AppendImageLine then follows that plan for each photo. MakeSummaryCsv starts its text with
 * the heading and runs a photo job over the list, where each work item builds its own line and a
 * finish step appends it to the shared text.
 */
#include "summary/summary_csv.h"

#include <algorithm>

#include "engine/exif.h"
#include "engine/file_attr.h"
#include "jobs/folder_job.h"
#include "platform/codepage.h"
#include "platform/csv_quote.h"
#include "platform/file_io.h"

namespace {

// Appends "text", with each double quote inside doubled, and a comma.
void AppendField(std::string& out, std::string_view text) {
  out += '"';
  AppendCsvQuoted(out, text);
  out += "\",";
}

// Stops at nFrom, so text before it keeps its commas. A comma inside a value is out of reach,
// because the closing quote stands after it.
void TrimCommas(std::string& s, size_t nFrom) {
  while (s.size() > nFrom && s.back() == ',') s.pop_back();
}

std::string_view FileName(const std::string& strPath) {
  size_t slash = strPath.find_last_of('/');
  return slash == std::string::npos ? std::string_view(strPath) : std::string_view(strPath).substr(slash + 1);
}

}  // namespace

CSummaryColumns::CSummaryColumns(const CCatalogueTicks& ticks) {
  std::string strIds, strNames;
  const auto rows = CatalogueRows();
  // Starts at 1 because row 0 is the heading of the file section.
  for (int i = 1; i < kCatalogueRowCount; ++i) {
    const CatalogueKind kind = GetCatalogueKind(i);
    if (kind == CatalogueKind::kHeading || !ticks[i]) continue;
    AppendField(strIds, rows[i].pszId);
    AppendField(strNames, rows[i].pszName);
    if (kind == CatalogueKind::kFileInfo) {
      m_bFileRow[i] = true;
      if (i == kRowCreated || i == kRowModified) m_bNeedTimes = true;
    } else {
      m_tagColumns.push_back({GetCatalogueIfd(i), GetCatalogueTagId(i)});
    }
  }
  TrimCommas(strIds, 0);
  TrimCommas(strNames, 0);
  m_strHeading = strIds + "\r\n" + strNames + "\r\n";
}

// Every failing exit comes before the first append, which is what leaves out unchanged on false.
bool CSummaryColumns::AppendImageLine(const std::string& strPath, std::string& out) const {
  CMyFile file;
  if (!file.Open(strPath, CMyFile::modeRead)) return false;
  CMyExif exif;
  if (exif.LoadFile(&file) != ExifLoad::kLoaded) return false;
  // The file times need the full status (the creation time is one more call); the
  // size alone, which the default rows ask for, is cheaper.
  CFileStatus st;
  if (m_bNeedTimes) {
    if (!GetFileStatus(file.GetHandle(), st)) return false;
  } else if (m_bFileRow[kRowFileSize]) {
    st.m_size = file.GetLength();
  }

  // The file fields follow the order of rows 1 to 5, as the heading lists them; moving one would
  // put values under the wrong title.
  if (m_bFileRow[kRowFileName]) AppendField(out, FileName(strPath));
  const bool bBig = exif.IsBigEndian();
  if (m_bFileRow[kRowFileSize]) AppendField(out, FileAttrText(kAttrSize, st, bBig));
  if (m_bFileRow[kRowCreated]) AppendField(out, FileAttrText(kAttrCreated, st, bBig));
  if (m_bFileRow[kRowModified]) AppendField(out, FileAttrText(kAttrModified, st, bBig));
  if (m_bFileRow[kRowByteOrder]) {
    out += ByteOrderText(bBig);
    out += ',';
  }

  // Marks where the tag part starts, so trimming cannot reach the file part. With only the file
  // name ticked, the line stays "a.jpg", with its comma.
  const size_t nTagPart = out.size();
  for (const CTagColumn& c : m_tagColumns) {
    const std::string strValue = exif.GetTagValueText(c.nIfd, c.wTag);
    if (strValue.empty())
      out += "-,";
    else
      AppendField(out, strValue);
  }
  TrimCommas(out, nTagPart);
  out += "\r\n";
  return true;
}

// A cancelled walk counts as success, since the photos found so far are still usable.
bool CollectSummaryFiles(const std::string& strFolder, bool bSubFolders, std::vector<std::string>& files) {
  const FolderJobStatus status = CollectPhotos(strFolder, bSubFolders, files);
  return status == FolderJobStatus::kDone || status == FolderJobStatus::kCancelled;
}

namespace {

// One line per photo: loaded, rendered and converted on a worker, appended in order.
// The work leaves nothing behind but the line, so a cancel drops the lines in flight.
class CSummaryPhotoJob : public CPhotoJob {
 public:
  CSummaryPhotoJob(const CSummaryColumns& columns, std::string& out) : m_columns(columns), m_out(out) {}
  PhotoWork TakePhoto(const CPhotoEntry& entry, CFolderRun&) override {
    // Copies the path but keeps only a pointer to the job, so the job must outlive the work it
    // hands out.
    return [this, strPath = entry.strPath] {
      // Each line is converted on its own, so only the finished CSV is held in memory.
      std::string strLine;
      // When the photo gives no line, strLine stays empty and the finish step adds nothing.
      if (m_columns.AppendImageLine(strPath, strLine)) strLine = ToCodePage(strLine);
      CPhotoOutcome outcome;
      // The shared text is touched only here, not while the line is being built.
      outcome.fnFinish = [this, line = std::move(strLine)](CPhotoOutcome&) { m_out += line; };
      return outcome;
    };
  }

 private:
  const CSummaryColumns& m_columns;
  std::string& m_out;
};

class CProgressOnly : public CFolderJobView {
 public:
  // Keeps a reference, so the function passed in must outlive this view.
  explicit CProgressOnly(const std::function<void(size_t)>& fn) : m_fn(fn) {}
  void OnProgress(size_t nDone) override {
    if (m_fn) m_fn(nDone);
  }

 private:
  const std::function<void(size_t)>& m_fn;
};

}  // namespace

std::string MakeSummaryCsv(const CSummaryColumns& columns, const std::vector<std::string>& files,
                           CFolderJobView& view, size_t nThreads, CFolderJobResult* pResult) {
  // The heading goes in before the run, so an empty list still gives the two heading lines.
  std::string out = ToCodePage(columns.Heading());
  CFolderJobOptions options;
  options.nThreads = nThreads;
  options.bDropAfterCancel = true;
  CFolderRun run(options);
  CSummaryPhotoJob job(columns, out);
  const CFolderJobResult result = run.RunList(files, job, view);
  if (pResult) *pResult = result;
  return out;
}

std::string MakeSummaryCsv(const CSummaryColumns& columns, const std::vector<std::string>& files,
                           const std::function<void(size_t nDone)>& fnProgress, size_t nThreads) {
  CProgressOnly view(fnProgress);
  return MakeSummaryCsv(columns, files, view, nThreads, nullptr);
}
