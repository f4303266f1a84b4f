// The folder output: one report per JPEG file of a folder, walked in the order the
// file system returns the entries.
//
// A quiet run (the command line) loads, renders and writes each photo's report on
// worker threads; the walk, the cancel request, the progress count, the counts of the
// result and the end of a level stay on the calling thread, in the walk's order, so
// every output file, the progress and the result are what a single thread gives. Two
// photos whose reports share a name (subfolders) are written in walk order: the later
// waits for the earlier.
#include <new>
#include <set>
#include <sys/stat.h>

#include "platform/message_box.h"
#include "platform/file_io.h"
#include "platform/ordered_jobs.h"
#include "platform/paths.h"
#include "platform/replace_question.h"
#include "platform/safe_write.h"
#include "reports/file_out.h"
#include "reports/odm_report.h"

namespace {

// The report name of a photo: its name cut before the last dot, then the extension.
std::string ReportName(const char* pszName, const char* pszExtension) {
  std::string s(pszName);
  size_t dot = s.find_last_of('.');
  if (dot != std::string::npos) s.resize(dot);
  return s + pszExtension;
}

// One photo of the walk: made (loaded, rendered and, when quiet, written) on a
// worker, then finished on the walking thread.
struct CReportItem {
  std::string strPhoto;
  std::string strOut;
  std::string strTemplate;   // the template text of an HTML report from a template
  std::string strReport;     // the report to write at the finish: text, or the ODM image
  bool bWriteAtFinish = false;
  bool bTooLarge = false;    // the report was refused for its size
  bool bWriteFailed = false;  // written on the worker and that failed, or out of memory
};

// A file that cannot be written is skipped without a word; the count of failures
// tells the owner of the run afterwards.
bool WriteReportBytes(const std::string& strPath, const std::string& strReport, bool bOdm) {
  return bOdm ? SafeWriteFile(strPath, strReport, 0) : WriteReportFile(strPath, strReport);
}

}  // namespace

bool CFileOut::OutputFolder(const std::string& strFolder, const std::string& strOutFolder) {
  size_t nDone = 0;
  m_bTemplateFailed = false;
  m_nWriteFailures = 0;
  const std::string strOutPrefix = FolderPrefix(strOutFolder);
  const char* pszExtension = GetOutputKind(m_nOutputType).pszExtension;
  const bool bTemplate = m_nOutputType == kOutputHtml && m_bUseTemplate;
  const bool bOdm = m_nOutputType == kOutputOdm;
  std::multiset<std::string> inFlight;  // report paths submitted and not yet finished
  auto progress = [this, &nDone] {
    if (m_fnProgress) m_fnProgress(++nDone);
  };

  // On a worker: nothing here may touch the walk's state.
  auto make = [this, bOdm](CReportItem& item) {
    try {
      CReportTable table;
      if (!table.LoadTargetFile(true, item.strPhoto)) return;
      std::string strReport = bOdm ? BuildOdmImage(table) : MakeReportOf(table, item.strTemplate, item.bTooLarge);
      if (item.bTooLarge) return;  // too large for this photo's rows; another may have fewer
      if (m_bQuiet) {
        item.bWriteFailed = !WriteReportBytes(item.strOut, strReport, bOdm);  // overwritten without asking
      } else {
        item.strReport = std::move(strReport);
        item.bWriteAtFinish = true;
      }
    } catch (const std::bad_alloc&) {
      // A photo whose report the memory cannot hold fails alone.
      item.bWriteFailed = true;
    }
  };
  // On the walking thread, in walk order.
  CReplaceQuestion replace;
  auto finish = [this, &inFlight, &progress, &replace, bOdm](const CReportItem& item) {
    inFlight.erase(inFlight.find(item.strOut));
    bool bFailed = item.bWriteFailed || item.bTooLarge;
    if (item.bTooLarge) ShowReportTooLarge();
    struct stat st;
    if (item.bWriteAtFinish && (lstat(item.strOut.c_str(), &st) != 0 || replace.MayReplace(item.strOut))) {
      try {
        bFailed = !WriteReportBytes(item.strOut, item.strReport, bOdm);
      } catch (const std::bad_alloc&) {
        bFailed = true;
      }
    }
    if (bFailed) ++m_nWriteFailures;
    progress();
  };
  // Overwrite questions come before each write, in order: only a quiet run uses
  // workers. Declared last, so that it ends (finishing everything) before the rest.
  COrderedJobs jobs(m_bQuiet ? (m_nThreads ? m_nThreads : COrderedJobs::DefaultThreadCount()) : 1);

  const bool bRead = WalkFolder(strFolder, m_bSubFolder, [&](const CWalkEntry& e) {
    if (!HasPhotoExtension(e.pszName)) return WalkNext::kContinue;
    auto item = std::make_shared<CReportItem>();
    item->strPhoto = e.strPath;
    item->strOut = strOutPrefix + ReportName(e.pszName, pszExtension);
    if (bTemplate && !ReadTemplate(item->strTemplate)) {
      // Only an unreadable template gives nothing, and the rest of this folder would
      // fail the same way: the level ends at the first photo that loads.
      jobs.Drain();
      CReportTable table;
      if (table.LoadTargetFile(true, e.strPath)) {
        if (!m_bQuiet) ShowError("ファイルオープンエラー");
        m_bTemplateFailed = true;
        progress();
        return WalkNext::kEndLevel;
      }
      progress();
      return WalkNext::kContinue;
    }
    // A report of the same name still on its way is written first.
    if (inFlight.count(item->strOut)) jobs.Drain();
    inFlight.insert(item->strOut);
    jobs.Submit([item, &make, &finish]() -> COrderedJobs::Finish {
      make(*item);
      return [item, &finish] { finish(*item); };
    });
    return WalkNext::kContinue;
  });
  jobs.Drain();
  return bRead;
}

size_t CFileOut::CountFolderImages(const std::string& strFolder) const {
  size_t n = 0;
  WalkFolder(strFolder, m_bSubFolder, [&n](const CWalkEntry& e) {
    if (HasPhotoExtension(e.pszName)) ++n;
    return WalkNext::kContinue;
  });
  return n;
}
