// The command line's side of a folder job: a "done / total" progress line on standard
// error when it is a terminal (redrawn at most ten times a second), the log lines on
// standard output, Ctrl+C as the cancel request (the photos on workers are finished;
// a second Ctrl+C ends the program at once), and at the end the one line that says
// what went wrong, on standard error, as "tagmira: ..." .
#pragma once

#include <chrono>
#include <string>

#include "jobs/folder_job.h"

class CConsoleJob : public CFolderJobView {
 public:
  CConsoleJob();
  ~CConsoleJob() override;
  CConsoleJob(const CConsoleJob&) = delete;
  CConsoleJob& operator=(const CConsoleJob&) = delete;

  // Standard error is a terminal: a progress line is worth a counting pass.
  bool WantsCount() const { return m_bTerminal; }

  void OnCounted(size_t nTotal) override;
  void OnLogLine(const std::string& strLine) override;
  void OnProgress(size_t nDone) override;

  // Ends the progress line and prints the result's problem line, if any; returns the
  // exit status.
  int End(const CFolderJobResult& result);

 private:
  void EndProgressLine();

  bool m_bTerminal;
  bool m_bCounted = false;
  bool m_bShown = false;
  size_t m_nTotal = 0;
  std::chrono::steady_clock::time_point m_last;
};

// A failure of the command line before or outside a run: "tagmira: " and the line on
// standard error.
void PrintJobProblem(const std::string& strLine);
