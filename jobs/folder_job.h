// The folder job every long run over photos is built on (the folder output, the
// summary CSV, the batch date run; from the windows and the command line alike).
//
// A run takes the photos of a folder (IsPhotoName; subfolders on request) in the
// order the walk meets them, or from a list it is given (CollectPhotos sorts one). For each
// photo the job's work runs on a worker thread (COrderedJobs) and its outcome is
// finished on the thread that called Run, in the photos' order: the job's finishing
// step, then the photo's log lines to the view, the counts, the progress. So whatever
// the number of threads, what the view sees and what the run counts are what one
// thread gives.
//
// Cancel: the walk turns the polling protocol of platform/abort.h before each entry,
// and a listed run before each photo, so the run hands out no photo once the request
// is set. The photos already handed out are finished and counted (their work has
// happened or would have on one thread), with two exceptions a job may ask for: a job
// whose work leaves nothing behind but its outcome (bDropAfterCancel) has those
// outcomes dropped, exactly as one thread would never have made them; a job that
// hands out many photos per worker (bDropQueuedAfterCancel) has the photos that no
// worker has begun dropped (not done, not counted), so that it stops at the photos
// being worked on. The run clears the request when it ends.
//
// The result says how the run ended in the words every job uses (folder_job_result.h).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "jobs/folder_job_result.h"

class COrderedJobs;

// One photo of a run.
struct CPhotoEntry {
  std::string strPath;  // the folder, "/", the name
  bool bFolder = false; // a folder named like a photo (only with bTakeFolders)
  std::string_view Name() const;
};

// What a photo's work hands back to the running thread.
struct CPhotoOutcome {
  bool bFailed = false;            // counted in the result's failures
  std::vector<std::string> arrLog; // log lines, in the order written
  // Runs on the running thread, in order, before the log lines go to the view; may
  // still fail the photo or add lines (a write that waits for a question, say).
  std::function<void(CPhotoOutcome&)> fnFinish;
};

class CFolderRun;

// The work of one photo, run on a worker for several photos at once: it must touch
// nothing shared (it carries what it needs).
using PhotoWork = std::function<CPhotoOutcome()>;

// What a job does with each photo.
class CPhotoJob {
 public:
  virtual ~CPhotoJob() = default;
  // On the running thread, in order: the photo's work, or an empty one when the photo
  // was dealt with here (it counts as done). It may call run.Drain() first (to have
  // every photo before it finished) and run.EndLevel() (to leave the rest of this
  // folder).
  virtual PhotoWork TakePhoto(const CPhotoEntry& entry, CFolderRun& run) = 0;
};

// What a run shows. Every call comes on the thread that called Run.
class CFolderJobView {
 public:
  virtual ~CFolderJobView() = default;
  // The photos to do: after the counting pass, or those of the given list.
  virtual void OnCounted(size_t nTotal) {}
  virtual void OnLogLine(const std::string& strLine) {}
  // nDone photos finished (done, failed or dealt with on the running thread).
  virtual void OnProgress(size_t nDone) {}
};

struct CFolderJobOptions {
  std::string strFolder;
  bool bSubFolders = false;
  bool bCountFirst = false;   // a counting pass before the walk (a progress total)
  bool bTakeFolders = false;  // folders named like photos are offered too
  size_t nThreads = 1;        // 0: COrderedJobs::DefaultThreadCount()
  size_t nInFlight = 0;       // 0: a few per thread
  bool bPumpWhileWaiting = false;  // a window's run: see COrderedJobs
  bool bDropAfterCancel = false;   // the work leaves nothing behind but its outcome
  bool bDropQueuedAfterCancel = false;  // photos no worker has begun are not done
};

class CFolderRun {
 public:
  explicit CFolderRun(CFolderJobOptions options);
  ~CFolderRun();
  CFolderRun(const CFolderRun&) = delete;
  CFolderRun& operator=(const CFolderRun&) = delete;

  // Runs job over the photos of the folder (a missing or unreadable folder runs
  // nothing and says so in the result).
  CFolderJobResult Run(CPhotoJob& job, CFolderJobView& view);
  // Runs job over the given photos, in that order; the folder of the options only
  // names the run in the result.
  CFolderJobResult RunList(const std::vector<std::string>& paths, CPhotoJob& job, CFolderJobView& view);
  // From TakePhoto: finishes every photo handed out so far.
  void Drain();
  // From a finishing step: once the work of every photo still on a worker has ended
  // (they are finished after this one, in order), runs fn alone on a worker.
  void RunAlone(const std::function<void()>& fn);
  // From TakePhoto: the walk leaves the rest of the current folder after this photo.
  void EndLevel() { m_bEndLevel = true; }
  size_t GetThreadCount() const;

 private:
  void Start(CFolderJobView& view);
  // Takes the photo and hands out its work; false when the level is to end.
  bool Offer(CPhotoEntry entry, CPhotoJob& job);
  void Count(const CPhotoOutcome& outcome);
  CFolderJobResult End();

  CFolderJobOptions m_options;
  CFolderJobView* m_pView = nullptr;
  CFolderJobResult m_result;
  bool m_bDropping = false;  // a cancel was seen at a finish: drop the rest
  bool m_bEndLevel = false;
  std::unique_ptr<COrderedJobs> m_jobs;
};

// The photos of a folder (subfolders with bSubFolders), as full paths sorted by plain
// byte order; the walk polls the cancel request per entry and a cancelled walk keeps
// what it found (kCancelled then). kDone, or the folder's problem.
FolderJobStatus CollectPhotos(const std::string& strFolder, bool bSubFolders, std::vector<std::string>& paths);
