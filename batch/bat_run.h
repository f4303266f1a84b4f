// A batch date run over a folder, on the folder job (jobs/folder_job.h): a counting
// pass, then each photo's rewrite (ProcessBatFile) on a worker of the run's pool, its
// log lines and count handed to the view photo by photo in walk order, as one photo at
// a time would give them. The run waits for its workers turning the message pump, so a
// window stays responsive and its cancel button is seen. Both the batch window and
// the command-line job drive it.
//
// A cancel request (platform/abort.h) ends the walk before its next directory entry;
// the photos already on workers are finished and counted (they have been written),
// those handed out but not yet begun are left as they are and not counted.
// The run clears the request when it ends.
//
// A photo whose rewrite failed for lack of space while others were on workers (their
// temporary files took part of the space) is tried again alone once those have ended;
// only its second try counts and is logged, so a nearly full disk gives what one
// photo at a time gives.
#pragma once

#include <string>
#include <vector>

#include "batch/bat_file.h"
#include "jobs/folder_job.h"

// Photos being rewritten at once, for the window and the command line alike: a
// rewrite mostly waits for the disk (its flush, the file system's work on the old
// and the new file), not for a core, so more rewrites than cores overlap those waits.
// On a 15-core machine 24 took 2,000 photos in 0.75 to 0.9 times the time of 16; 48
// gained nothing more.
constexpr int kBatThreads = 24;
// Photos handed out per rewriting thread: a photo whose flush takes long does not hold
// the others up while the finished ones behind it wait for their turn in the log.
constexpr int kBatPhotosPerThread = 3;

class CBatRun {
 public:
  // Trailing "/" of the folder are removed.
  explicit CBatRun(CBatOptions options);

  // How many photos are rewritten at once (1 unless set).
  void SetThreads(int n) { m_nThreads = n < 1 ? 1 : n; }

  // Counts, processes, then logs the result lines and clears the cancel request.
  // Every call of the view comes on the calling thread.
  void Run(CFolderJobView& view);
  // "", "処理結果", "%d 個中 %d 個処理しました。" with the total and the processed count.
  std::vector<std::string> ResultLines() const;
  // How the last run ended in the words every folder job uses; its failures are the
  // photos not processed.
  CFolderJobResult GetResult() const { return m_result; }

  // After a run.
  int m_nDone = 0;       // photos finished
  int m_nTotal = 0;      // photos the counting pass found
  int m_nProcessed = 0;  // photos saved

 private:
  CBatOptions m_options;
  int m_nThreads = 1;
  CFolderJobResult m_result;
};
