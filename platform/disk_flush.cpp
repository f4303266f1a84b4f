#include "platform/disk_flush.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <unistd.h>

#include "platform/write_error.h"

namespace {

using Clock = std::chrono::steady_clock;

std::atomic<FlushHook> g_flushHook{nullptr};

// The folders waiting for their flush while a scope is open, each with a descriptor of
// its own, so that it is not looked up by name again.
struct CWaiting {
  std::mutex mutex;
  int nScopes = 0;
  std::map<std::string, int> folders;
  int nRenames = 0;
  Clock::time_point oldest;
  int nError = 0;  // the first failed flush since the error was last taken
  std::string strFailed;
};

CWaiting& Waiting() {
  static CWaiting w;
  return w;
}

// A file system that cannot flush a folder (some network and user-space ones) has
// nothing to flush.
bool FlushFolderNow(int fd, const std::string& strFolder) {
  if (FlushToDisk(fd, strFolder)) return true;
  return errno == EINVAL || errno == EOPNOTSUPP;
}

// Flushes the folders taken out of the waiting list and records the first failure
// for the open scopes; 0 or the errno of the first failure here (strFailed says where).
int FlushTaken(std::map<std::string, int>& taken, std::string& strFailed) {
  int nFirst = 0;
  for (auto& [strFolder, fd] : taken) {
    if (!FlushFolderNow(fd, strFolder)) {
      const int nError = errno;
      if (nFirst == 0) {
        nFirst = nError;
        strFailed = strFolder;
      }
      CWaiting& w = Waiting();
      std::lock_guard<std::mutex> lock(w.mutex);
      if (w.nError == 0) {
        w.nError = nError;
        w.strFailed = strFolder;
      }
    }
    ::close(fd);
  }
  taken.clear();
  return nFirst;
}

// Takes the whole waiting list (under the lock).
std::map<std::string, int> TakeWaiting(CWaiting& w) {
  std::map<std::string, int> taken;
  taken.swap(w.folders);
  w.nRenames = 0;
  return taken;
}

}  // namespace

bool FlushToDisk(int fd, const std::string& strPath) {
  FlushHook hook = g_flushHook;
  if (hook && !hook(strPath)) {
    errno = EIO;
    return false;
  }
  while (fsync(fd) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool FlushFolder(int fd, const std::string& strFolder) {
  CWaiting& w = Waiting();
  std::map<std::string, int> taken;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    if (w.nScopes == 0) return FlushFolderNow(fd, strFolder);
    auto it = w.folders.find(strFolder);
    if (it == w.folders.end()) {
      const int fdOwn = fcntl(fd, F_DUPFD_CLOEXEC, 0);
      // Without a descriptor to keep it is flushed at once.
      if (fdOwn < 0) return FlushFolderNow(fd, strFolder);
      if (w.folders.empty()) w.oldest = Clock::now();
      w.folders.emplace(strFolder, fdOwn);
    }
    ++w.nRenames;
    if (w.nRenames >= kFolderFlushBatch ||
        std::chrono::duration<double>(Clock::now() - w.oldest).count() >= kFolderFlushSeconds)
      taken = TakeWaiting(w);
  }
  // Flushed outside the lock: the other writers go on meanwhile.
  std::string strFailed;
  FlushTaken(taken, strFailed);
  return true;
}

CFolderFlushes::CFolderFlushes() {
  CWaiting& w = Waiting();
  std::lock_guard<std::mutex> lock(w.mutex);
  if (w.nScopes++ == 0) {
    w.nError = 0;
    w.strFailed.clear();
  }
}

CFolderFlushes::~CFolderFlushes() { Close(); }

bool CFolderFlushes::Close() {
  if (!m_bOpen) return m_nError == 0;
  m_bOpen = false;
  CWaiting& w = Waiting();
  std::map<std::string, int> taken;
  {
    std::lock_guard<std::mutex> lock(w.mutex);
    --w.nScopes;
    taken = TakeWaiting(w);
    // A failure in an earlier batch.
    m_nError = w.nError;
    m_strFailed = w.strFailed;
    w.nError = 0;
    w.strFailed.clear();
  }
  std::string strFailed;
  const int nError = FlushTaken(taken, strFailed);
  if (m_nError == 0 && nError != 0) {
    m_nError = nError;
    m_strFailed = strFailed;
  }
  return m_nError == 0;
}

std::string CFolderFlushes::FailureText() const {
  std::string s = "フォルダをディスクに書き込めません（停電で変更が失われることがあります）: " + m_strFailed;
  const std::string strReason = DescribeWriteError(m_strFailed, m_nError);
  return strReason.empty() ? s : s + "　-　" + strReason;
}

void SetFlushHook(FlushHook hook) { g_flushHook = hook; }
