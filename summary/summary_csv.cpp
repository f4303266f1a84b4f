#include "summary/summary_csv.h"

#include <algorithm>

#include "engine/exif.h"
#include "platform/abort.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/folder_walk.h"
#include "platform/ordered_jobs.h"
#include "platform/str_format.h"

namespace {

// Appends "text", with each double quote inside doubled, and a comma.
void AppendField(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += "\",";
}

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

bool CSummaryColumns::AppendImageLine(const std::string& strPath, std::string& out) const {
  CMyFile file;
  if (!file.Open(strPath, CMyFile::modeRead)) return false;
  CMyExif exif;
  if (exif.LoadFile(&file) != 0) return false;
  // The file times need the full status (the creation time is one more call); the
  // size alone, which the default rows ask for, is cheaper.
  CFileStatus st;
  if (m_bNeedTimes) {
    if (!GetFileStatus(file.GetHandle(), st)) return false;
  } else if (m_bFileRow[kRowFileSize]) {
    st.m_size = file.GetLength();
  }

  if (m_bFileRow[kRowFileName]) AppendField(out, FileName(strPath));
  if (m_bFileRow[kRowFileSize]) AppendField(out, FormatFileSize(st.m_size));
  if (m_bFileRow[kRowCreated]) AppendField(out, FormatFileTime(st.m_ctime));
  if (m_bFileRow[kRowModified]) AppendField(out, FormatFileTime(st.m_mtime));
  if (m_bFileRow[kRowByteOrder]) out += exif.IsBigEndian() ? "ビッグエンディアン," : "リトルエンディアン,";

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

bool CollectSummaryFiles(const std::string& strFolder, bool bSubFolders, std::vector<std::string>& files) {
  files.clear();
  const bool bRead = WalkFolder(strFolder, bSubFolders, [&files](const CWalkEntry& e) {
    if (!e.bFolder && HasPhotoExtension(e.pszName)) files.push_back(e.strPath);
    return WalkNext::kContinue;
  });
  std::sort(files.begin(), files.end());
  return bRead;
}

std::string MakeSummaryCsv(const CSummaryColumns& columns, const std::vector<std::string>& files,
                           const std::function<void(size_t nDone)>& fnProgress, size_t nThreads) {
  std::string out = ToCodePage(columns.Heading());
  size_t nDone = 0;
  bool bStopped = false;
  // Declared last, so that it ends (finishing every line) before the rest.
  COrderedJobs jobs(nThreads);
  for (const std::string& strPath : files) {
    if (bStopped || IsAbortSet()) break;
    jobs.Submit([&columns, &strPath, &out, &nDone, &bStopped, &fnProgress]() -> COrderedJobs::Finish {
      // Each line is converted on its own, so only the finished CSV is held in memory.
      std::string strLine;
      if (columns.AppendImageLine(strPath, strLine)) strLine = ToCodePage(strLine);
      return [line = std::move(strLine), &out, &nDone, &bStopped, &fnProgress] {
        // A cancel keeps the lines finished before it, whatever is still in flight.
        if (bStopped || IsAbortSet()) {
          bStopped = true;
          return;
        }
        out += line;
        if (fnProgress) fnProgress(++nDone);
      };
    });
  }
  jobs.Drain();
  return out;
}
