#include "batch/bat_run.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/abort.h"
#include "platform/folder_walk.h"
#include "platform/paths.h"
#include "platform/str_format.h"

namespace {

// What one worker hands back to the waiting thread: its log lines, in order, and
// whether it has ended.
class CWorkerMailbox {
 public:
  void Post(const std::string& strLine) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.push_back(strLine);
  }
  void Finish(bool bProcessed) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_bEnded = true;
      m_bProcessed = bProcessed;
    }
    m_cv.notify_one();
  }
  // Waits at most nMs for the end; true once the worker has ended.
  bool WaitEnded(int nMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_cv.wait_for(lock, std::chrono::milliseconds(nMs), [this] { return m_bEnded; });
  }
  // Hands the lines posted so far to the view, outside the lock.
  void Deliver(CBatView& view) {
    std::deque<std::string> lines;
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      lines.swap(m_lines);
    }
    for (const std::string& s : lines) view.OnLogLine(s);
  }
  bool Processed() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bProcessed;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_cv;
  std::deque<std::string> m_lines;
  bool m_bEnded = false;
  bool m_bProcessed = false;
};

}  // namespace

CBatRun::CBatRun(CBatOptions options) : m_options(std::move(options)) {
  m_options.m_strFolder = StripTrailingSeparators(m_options.m_strFolder);
}

void CBatRun::Run(CBatView& view) {
  m_nDone = m_nTotal = m_nProcessed = 0;
  Count();
  view.OnCounted(m_nTotal);
  Process(view);
  for (const std::string& s : ResultLines()) view.OnLogLine(s);
  SetAbort(false);
}

void CBatRun::Count() {
  WalkFolder(m_options.m_strFolder, m_options.m_bSubFolders, [this](const CWalkEntry& e) {
    if (!e.bFolder && HasJpegExtension(e.pszName)) ++m_nTotal;
    return WalkNext::kContinue;
  });
}

void CBatRun::Process(CBatView& view) {
  WalkFolder(m_options.m_strFolder, m_options.m_bSubFolders, [&](const CWalkEntry& e) {
    if (e.bFolder || !HasJpegExtension(e.pszName)) return WalkNext::kContinue;
    if (ProcessOnWorker(e.strPath, view)) ++m_nProcessed;
    ++m_nDone;
    view.OnFileDone(m_nDone);
    return WalkNext::kContinue;
  });
}

bool CBatRun::ProcessOnWorker(const std::string& strPath, CBatView& view) {
  CWorkerMailbox mailbox;
  std::thread worker;
  try {
    worker = std::thread([this, &mailbox, strPath] {
      bool bProcessed = ProcessBatFile(m_options, strPath, [&mailbox](const std::string& s) { mailbox.Post(s); });
      mailbox.Finish(bProcessed);
    });
  } catch (const std::system_error&) {
    view.OnLogLine("スレッド作成エラー　-　" + strPath);
    return false;
  }
  // One pending message between waits of at most 1 ms; the wait ends as soon as the
  // worker does.
  do {
    PumpOneMessage();
    mailbox.Deliver(view);
  } while (!mailbox.WaitEnded(1));
  worker.join();
  mailbox.Deliver(view);
  return mailbox.Processed();
}

std::vector<std::string> CBatRun::ResultLines() const {
  return {"", "処理結果", StrFormat("%d 個中 %d 個処理しました。", m_nTotal, m_nProcessed)};
}
