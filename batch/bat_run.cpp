#include "batch/bat_run.h"

#include <cerrno>

#include "platform/paths.h"
#include "platform/safe_write.h"

namespace {

// Each photo's rewrite as the photo's work: it carries the options and the path.
class CBatPhotoJob : public CPhotoJob {
 public:
  CBatPhotoJob(const CBatOptions& options, bool bRetryAlone) : m_options(options), m_bRetryAlone(bRetryAlone) {}

  PhotoWork TakePhoto(const CPhotoEntry& entry, CFolderRun& run) override {
    return [this, &run, strPath = entry.strPath] {
      CPhotoOutcome outcome;
      int nSaveError = 0;
      outcome.bFailed = !Process(strPath, outcome.arrLog, nSaveError);
      if (m_bRetryAlone && (nSaveError == ENOSPC || nSaveError == EDQUOT)) {
        // The others' temporary files may have taken the space: again, alone, and
        // only that try is counted and logged.
        outcome.fnFinish = [this, &run, strPath](CPhotoOutcome& o) {
          o.arrLog.clear();
          int nAgain = 0;
          run.RunAlone([&] { o.bFailed = !Process(strPath, o.arrLog, nAgain); });
        };
      }
      return outcome;
    };
  }

 private:
  bool Process(const std::string& strPath, std::vector<std::string>& log, int& nSaveError) const {
    return ProcessBatFile(m_options, strPath, [&log](const std::string& s) { log.push_back(s); }, &nSaveError);
  }

  const CBatOptions& m_options;
  const bool m_bRetryAlone;
};

// The folder run's view, saying "nothing counted" also for a folder that is not there.
class CCountingView : public CFolderJobView {
 public:
  explicit CCountingView(CFolderJobView& view) : m_view(view) {}
  void OnCounted(size_t nTotal) override {
    m_bCounted = true;
    m_view.OnCounted(nTotal);
  }
  void OnLogLine(const std::string& strLine) override { m_view.OnLogLine(strLine); }
  void OnProgress(size_t nDone) override { m_view.OnProgress(nDone); }
  bool m_bCounted = false;

 private:
  CFolderJobView& m_view;
};

}  // namespace

CBatRun::CBatRun(CBatOptions options) : m_options(std::move(options)) {
  m_options.m_strFolder = StripTrailingSeparators(m_options.m_strFolder);
}

void CBatRun::Run(CFolderJobView& view) {
  StartWriteJob();
  CFolderJobOptions options;
  options.strFolder = m_options.m_strFolder;
  options.bSubFolders = m_options.m_bSubFolders;
  options.bCountFirst = true;
  options.nThreads = static_cast<size_t>(m_nThreads);
  options.nInFlight = static_cast<size_t>(m_nThreads * kBatPhotosPerThread);
  options.bPumpWhileWaiting = true;
  // A cancel stops at the photos being rewritten; the many waiting behind them stay
  // as they are.
  options.bDropQueuedAfterCancel = true;
  CFolderRun run(options);
  CBatPhotoJob job(m_options, m_nThreads > 1);
  CCountingView counting(view);
  m_result = run.Run(job, counting);
  if (!counting.m_bCounted) view.OnCounted(0);
  m_nTotal = static_cast<int>(m_result.nTotal);
  m_nDone = static_cast<int>(m_result.nDone);
  m_nProcessed = static_cast<int>(m_result.nDone - m_result.nFailed);
  for (const std::string& s : ResultLines()) view.OnLogLine(s);
}

std::vector<std::string> CBatRun::ResultLines() const {
  return ProcessedResultLines(static_cast<size_t>(m_nTotal), static_cast<size_t>(m_nProcessed));
}
