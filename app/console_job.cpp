/*
 * Ties a folder job to the terminal. The constructor takes over SIGINT and the destructor gives it
 * back, so the object must live as long as the run. OnProgress draws nothing until OnCounted has
 * given the total, and End closes the output and returns the exit status.
 */
#include "app/console_job.h"

#include <csignal>
#include <cstdio>
#include <unistd.h>

#include "platform/abort.h"

namespace {

// Only sets the request (an atomic store); the run sees it before its next photo.
extern "C" void OnInterrupt(int) { SetAbort(true); }

// One slot for the handler to restore: a second CConsoleJob made while the first lives would save
// OnInterrupt here.
struct sigaction g_oldInterrupt;

}  // namespace

CConsoleJob::CConsoleJob() : m_bTerminal(isatty(STDERR_FILENO) != 0) {
  struct sigaction sa {};
  sa.sa_handler = OnInterrupt;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESETHAND;  // the second Ctrl+C is the usual one
  sigaction(SIGINT, &sa, &g_oldInterrupt);
}

CConsoleJob::~CConsoleJob() {
  EndProgressLine();
  sigaction(SIGINT, &g_oldInterrupt, nullptr);
}

void CConsoleJob::OnCounted(size_t nTotal) {
  m_nTotal = nTotal;
  m_bCounted = true;
}

void CConsoleJob::OnLogLine(const std::string& strLine) {
  fwrite(strLine.data(), 1, strLine.size(), stdout);
  fputc('\n', stdout);
}

void CConsoleJob::OnProgress(size_t nDone) {
  if (!m_bTerminal || !m_bCounted) return;
  auto now = std::chrono::steady_clock::now();
  // The first and the last count are drawn whatever the time, so the line ends on the full total.
  if (nDone != m_nTotal && m_bShown && now - m_last < std::chrono::milliseconds(100)) return;
  m_last = now;
  m_bShown = true;
  fprintf(stderr, "\r%zu / %zu", nDone, m_nTotal);
  fflush(stderr);
}

void CConsoleJob::EndProgressLine() {
  if (!m_bShown) return;
  fputc('\n', stderr);
  m_bShown = false;
}

int CConsoleJob::End(const CFolderJobResult& result) {
  // Log lines still buffered go out ahead of the problem line.
  fflush(stdout);
  EndProgressLine();
  const std::string strProblem = FolderJobProblemText(result);
  if (!strProblem.empty()) PrintJobProblem(strProblem);
  return result.ExitStatus();
}

void PrintJobProblem(const std::string& strLine) {
  fprintf(stderr, "tagmira: %s\n", strLine.c_str());
  fflush(stderr);
}
