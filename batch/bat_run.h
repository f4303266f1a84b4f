// A batch date run over a folder: the counting pass, then the processing pass, which
// hands each photo to a worker thread of its own and waits for it while it keeps
// turning the message pump, so a window stays responsive and its cancel button is
// seen. Both the batch window and the command-line job drive it.
//
// The window has one photo on a worker at a time: the walk looks at the next entry
// only once the photo has ended. The command-line job lets a few photos overlap,
// because each rewrite mostly waits for the disk to take the photo and the file system
// commits several of those waits together; each photo still has its own thread and
// engine object, and what the view sees is the same as one at a time would give.
//
// The workers never call the view: their log lines are queued and handed to the view
// on the thread that runs the pass, photo by photo in walk order, in the order they
// were written, before that photo's count moves on. A cancel request
// (platform/abort.h) ends the walk before its next directory entry, so the photos on
// workers are always finished; the run clears the request when it ends.
//
// A photo whose rewrite failed for lack of space while others were on workers (their
// temporary files took part of the space) is tried again alone once those have ended;
// only its second try counts and is logged, so a nearly full disk gives what one
// photo at a time gives.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "batch/bat_file.h"
#include "jobs/folder_job_result.h"

// What the run shows. Every call comes on the thread that called CBatRun::Run.
class CBatView {
 public:
  virtual ~CBatView() = default;
  virtual void OnLogLine(const std::string& strLine) = 0;
  // The counting pass has found nTotal photos.
  virtual void OnCounted(int nTotal) {}
  // nDone photos have been handed to a worker and finished.
  virtual void OnFileDone(int nDone) {}
};

// Photos on workers at once, for the window and the command line alike: a rewrite
// mostly waits for the disk, and the file system commits several of those waits together.
constexpr int kBatPhotosInFlight = 8;

class CBatRun {
 public:
  // Trailing "/" of the folder are removed.
  explicit CBatRun(CBatOptions options);
  ~CBatRun();
  CBatRun(const CBatRun&) = delete;
  CBatRun& operator=(const CBatRun&) = delete;

  // How many photos may be on workers at once (1, the window's way, unless set).
  void SetPhotosInFlight(int n) { m_nInFlight = n < 1 ? 1 : n; }

  // Counts, processes, then logs the result lines and clears the cancel request.
  void Run(CBatView& view);
  // "", "処理結果", "%d 個中 %d 個処理しました。" with the total and the processed count.
  std::vector<std::string> ResultLines() const;
  // How the last run ended in the words every folder job uses; its failures are the
  // photos not processed.
  CFolderJobResult GetResult() const;

  int m_nDone = 0;       // photos whose worker has ended
  int m_nTotal = 0;      // JPEG files the counting pass found
  int m_nProcessed = 0;  // photos saved
  bool m_bFolderRead = true;  // false: the folder could not be read (nothing was done)
  bool m_bCancelled = false;  // the cancel request ended the last run

 private:
  bool Count();
  void Process(CBatView& view);
  struct CFlight;
  // Puts the photo on a worker thread; false when no thread could be made.
  bool StartWorker(const std::string& strPath);
  // Runs the photo on a worker of its own (none other running) and waits for it.
  void RunAlone(CFlight& f);
  // Waits for the oldest photo on a worker (pumping), hands its lines to the view and
  // counts it.
  void FinishOldest(CBatView& view);

  CBatOptions m_options;
  int m_nInFlight = 1;
  std::deque<std::unique_ptr<CFlight>> m_flights;  // photos on workers, in walk order
};
