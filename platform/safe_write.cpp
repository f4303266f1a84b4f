#include "platform/safe_write.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// Our temporary files: ".tagmira-" and 12 hex digits for a file created under its
// name (where the file system has no unnamed files), ".tagmira-l" and 12 hex digits
// for a complete unnamed file linked in for the moment before it replaces the target.
constexpr const char kTempPrefix[] = ".tagmira-";
constexpr size_t kTempPrefixLen = sizeof(kTempPrefix) - 1;
constexpr char kLinkedMark = 'l';
// A named leftover younger than this may belong to a writer that has created it but
// not yet locked it. A linked one was locked before it had a name: unlocked, it is a
// killed writer's at once.
constexpr time_t kLeftoverAgeSeconds = 10;

std::atomic<SafeWriteFaultHook> g_faultHook{nullptr};
std::atomic<ReplaceHook> g_replaceHook{nullptr};
std::atomic<bool> g_bUnnamed{true};
std::atomic<int> g_nAttributesRefused{0};
std::atomic<AttributeHook> g_attributeHook{nullptr};

// The folders whose leftovers the current job has removed.
std::mutex g_sweptMutex;
std::set<std::string> g_swept;

std::string FolderOf(const std::string& strPath) {
  size_t slash = strPath.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : strPath.substr(0, slash + 1);
}

std::string RandomTempName(const std::string& strFolder, bool bLinked) {
  static std::mutex mutex;
  static std::mt19937_64 rng(std::random_device{}() ^
                             static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  uint64_t v;
  {
    std::lock_guard<std::mutex> lock(mutex);
    v = rng();
  }
  char buf[32];
  snprintf(buf, sizeof(buf), "%s%012llx", bLinked ? "l" : "", static_cast<unsigned long long>(v & 0xFFFFFFFFFFFFull));
  return strFolder + kTempPrefix + buf;
}

// Removes the temporary files of killed writers from a folder, once per folder and
// job: a live writer holds a lock on its file, a dead one's lock is gone.
void RemoveLeftovers(const std::string& strFolder) {
  {
    std::lock_guard<std::mutex> lock(g_sweptMutex);
    if (!g_swept.insert(strFolder).second) return;
  }
  DIR* dir = opendir(strFolder.c_str());
  if (!dir) return;
  const time_t now = time(nullptr);
  while (dirent* e = readdir(dir)) {
    if (std::string_view(e->d_name).substr(0, kTempPrefixLen) != kTempPrefix) continue;
    int fd = openat(dirfd(dir), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    const bool bLinked = e->d_name[kTempPrefixLen] == kLinkedMark;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (bLinked || now - st.st_mtime >= kLeftoverAgeSeconds) &&
        flock(fd, LOCK_EX | LOCK_NB) == 0)
      unlinkat(dirfd(dir), e->d_name, 0);
    ::close(fd);
  }
  closedir(dir);
}

void SyncFolder(const std::string& strFolder) {
  int dfd = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    ::close(dfd);
  }
}

// Reads the attribute list or one value into buf, growing it as needed; -1 with errno.
template <typename Read>
ssize_t ReadGrowing(std::vector<char>& buf, Read read) {
  for (int nTry = 0; nTry < 8; ++nTry) {
    ssize_t n = read(buf.data(), buf.size());
    if (n >= 0 || errno != ERANGE) return n;
    const ssize_t nNeed = read(nullptr, 0);
    if (nNeed < 0) return -1;
    buf.resize(std::max(buf.size() * 2, static_cast<size_t>(nNeed)));
  }
  errno = ERANGE;
  return -1;
}

// Copies the extended attributes of a file (fdFrom, or the path when fdFrom < 0) to
// the file fdTo: the desktop's tags and comments, the POSIX ACL (which lives in one).
// False when one of them could not be read or was refused by fdTo's file system.
bool CopyAttributes(int fdFrom, const std::string& strFrom, int fdTo) {
  std::vector<char> names(1024), value(1024);
  const ssize_t nNames = ReadGrowing(names, [&](char* p, size_t n) {
    return fdFrom >= 0 ? flistxattr(fdFrom, p, n) : listxattr(strFrom.c_str(), p, n);
  });
  // A file system without attributes: there are none to keep.
  if (nNames < 0) return errno == ENOTSUP;
  bool bAll = true;
  for (ssize_t i = 0; i < nNames; i += static_cast<ssize_t>(strlen(&names[i])) + 1) {
    const char* pszName = &names[i];
    const ssize_t nValue = ReadGrowing(value, [&](char* p, size_t n) {
      return fdFrom >= 0 ? fgetxattr(fdFrom, pszName, p, n) : getxattr(strFrom.c_str(), pszName, p, n);
    });
    AttributeHook hook = g_attributeHook;
    if (nValue < 0 || (hook && !hook(pszName)) ||
        fsetxattr(fdTo, pszName, value.data(), static_cast<size_t>(nValue), 0) != 0)
      bAll = false;
  }
  return bAll;
}

// Gives the unnamed file fd the name strName; fails with EEXIST when it is taken.
bool LinkUnnamed(int fd, const std::string& strName) {
  char proc[64];
  snprintf(proc, sizeof(proc), "/proc/self/fd/%d", fd);
  if (linkat(AT_FDCWD, proc, AT_FDCWD, strName.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // No /proc: the empty-path form (needs the privilege to link by descriptor).
  return linkat(fd, "", AT_FDCWD, strName.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

void StartWriteJob() {
  std::lock_guard<std::mutex> lock(g_sweptMutex);
  g_swept.clear();
}

int TakeRefusedAttributeCount() { return g_nAttributesRefused.exchange(0); }

void SetSafeWriteFaultHook(SafeWriteFaultHook hook) { g_faultHook = hook; }
void SetAttributeHook(AttributeHook hook) { g_attributeHook = hook; }
void SetReplaceFileHook(ReplaceHook hook) { g_replaceHook = hook; }
void SetUnnamedTempFiles(bool bOn) { g_bUnnamed = bOn; }

CSafeWriter::~CSafeWriter() { Discard(); }

bool CSafeWriter::Fail(int nError) {
  if (m_nError == 0) m_nError = nError;
  Discard();
  errno = m_nError;
  return false;
}

void CSafeWriter::Discard() {
  if (m_fd >= 0) ::close(m_fd);
  m_fd = -1;
  if (!m_strTempName.empty()) ::unlink(m_strTempName.c_str());
  m_strTempName.clear();
}

bool CSafeWriter::Begin(const std::string& strPath, unsigned nFlags, unsigned nNewMode) {
  Discard();
  m_nFlags = nFlags;
  m_nWritten = 0;
  m_nError = 0;
  m_bDirect = m_bHasOld = m_bAttributesRefused = false;
  m_fdAttributes = -1;
  m_strTarget = strPath;
  if (strPath.empty() || strPath.back() == '/') return Fail(EISDIR);
  struct stat st;
  if (stat(strPath.c_str(), &st) == 0) {
    if (nFlags & kSafeWriteNewOnly) return Fail(EEXIST);
    if (S_ISDIR(st.st_mode)) return Fail(EISDIR);
    if (!S_ISREG(st.st_mode)) {
      // A character device (/dev/null) is written into. A named pipe would block
      // until some reader came, and a disk device would be overwritten: refused.
      if (!S_ISCHR(st.st_mode)) return Fail(ENXIO);
      m_bDirect = true;
      m_fd = ::open(strPath.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
      if (m_fd < 0) return Fail(errno);
      // The name may lead elsewhere by now.
      if (fstat(m_fd, &st) != 0 || !S_ISCHR(st.st_mode)) return Fail(ENXIO);
      fcntl(m_fd, F_SETFL, fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
      return true;
    }
    if (access(strPath.c_str(), W_OK) != 0) return Fail(errno);
    if (char* pReal = realpath(strPath.c_str(), nullptr)) {
      m_strTarget = pReal;
      free(pReal);
    }
    m_bHasOld = true;
    m_nOldMode = st.st_mode & 07777;
    m_nOldUid = st.st_uid;
    m_nOldGid = st.st_gid;
  }
  const std::string strFolder = FolderOf(m_strTarget);
  RemoveLeftovers(strFolder);
  if (g_bUnnamed) {
    m_fd = ::open(strFolder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, nNewMode);
    if (m_fd >= 0) {
      // Locked too: it has a name for a moment before it replaces the target.
      flock(m_fd, LOCK_EX);
      return true;
    }
    // Only a file system without unnamed files falls through to a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Fail(errno);
  }
  for (int nTry = 0; nTry < 100; ++nTry) {
    std::string strName = RandomTempName(strFolder, false);
    m_fd = ::open(strName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, nNewMode);
    if (m_fd >= 0) {
      m_strTempName = strName;
      flock(m_fd, LOCK_EX);  // marks it as ours while we live
      return true;
    }
    if (errno != EEXIST) return Fail(errno);
  }
  return Fail(EEXIST);
}

bool CSafeWriter::Write(const void* p, size_t n) {
  if (m_fd < 0) return Fail(m_nError ? m_nError : EBADF);
  size_t nDone = 0;
  while (nDone < n) {
    // Under a fault hook the bytes go in small pieces, so that it can stop a write
    // part-way as a full disk would.
    SafeWriteFaultHook hook = g_faultHook;
    if (hook && !hook(m_strTarget, m_nWritten)) return Fail(ENOSPC);
    const size_t nPiece = hook ? std::min<size_t>(n - nDone, 64) : n - nDone;
    ssize_t r = ::write(m_fd, static_cast<const char*>(p) + nDone, nPiece);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return Fail(r < 0 ? errno : EIO);
    nDone += static_cast<size_t>(r);
    m_nWritten += static_cast<uint64_t>(r);
  }
  return true;
}

bool CSafeWriter::CopyFrom(int fd, uint64_t nOffset, uint64_t n) {
  if (m_fd < 0) return Fail(m_nError ? m_nError : EBADF);
  // The kernel copies between files of one file system without passing the bytes
  // through us; a fault hook needs every write to go through Write.
  if (!g_faultHook && !m_bDirect) {
    off_t in = static_cast<off_t>(nOffset);
    while (n > 0) {
      ssize_t r = copy_file_range(fd, &in, m_fd, nullptr, n, 0);
      if (r < 0 && errno == EINTR) continue;
      if (r < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) break;
      if (r < 0) return Fail(errno);
      if (r == 0) return Fail(EIO);  // the source is shorter than it was
      n -= static_cast<uint64_t>(r);
      m_nWritten += static_cast<uint64_t>(r);
    }
    nOffset = static_cast<uint64_t>(in);
    if (n == 0) return true;
  }
  static constexpr size_t kChunk = 1 << 16;
  char buf[kChunk];
  while (n > 0) {
    size_t nWant = n < kChunk ? static_cast<size_t>(n) : kChunk;
    ssize_t r = ::pread(fd, buf, nWant, static_cast<off_t>(nOffset));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return Fail(r < 0 ? errno : EIO);
    if (!Write(buf, static_cast<size_t>(r))) return false;
    nOffset += static_cast<uint64_t>(r);
    n -= static_cast<uint64_t>(r);
  }
  return true;
}

bool CSafeWriter::Commit() {
  if (m_fd < 0) return Fail(m_nError ? m_nError : EBADF);
  if (m_bDirect) {
    int r = ::close(m_fd);
    m_fd = -1;
    return r == 0 || Fail(errno);
  }
  if (m_bHasOld) {
    // Owner and group first: changing them may clear the set-id bits of the mode. The
    // attributes before the mode, which then matches the ACL's mask again.
    if (geteuid() == 0 || geteuid() == m_nOldUid) (void)fchown(m_fd, m_nOldUid, m_nOldGid);
    if (m_fdAttributes < 0 && !CopyAttributes(-1, m_strTarget, m_fd)) m_bAttributesRefused = true;
  }
  if (m_fdAttributes >= 0 && !CopyAttributes(m_fdAttributes, std::string(), m_fd)) m_bAttributesRefused = true;
  if (m_bHasOld && fchmod(m_fd, m_nOldMode) != 0) return Fail(errno);
  if ((m_nFlags & kSafeWriteSync) && fsync(m_fd) != 0) return Fail(errno);
  if (!(m_nFlags & kSafeWriteNewOnly)) {
    ReplaceHook hook = g_replaceHook;
    if (hook && !hook(m_strTarget)) return Fail(EIO);
  }
  bool bOk;
  if (m_nFlags & kSafeWriteNewOnly) {
    if (m_strTempName.empty()) {
      bOk = LinkUnnamed(m_fd, m_strTarget);
    } else {
      bOk = renameat2(AT_FDCWD, m_strTempName.c_str(), AT_FDCWD, m_strTarget.c_str(), RENAME_NOREPLACE) == 0;
      if (bOk) m_strTempName.clear();
      // A file system without the no-replace rename: a hard link cannot replace either.
      if (!bOk && (errno == EINVAL || errno == ENOSYS)) bOk = link(m_strTempName.c_str(), m_strTarget.c_str()) == 0;
    }
  } else if (m_strTempName.empty() && !m_bHasOld && LinkUnnamed(m_fd, m_strTarget)) {
    // A name that was free at the start: the unnamed file is linked in under it
    // directly, one folder change instead of two (a folder job makes thousands).
    bOk = true;
  } else {
    if (m_strTempName.empty()) {
      // The unnamed file gets a hidden name of its own, then replaces the target
      // (also one that appeared since the start).
      for (int nTry = 0; nTry < 100; ++nTry) {
        std::string strName = RandomTempName(FolderOf(m_strTarget), true);
        if (LinkUnnamed(m_fd, strName)) {
          m_strTempName = strName;
          break;
        }
        if (errno != EEXIST) return Fail(errno);
      }
      if (m_strTempName.empty()) return Fail(EEXIST);
    }
    bOk = ::rename(m_strTempName.c_str(), m_strTarget.c_str()) == 0;
    if (bOk) m_strTempName.clear();
  }
  if (!bOk) return Fail(errno);
  int r = ::close(m_fd);
  m_fd = -1;
  Discard();  // the named file of a link commit
  if (r != 0) {
    m_nError = errno;
    return false;
  }
  if (m_nFlags & kSafeWriteSync) SyncFolder(FolderOf(m_strTarget));
  if (m_bAttributesRefused) ++g_nAttributesRefused;
  return true;
}

bool SafeWriteFile(const std::string& strPath, std::string_view data, unsigned nFlags) {
  CSafeWriter w;
  return w.Begin(strPath, nFlags) && w.Write(data) && w.Commit();
}

bool ReplaceFileContent(const std::string& strPath, std::string_view data) {
  struct stat st;
  if (stat(strPath.c_str(), &st) != 0) return false;
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return false;
  }
  return SafeWriteFile(strPath, data, kSafeWriteSync);
}
