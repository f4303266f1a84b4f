#include "batch/bat_run.h"

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/abort.h"
#include "platform/folder_walk.h"
#include "platform/paths.h"
#include "platform/safe_write.h"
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
  void Finish(bool bProcessed, int nSaveError) {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_bEnded = true;
      m_bProcessed = bProcessed;
      m_nSaveError = nSaveError;
    }
    m_cv.notify_one();
  }
  // Forgets the lines and the result of a try, for the next one.
  void Reset() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
    m_bEnded = m_bProcessed = false;
    m_nSaveError = 0;
  }
  bool OutOfSpace() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nSaveError == ENOSPC || m_nSaveError == EDQUOT;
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
  int m_nSaveError = 0;
};

}  // namespace

// One photo on its worker.
struct CBatRun::CFlight {
  std::string strPath;
  CWorkerMailbox mailbox;
  std::thread worker;
};

CBatRun::CBatRun(CBatOptions options) : m_options(std::move(options)) {
  m_options.m_strFolder = StripTrailingSeparators(m_options.m_strFolder);
}

// A run always finishes its photos before Process returns; this only guards the
// threads should a view's call throw.
CBatRun::~CBatRun() {
  for (auto& f : m_flights)
    if (f->worker.joinable()) f->worker.join();
}

void CBatRun::Run(CBatView& view) {
  StartWriteJob();
  m_nDone = m_nTotal = m_nProcessed = 0;
  m_bFolderRead = Count();
  view.OnCounted(m_nTotal);
  if (m_bFolderRead) Process(view);
  for (const std::string& s : ResultLines()) view.OnLogLine(s);
  m_bCancelled = IsAbortSet();
  SetAbort(false);
}

CFolderJobResult CBatRun::GetResult() const {
  CFolderJobResult r;
  r.strFolder = m_options.m_strFolder;
  r.nTotal = static_cast<size_t>(m_nTotal);
  r.nDone = static_cast<size_t>(m_nDone);
  r.nFailed = static_cast<size_t>(m_nDone - m_nProcessed);
  if (!m_bFolderRead)
    r.status = CheckJobFolder(r.strFolder) == FolderJobStatus::kDone ? FolderJobStatus::kFolderUnreadable
                                                                     : FolderJobStatus::kFolderMissing;
  else if (m_bCancelled)
    r.status = FolderJobStatus::kCancelled;
  return r;
}

bool CBatRun::Count() {
  return WalkFolder(m_options.m_strFolder, m_options.m_bSubFolders, [this](const CWalkEntry& e) {
    if (!e.bFolder && HasPhotoExtension(e.pszName)) ++m_nTotal;
    return WalkNext::kContinue;
  });
}

void CBatRun::Process(CBatView& view) {
  WalkFolder(m_options.m_strFolder, m_options.m_bSubFolders, [&](const CWalkEntry& e) {
    if (e.bFolder || !HasPhotoExtension(e.pszName)) return WalkNext::kContinue;
    if (!StartWorker(e.strPath)) {
      // Its line comes after the lines of the photos before it.
      while (!m_flights.empty()) FinishOldest(view);
      view.OnLogLine("スレッド作成エラー　-　" + e.strPath);
      view.OnFileDone(++m_nDone);
      return WalkNext::kContinue;
    }
    while (static_cast<int>(m_flights.size()) >= m_nInFlight) FinishOldest(view);
    return WalkNext::kContinue;
  });
  while (!m_flights.empty()) FinishOldest(view);
}

bool CBatRun::StartWorker(const std::string& strPath) {
  auto flight = std::make_unique<CFlight>();
  flight->strPath = strPath;
  CFlight* f = flight.get();
  try {
    f->worker = std::thread([this, f] {
      int nSaveError = 0;
      bool bProcessed =
          ProcessBatFile(m_options, f->strPath, [f](const std::string& s) { f->mailbox.Post(s); }, &nSaveError);
      f->mailbox.Finish(bProcessed, nSaveError);
    });
  } catch (const std::system_error&) {
    return false;
  }
  m_flights.push_back(std::move(flight));
  return true;
}

void CBatRun::FinishOldest(CBatView& view) {
  CFlight& f = *m_flights.front();
  if (m_nInFlight > 1) {
    // Its lines wait until it is known whether it is tried again.
    while (!f.mailbox.WaitEnded(1)) PumpOneMessage();
    f.worker.join();
    if (f.mailbox.OutOfSpace()) {
      for (size_t i = 1; i < m_flights.size(); ++i) {
        while (!m_flights[i]->mailbox.WaitEnded(1)) PumpOneMessage();
      }
      f.mailbox.Reset();
      RunAlone(f);
    }
  }
  // One pending message between waits of at most 1 ms; the wait ends as soon as the
  // worker does.
  do {
    PumpOneMessage();
    f.mailbox.Deliver(view);
  } while (!f.mailbox.WaitEnded(1));
  if (f.worker.joinable()) f.worker.join();
  f.mailbox.Deliver(view);
  if (f.mailbox.Processed()) ++m_nProcessed;
  m_flights.pop_front();
  view.OnFileDone(++m_nDone);
}

void CBatRun::RunAlone(CFlight& f) {
  int nSaveError = 0;
  try {
    f.worker = std::thread([this, &f, &nSaveError] {
      const bool b = ProcessBatFile(m_options, f.strPath, [&f](const std::string& s) { f.mailbox.Post(s); }, &nSaveError);
      f.mailbox.Finish(b, nSaveError);
    });
  } catch (const std::system_error&) {
    f.mailbox.Post("スレッド作成エラー　-　" + f.strPath);
    f.mailbox.Finish(false, 0);
    return;
  }
  while (!f.mailbox.WaitEnded(1)) PumpOneMessage();
  f.worker.join();
}

std::vector<std::string> CBatRun::ResultLines() const {
  return {"", "処理結果", StrFormat("%d 個中 %d 個処理しました。", m_nTotal, m_nProcessed)};
}
