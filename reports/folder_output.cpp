// The folder output: one report per photo of a folder, walked in the order the file
// system returns the entries, as a folder job (jobs/folder_job.h).
//
// A quiet run (the command line) loads, renders and writes each photo's report on
// worker threads; the walk, the cancel request, the progress count, the counts of the
// result and the end of a level stay on the calling thread, in the walk's order, so
// every output file, the progress and the result are what a single thread gives. Two
// photos whose reports share a name (subfolders) are written in walk order: the later
// waits for the earlier. A folder named like a photo is tried as one too, and fails
// silently.
#include <memory>
#include <new>
#include <set>
#include <sys/stat.h>

#include "jobs/folder_job.h"
#include "jobs/photo_kind.h"
#include "platform/message_box.h"
#include "platform/file_io.h"
#include "platform/folder_walk.h"
#include "platform/ordered_jobs.h"
#include "platform/paths.h"
#include "platform/replace_question.h"
#include "platform/safe_write.h"
#include "reports/file_out.h"
#include "reports/odm_report.h"

namespace {

constexpr size_t kReportsInFlightPerThread = 64;

// The report name of a photo: its name cut before the last dot, then the extension.
std::string ReportName(std::string_view strName, const char* pszExtension) {
  std::string s(strName);
  size_t dot = s.find_last_of('.');
  if (dot != std::string::npos) s.resize(dot);
  return s + pszExtension;
}

// A file that cannot be written is skipped without a word; the count of failures
// tells the owner of the run afterwards.
bool WriteReportBytes(const std::string& strPath, const std::string& strReport, bool bOdm, unsigned nFlags) {
  return bOdm ? SafeWriteFile(strPath, strReport, nFlags) : WriteReportFile(strPath, strReport, nFlags);
}

// Into an output folder that held nothing when the run started, every report is a
// new file: the safe write links each in without looking its name up first. Into one
// with files, most names may be taken (a run again), and the ordinary way is quicker.
unsigned ReportWriteFlags(const std::string& strOutFolder) {
  return IsEmptyFolder(strOutFolder) ? kSafeWriteLikelyNew : 0u;
}


// One report per photo: made on a worker (loaded, rendered and, when quiet, written),
// then finished on the walking thread (the overwrite question and the write of a run
// that asks, the counts).
class CReportPhotoJob : public CPhotoJob {
 public:
  CReportPhotoJob(CFileOut& out, const std::string& strOutFolder)
      : m_out(out),
        m_strOutPrefix(FolderPrefix(strOutFolder)),
        m_pszExtension(GetOutputKind(out.m_nOutputType).pszExtension),
        m_bTemplate(out.m_nOutputType == kOutputHtml && out.m_bUseTemplate),
        m_bOdm(out.m_nOutputType == kOutputOdm),
        m_nWriteFlags(ReportWriteFlags(strOutFolder)) {}

  PhotoWork TakePhoto(const CPhotoEntry& entry, CFolderRun& run) override {
    std::string strOut = m_strOutPrefix + ReportName(entry.Name(), m_pszExtension);
    std::string strTemplate;
    if (m_bTemplate && !m_out.ReadTemplate(strTemplate)) {
      // Only an unreadable template gives nothing, and the rest of this folder would
      // fail the same way: the level ends at the first photo that loads.
      run.Drain();
      CReportTable table;
      if (table.LoadTargetFile(true, entry.strPath)) {
        if (!m_out.m_bQuiet) ShowError("ファイルオープンエラー");
        m_out.m_bTemplateFailed = true;
        run.EndLevel();
      }
      return {};
    }
    // A report of the same name still on its way is written first.
    if (m_inFlight.count(strOut)) run.Drain();
    m_inFlight.insert(strOut);
    return [this, strPhoto = entry.strPath, strOut = std::move(strOut), strTemplate = std::move(strTemplate)] {
      return Make(strPhoto, strOut, strTemplate);
    };
  }

 private:
  // On a worker: nothing here may touch the walk's state.
  CPhotoOutcome Make(const std::string& strPhoto, const std::string& strOut, const std::string& strTemplate) const {
    CPhotoOutcome outcome;
    bool bTooLarge = false;
    auto pReport = std::make_shared<std::string>();
    bool bWriteAtFinish = false;
    try {
      CReportTable table;
      if (table.LoadTargetFile(true, strPhoto)) {
        *pReport = m_bOdm ? BuildOdmImage(table) : m_out.MakeReportOf(table, strTemplate, bTooLarge);
        // Too large for this photo's rows; another may have fewer.
        if (bTooLarge) {
          outcome.bFailed = true;
        } else if (m_out.m_bQuiet) {
          outcome.bFailed = !WriteReportBytes(strOut, *pReport, m_bOdm, m_nWriteFlags);  // overwritten without asking
        } else {
          bWriteAtFinish = true;
        }
      }
    } catch (const std::bad_alloc&) {
      // A photo whose report the memory cannot hold fails alone.
      outcome.bFailed = true;
    }
    outcome.fnFinish = [this, strOut, pReport, bTooLarge, bWriteAtFinish](CPhotoOutcome& o) {
      m_inFlight.erase(m_inFlight.find(strOut));
      if (bTooLarge) m_out.ShowReportTooLarge();
      struct stat st;
      if (bWriteAtFinish && (lstat(strOut.c_str(), &st) != 0 || m_replace.MayReplace(strOut))) {
        try {
          o.bFailed = !WriteReportBytes(strOut, *pReport, m_bOdm, m_nWriteFlags);
        } catch (const std::bad_alloc&) {
          o.bFailed = true;
        }
      }
    };
    return outcome;
  }

  CFileOut& m_out;
  const std::string m_strOutPrefix;
  const char* m_pszExtension;
  const bool m_bTemplate;
  const bool m_bOdm;
  const unsigned m_nWriteFlags;
  // Touched on the walking thread only: report paths handed out and not yet finished,
  // and the replace question with its answers for all.
  mutable std::multiset<std::string> m_inFlight;
  mutable CReplaceQuestion m_replace;
};

// Hands the progress to the owner's callback.
class CProgressView : public CFolderJobView {
 public:
  CProgressView(const std::function<void(size_t)>& fnProgress, const std::function<void(size_t)>& fnCounted)
      : m_fnProgress(fnProgress), m_fnCounted(fnCounted) {}
  void OnCounted(size_t nTotal) override {
    if (m_fnCounted) m_fnCounted(nTotal);
  }
  void OnProgress(size_t nDone) override {
    if (m_fnProgress) m_fnProgress(nDone);
  }

 private:
  const std::function<void(size_t)>& m_fnProgress;
  const std::function<void(size_t)>& m_fnCounted;
};

}  // namespace

CFolderJobResult CFileOut::OutputFolder(const std::string& strFolder, const std::string& strOutFolder,
                                        bool bCountFirst) {
  m_bTemplateFailed = false;
  m_nWriteFailures = 0;
  CFolderJobOptions options;
  options.strFolder = strFolder;
  options.bSubFolders = m_bSubFolder;
  options.bTakeFolders = true;
  options.bCountFirst = bCountFirst;
  // Overwrite questions come before each write, in order: only a quiet run uses workers.
  options.nThreads = !m_bQuiet ? 1 : m_nThreads ? m_nThreads : COrderedJobs::DefaultThreadCount();
  // A report is a few kilobytes: a deep queue keeps the workers busy while the walking
  // thread waits for a core on a busy machine.
  options.nInFlight = kReportsInFlightPerThread * options.nThreads;
  CFolderRun run(options);
  CReportPhotoJob job(*this, strOutFolder);
  CProgressView view(m_fnProgress, m_fnCounted);
  CFolderJobResult result = run.Run(job, view);
  m_nWriteFailures = result.nFailed;
  if (m_bTemplateFailed && result.status == FolderJobStatus::kDone) {
    result.status = FolderJobStatus::kFailed;
    result.strProblem = "テンプレートを読み込めません: " + m_strTemplatePath;
  }
  return result;
}

size_t CFileOut::CountFolderImages(const std::string& strFolder) const {
  size_t n = 0;
  WalkFolder(strFolder, m_bSubFolder, [&n](const CWalkEntry& e) {
    if (IsPhotoName(e.pszName)) ++n;
    return WalkNext::kContinue;
  });
  return n;
}
