// A batch date run over a folder: the counting pass, then the processing pass, which
// hands each photo to a worker thread of its own (never two at once) and waits for it
// while it keeps turning the message pump, so a window stays responsive and its
// cancel button is seen. Both the batch window and the command-line job drive it.
//
// The worker never calls the view: its log lines are queued and handed to the view on
// the thread that runs the pass, in the order they were written, while it waits and
// before the file's count moves on. A cancel request (platform/abort.h) ends the walk
// before its next directory entry, so the current photo is always finished; the run
// clears the request when it ends.
#pragma once

#include <string>
#include <vector>

#include "batch/bat_file.h"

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

class CBatRun {
 public:
  // Trailing "/" of the folder are removed.
  explicit CBatRun(CBatOptions options);

  // Counts, processes, then logs the result lines and clears the cancel request.
  void Run(CBatView& view);

  // The two passes on their own.
  void Count();
  void Process(CBatView& view);
  // "", "処理結果", "%d 個中 %d 個処理しました。" with the total and the processed count.
  std::vector<std::string> ResultLines() const;

  const CBatOptions& Options() const { return m_options; }
  int m_nDone = 0;       // photos handed to a worker so far
  int m_nTotal = 0;      // JPEG files the counting pass found
  int m_nProcessed = 0;  // photos saved

 private:
  // Runs the photo on a worker thread and waits for it; false when it did not count.
  bool ProcessOnWorker(const std::string& strPath, CBatView& view);

  CBatOptions m_options;
};
