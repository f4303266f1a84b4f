/*
 * Opens, locks, inspects, reads and copies files through plain POSIX calls. An open takes the
 * file's status from its descriptor, and the length and the whole-file read rely on that snapshot,
 * not on a new query. Opening for a rewrite adds an exclusive lock, then checks that the name
 * still leads to the locked file and renews the snapshot. Copies read through the same class but
 * hand the writing to CSafeWriter.
 */
#include "platform/file_io.h"

#include "platform/safe_write.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <chrono>
#include <thread>
#include <unistd.h>
#include <vector>

CMyFile::~CMyFile() { Close(); }

bool CMyFile::Open(const std::string& strPath, int nMode) {
  Close();
  // Cleared first, so that a failed status call cannot leave the previous file's flags to choose
  // the error below.
  m_status = CFileStatus();
  // Without blocking: a named pipe opens at once instead of waiting for a writer, and
  // is then refused. The flag changes nothing for a regular file.
  int flags = (nMode == modeReadWrite ? O_RDWR : O_RDONLY) | O_NONBLOCK | O_CLOEXEC;
  m_fd = ::open(strPath.c_str(), flags);
  if (m_fd < 0) return false;
  // The one status call of an opened file: anything but a regular file is refused,
  // and the size and times stay at hand for the loader and the information block.
  if (!GetFileStatus(m_fd, m_status) || !m_status.m_bRegular) {
    // The reason is set after Close, because closing may change errno.
    const int nError = m_status.m_bDirectory ? EISDIR : ENXIO;
    Close();
    errno = nError;
    return false;
  }
  m_strPath = strPath;
  return true;
}

bool CMyFile::OpenForRewrite(const std::string& strPath, int nWaitMs) {
  using Clock = std::chrono::steady_clock;
  // One deadline covers both loops, so reopening a replaced file does not start the wait afresh.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(nWaitMs);
  for (;;) {
    if (!Open(strPath, modeReadWrite)) return false;
    // flock has no timeout of its own, so the lock is polled every 2 ms. With nWaitMs 0 it is
    // tried once.
    while (flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
      // A file system without locks (some network and user-space ones) is written
      // as before locks existed, rather than not at all.
      if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL) return true;
      if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) {
        int e = errno;
        Close();
        errno = e;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A writer that renamed its new file over the name leaves us holding a lock on the old inode,
    // which no later opener of the name would meet. Equal device and inode show that the lock is
    // on the current file.
    struct stat held, named;
    // The status kept at the open may be older than the lock: take it again.
    if (fstat(m_fd, &held) == 0 && stat(strPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino && GetFileStatus(m_fd, m_status))
      return true;
    Close();
    if (Clock::now() >= deadline) {
      errno = EWOULDBLOCK;
      return false;
    }
  }
}

// Closing also gives up the lock. The path and the status stay readable, and a second call does
// nothing.
void CMyFile::Close() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
}

uint64_t CMyFile::GetLength() const { return m_fd < 0 ? 0 : m_status.m_size; }

// pread takes its own offset and leaves the descriptor's position alone. Short reads are
// continued; an error ends the loop like the end of the file, so callers compare the count.
size_t CMyFile::ReadAt(uint64_t nOffset, void* pBuf, size_t n) const {
  size_t nDone = 0;
  while (nDone < n) {
    ssize_t r = ::pread(m_fd, static_cast<char*>(pBuf) + nDone, n - nDone, static_cast<off_t>(nOffset + nDone));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    nDone += static_cast<size_t>(r);
  }
  return nDone;
}

// m_ctime gets the status change time here; a caller that knows the birth time overwrites it.
static void FillStatus(const struct stat& st, CFileStatus& status) {
  status.m_size = static_cast<uint64_t>(st.st_size);
  status.m_ctime = st.st_ctime;
  status.m_mtime = st.st_mtime;
  status.m_atime = st.st_atime;
  status.m_bDirectory = S_ISDIR(st.st_mode);
  status.m_bRegular = S_ISREG(st.st_mode);
  status.m_nMode = st.st_mode & 07777;
  status.m_nDevice = static_cast<uint64_t>(st.st_dev);
  status.m_nInode = static_cast<uint64_t>(st.st_ino);
  status.m_nMtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

// Here statx supplies only the birth time, and stat fills the rest. Both follow symbolic links.
bool GetFileStatus(const std::string& strPath, CFileStatus& status) {
#ifdef STATX_BTIME
  struct statx sx;
  if (statx(AT_FDCWD, strPath.c_str(), 0, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0) {
    struct stat st;
    if (stat(strPath.c_str(), &st) != 0) return false;
    FillStatus(st, status);
    if (sx.stx_mask & STATX_BTIME) status.m_ctime = sx.stx_btime.tv_sec;
    return true;
  }
#endif
  struct stat st;
  if (stat(strPath.c_str(), &st) != 0) return false;
  FillStatus(st, status);
  return true;
}

bool GetFileStatus(int fd, CFileStatus& status) {
#ifdef STATX_BTIME
  // One call gives everything, the birth time included where the file system keeps it.
  struct statx sx;
  // The empty path with AT_EMPTY_PATH asks about the descriptor itself. If any basic field is
  // missing from the mask, fstat below is used instead.
  if (statx(fd, "", AT_EMPTY_PATH, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0 &&
      (sx.stx_mask & STATX_BASIC_STATS) == STATX_BASIC_STATS) {
    status.m_size = sx.stx_size;
    status.m_ctime = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_ctime.tv_sec;
    status.m_mtime = sx.stx_mtime.tv_sec;
    status.m_atime = sx.stx_atime.tv_sec;
    status.m_bDirectory = S_ISDIR(sx.stx_mode);
    status.m_bRegular = S_ISREG(sx.stx_mode);
    status.m_nMode = sx.stx_mode & 07777;
    // Packed into the form of st_dev, so that the number compares equal whichever branch filled
    // it.
    status.m_nDevice = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    status.m_nInode = sx.stx_ino;
    status.m_nMtimeNs = static_cast<int64_t>(sx.stx_mtime.tv_sec) * 1000000000 + sx.stx_mtime.tv_nsec;
    return true;
  }
#endif
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  FillStatus(st, status);
  return true;
}

// A 10-byte file with a limit of 4 gives 4 bytes and true. If the file shrank after the open, the
// result is false and out keeps what was read.
bool ReadWholeFile(const std::string& strPath, std::string& out, uint64_t nMaxBytes) {
  CMyFile file;
  if (!file.Open(strPath, CMyFile::modeRead)) return false;
  uint64_t n = file.GetLength();
  if (n > nMaxBytes) n = nMaxBytes;
  out.resize(static_cast<size_t>(n));
  size_t got = file.ReadAt(0, out.data(), out.size());
  out.resize(got);
  return got == n;
}

bool CopyFileExclusive(const std::string& strFrom, const std::string& strTo) {
  CMyFile in;
  if (!in.Open(strFrom, CMyFile::modeRead)) return false;
  CFileStatus st;
  if (!GetFileStatus(in.GetHandle(), st)) return false;
  CSafeWriter out;
  if (!out.Begin(strTo, kSafeWriteSync | kSafeWriteNewOnly, st.m_nMode & 0777)) return false;
  out.KeepAttributesOf(in.GetHandle());
  // Commit gives the copy its name, so it runs only after every byte was copied.
  return out.CopyFrom(in.GetHandle(), 0, in.GetLength()) && out.Commit();
}

// Equal text counts as the same even when no such file exists.
bool IsSameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa, sb;
  return stat(a.c_str(), &sa) == 0 && stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Makes each prefix in turn: "a/b" creates "a", then "a/b". The slash is appended after the check,
// so a leading "/" gives an empty prefix, which is skipped.
bool CreateFolderTree(const std::string& strPath) {
  if (strPath.empty()) return false;
  std::string strPart;
  for (size_t i = 0; i <= strPath.size(); ++i) {
    if (i == strPath.size() || strPath[i] == '/') {
      if (!strPart.empty() && strPart != "/") {
        if (mkdir(strPart.c_str(), 0777) != 0 && errno != EEXIST) return false;
      }
    }
    if (i < strPath.size()) strPart.push_back(strPath[i]);
  }
  // EEXIST is also what mkdir reports for a plain file of that name, so the last word is whether
  // the path is a folder.
  struct stat st;
  return stat(strPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string GetExecutableFolder() {
  std::vector<char> buf(4096);
  ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  if (n <= 0) return "./";
  // readlink writes no terminating zero, so the string is built from the returned length.
  std::string strPath(buf.data(), static_cast<size_t>(n));
  size_t pos = strPath.find_last_of('/');
  return pos == std::string::npos ? "./" : strPath.substr(0, pos + 1);
}
