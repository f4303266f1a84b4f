/*
 * Drives a job over photos from a folder walk or a list. Run and RunList both go through Start,
 * then Offer for each photo, then End. Offer asks the job for the work and submits it to the pool;
 * the returned finish step brings the outcome back to the running thread, where Count reports it.
 * The counts, the view pointer and the dropping flag belong to that thread, so the work itself
 * must not touch them.
 */
#include "jobs/folder_job.h"

#include <algorithm>

#include "jobs/photo_kind.h"
#include "platform/abort.h"
#include "platform/folder_walk.h"
#include "platform/ordered_jobs.h"
#include "platform/paths.h"

// The view points into strPath and is valid only while the entry lives unchanged. "/pics/a.jpg"
// gives "a.jpg"; a path without a slash is returned whole.
std::string_view CPhotoEntry::Name() const {
  const size_t slash = strPath.find_last_of('/');
  return slash == std::string::npos ? std::string_view(strPath) : std::string_view(strPath).substr(slash + 1);
}

CFolderRun::CFolderRun(CFolderJobOptions options) : m_options(std::move(options)) {}

// Defined here because the header only forward-declares COrderedJobs, and unique_ptr needs the
// full type to delete it.
CFolderRun::~CFolderRun() = default;

size_t CFolderRun::GetThreadCount() const {
  return m_options.nThreads ? m_options.nThreads : COrderedJobs::DefaultThreadCount();
}

void CFolderRun::Start(CFolderJobView& view) {
  m_pView = &view;
  m_result = CFolderJobResult();
  m_result.strFolder = m_options.strFolder;
  m_bDropping = false;
  m_jobs = std::make_unique<COrderedJobs>(GetThreadCount(), m_options.nInFlight, m_options.bPumpWhileWaiting);
  if (m_options.bDropQueuedAfterCancel) m_jobs->DropQueuedWhen([] { return IsAbortSet(); });
}

void CFolderRun::Drain() {
  if (m_jobs) m_jobs->Drain();
}

void CFolderRun::RunAlone(const std::function<void()>& fn) {
  if (m_jobs)
    m_jobs->RunAlone(fn);
  else
    fn();
}

// A failed photo counts as done too: three photos with one failure give nDone 3 and nFailed 1.
void CFolderRun::Count(const CPhotoOutcome& outcome) {
  for (const std::string& s : outcome.arrLog) m_pView->OnLogLine(s);
  ++m_result.nDone;
  if (outcome.bFailed) ++m_result.nFailed;
  m_pView->OnProgress(m_result.nDone);
}

bool CFolderRun::Offer(CPhotoEntry entry, CPhotoJob& job) {
  // Reset per photo, so that an EndLevel call made for an earlier one does not end this level.
  m_bEndLevel = false;
  PhotoWork work = job.TakePhoto(entry, *this);
  if (!work) {
    // Counted right here and not through the pool; a job that needs the earlier photos finished
    // first calls Drain in TakePhoto.
    Count(CPhotoOutcome());
    return !m_bEndLevel;
  }
  m_jobs->Submit([this, work = std::move(work)]() -> COrderedJobs::Finish {
    auto outcome = std::make_shared<CPhotoOutcome>(work());
    return [this, outcome] {
      // A cancel seen here drops what a single thread would never have made.
      if (m_options.bDropAfterCancel && (m_bDropping || IsAbortSet())) {
        // Stays set for the rest of the run, so no later outcome is finished after a dropped one.
        m_bDropping = true;
        return;
      }
      // Runs before Count, which reads the failure flag and log lines this step may change.
      if (outcome->fnFinish) outcome->fnFinish(*outcome);
      Count(*outcome);
    };
  });
  return !m_bEndLevel;
}

CFolderJobResult CFolderRun::End() {
  // Every photo still on a worker is finished while the pool is still there: a
  // finishing step may run work again alone on it (RunAlone).
  m_jobs->Drain();
  m_jobs.reset();
  // Only kDone is replaced, so a missing or unreadable folder is still reported when a cancel came
  // as well. The request must be read before SetAbort clears it.
  if (m_result.status == FolderJobStatus::kDone && IsAbortSet()) m_result.status = FolderJobStatus::kCancelled;
  // The run owns the request: the next run starts with it cleared, cancelled or not.
  SetAbort(false);
  m_pView = nullptr;
  return m_result;
}

CFolderJobResult CFolderRun::Run(CPhotoJob& job, CFolderJobView& view) {
  Start(view);
  if (CheckJobFolder(m_options.strFolder) != FolderJobStatus::kDone) {
    m_result.status = FolderJobStatus::kFolderMissing;
    // Leaves through End even though nothing ran, so the pool, the cancel request and the view
    // pointer are reset as usual.
    return End();
  }
  const bool bTakeFolders = m_options.bTakeFolders;
  // Both passes share this test, so the total is counted by the same rule that later offers the
  // photos.
  auto isPhoto = [bTakeFolders](const CWalkEntry& e) { return (bTakeFolders || !e.bFolder) && IsPhotoName(e.pszName); };
  if (m_options.bCountFirst) {
    WalkFolder(m_options.strFolder, m_options.bSubFolders, [&](const CWalkEntry& e) {
      if (isPhoto(e)) ++m_result.nTotal;
      return WalkNext::kContinue;
    });
    view.OnCounted(m_result.nTotal);
  }
  const bool bRead = WalkFolder(m_options.strFolder, m_options.bSubFolders, [&](const CWalkEntry& e) {
    if (!isPhoto(e)) return WalkNext::kContinue;
    return Offer(CPhotoEntry{e.strPath, e.bFolder}, job) ? WalkNext::kContinue : WalkNext::kEndLevel;
  });
  if (!bRead) m_result.status = FolderJobStatus::kFolderUnreadable;
  return End();
}

CFolderJobResult CFolderRun::RunList(const std::vector<std::string>& paths, CPhotoJob& job, CFolderJobView& view) {
  Start(view);
  m_result.nTotal = paths.size();
  view.OnCounted(paths.size());
  for (const std::string& strPath : paths) {
    if (m_bDropping || PollAbort()) break;
    // A list has no folder levels, so EndLevel ends the whole run here.
    if (!Offer(CPhotoEntry{strPath, false}, job)) break;
  }
  return End();
}

FolderJobStatus CollectPhotos(const std::string& strFolder, bool bSubFolders, std::vector<std::string>& paths) {
  paths.clear();
  if (CheckJobFolder(strFolder) != FolderJobStatus::kDone) return FolderJobStatus::kFolderMissing;
  const bool bRead = WalkFolder(strFolder, bSubFolders, [&paths](const CWalkEntry& e) {
    if (!e.bFolder && IsPhotoName(e.pszName)) paths.push_back(e.strPath);
    return WalkNext::kContinue;
  });
  // Sorted before the status is decided, so a partial list is in order too. The cancel request is
  // left set, unlike in CFolderRun::End.
  std::sort(paths.begin(), paths.end());
  if (!bRead) return FolderJobStatus::kFolderUnreadable;
  return IsAbortSet() ? FolderJobStatus::kCancelled : FolderJobStatus::kDone;
}
