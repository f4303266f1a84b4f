#include "platform/safe_write.h"

#include "platform/disk_flush.h"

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
// The linked name comes from the target's name, so that the next write of the same
// file finds a killed writer's leftover without listing the folder; a random one is
// taken while another writer holds that name.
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

// The folders whose leftovers the current job has removed, and whether it lists
// folders where the unnamed temporary file works.
std::mutex g_sweptMutex;
std::set<std::string> g_swept;
std::atomic<bool> g_bListWithUnnamed{true};

std::string FolderOf(const std::string& strPath) {
  size_t slash = strPath.find_last_of('/');
  return slash == std::string::npos ? std::string("./") : strPath.substr(0, slash + 1);
}

std::string NameOf(const std::string& strPath) {
  size_t slash = strPath.find_last_of('/');
  return slash == std::string::npos ? strPath : strPath.substr(slash + 1);
}

std::string TempName(bool bLinked, uint64_t v) {
  char buf[32];
  snprintf(buf, sizeof(buf), "%s%s%012llx", kTempPrefix, bLinked ? "l" : "",
           static_cast<unsigned long long>(v & 0xFFFFFFFFFFFFull));
  return buf;
}

std::string RandomTempName(bool bLinked) {
  static std::mutex mutex;
  static std::mt19937_64 rng(std::random_device{}() ^
                             static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  uint64_t v;
  {
    std::lock_guard<std::mutex> lock(mutex);
    v = rng();
  }
  return TempName(bLinked, v);
}

// The linked name of a target (its name without the folder): FNV-1a of the name.
std::string LinkedTempName(const std::string& strName) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : strName) h = (h ^ c) * 0x100000001b3ull;
  return TempName(true, h ^ (h >> 48));
}

// Removes the temporary file strName of the folder dfd when it is a killed writer's:
// a live writer holds a lock on its file, a dead one's lock is gone. The name must
// still lead to the file that was locked, or it may be a new writer's by now.
bool RemoveIfLeftover(int dfd, const char* pszName, time_t now) {
  int fd = openat(dfd, pszName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st, named;
  const bool bLinked = pszName[kTempPrefixLen] == kLinkedMark;
  const bool bRemoved = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                        (bLinked || now - st.st_mtime >= kLeftoverAgeSeconds) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
                        fstatat(dfd, pszName, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_ino == st.st_ino &&
                        named.st_dev == st.st_dev && unlinkat(dfd, pszName, 0) == 0;
  ::close(fd);
  return bRemoved;
}

// Removes the temporary files of killed writers from the folder dfd, once per folder
// and job.
void RemoveLeftovers(int dfd, const std::string& strFolder) {
  {
    std::lock_guard<std::mutex> lock(g_sweptMutex);
    if (!g_swept.insert(strFolder).second) return;
  }
  const int fdList = openat(dfd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fdList < 0) return;
  DIR* dir = fdopendir(fdList);
  if (!dir) {
    ::close(fdList);
    return;
  }
  const time_t now = time(nullptr);
  while (dirent* e = readdir(dir)) {
    if (std::string_view(e->d_name).substr(0, kTempPrefixLen) == kTempPrefix) RemoveIfLeftover(dfd, e->d_name, now);
  }
  closedir(dir);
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

// Gives the unnamed file fd the name strName in the folder dfd; fails with EEXIST
// when it is taken.
bool LinkUnnamed(int fd, int dfd, const std::string& strName) {
  char proc[64];
  snprintf(proc, sizeof(proc), "/proc/self/fd/%d", fd);
  if (linkat(AT_FDCWD, proc, dfd, strName.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
  if (errno != ENOENT) return false;
  // No /proc: the empty-path form (needs the privilege to link by descriptor).
  return linkat(fd, "", dfd, strName.c_str(), AT_EMPTY_PATH) == 0;
}

}  // namespace

void StartWriteJob(WriteJobKind kind) {
  std::lock_guard<std::mutex> lock(g_sweptMutex);
  g_swept.clear();
  g_bListWithUnnamed = kind == WriteJobKind::kFolders;
}

std::string LinkedTempNameOf(const std::string& strTarget) { return LinkedTempName(NameOf(strTarget)); }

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
  if (!m_strTempName.empty()) unlinkat(m_dfd, m_strTempName.c_str(), 0);
  m_strTempName.clear();
  if (m_dfd >= 0) ::close(m_dfd);
  m_dfd = -1;
}

bool CSafeWriter::Begin(const std::string& strPath, unsigned nFlags, unsigned nNewMode) {
  Discard();
  m_nFlags = nFlags;
  m_nWritten = 0;
  m_nError = 0;
  m_bDirect = m_bHasOld = m_bAttributesRefused = m_bFolderFlushable = false;
  m_fdAttributes = -1;
  m_strTarget = strPath;
  if (strPath.empty() || strPath.back() == '/') return Fail(EISDIR);
  // The name itself is looked at first: only a link needs the file it leads to, and its
  // resolved path, found (the rest of the path leads to the same folder either way).
  struct stat st;
  bool bExists = lstat(strPath.c_str(), &st) == 0;
  if (bExists && S_ISLNK(st.st_mode)) {
    bExists = stat(strPath.c_str(), &st) == 0;
    if (bExists && S_ISREG(st.st_mode)) {
      if (char* pReal = realpath(strPath.c_str(), nullptr)) {
        m_strTarget = pReal;
        free(pReal);
      }
    }
  }
  if (bExists) {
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
    m_bHasOld = true;
    m_nOldMode = st.st_mode & 07777;
    m_nOldUid = st.st_uid;
    m_nOldGid = st.st_gid;
  }
  // The folder is found once; the temporary file, the rename and the folder's flush
  // all go through this descriptor. A folder we may write but not list is opened for
  // its path only, and cannot be flushed.
  const std::string strFolder = FolderOf(m_strTarget);
  m_strName = NameOf(m_strTarget);
  m_dfd = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  m_bFolderFlushable = m_dfd >= 0;
  if (m_dfd < 0 && errno == EACCES) m_dfd = ::open(strFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (m_dfd < 0) return Fail(errno);
  if (g_bUnnamed) {
    m_fd = openat(m_dfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, nNewMode);
    if (m_fd >= 0) {
      // Locked too: it has a name for a moment before it replaces the target.
      flock(m_fd, LOCK_EX);
      // Where the unnamed file works, no writer of ours makes a named temporary file,
      // so the only leftover there can be a linked one, which a one-file job reclaims
      // under its target's linked name at the commit. A named leftover needs a file
      // system without unnamed files, and a folder stays on its file system: one can
      // be found here only after a kernel change or from a writer told not to use
      // unnamed files, and a folder job, which lists each folder once, removes those.
      if (g_bListWithUnnamed) RemoveLeftovers(m_dfd, strFolder);
      return true;
    }
    // Only a file system without unnamed files falls through to a named one.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return Fail(errno);
  }
  RemoveLeftovers(m_dfd, strFolder);
  for (int nTry = 0; nTry < 100; ++nTry) {
    std::string strName = RandomTempName(false);
    m_fd = openat(m_dfd, strName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, nNewMode);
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

bool CSafeWriter::LinkHidden() {
  // The target's own linked name; a killed writer's file under it is replaced.
  const std::string strLinked = LinkedTempName(m_strName);
  if (LinkUnnamed(m_fd, m_dfd, strLinked)) {
    m_strTempName = strLinked;
    return true;
  }
  if (errno != EEXIST) return false;
  if (RemoveIfLeftover(m_dfd, strLinked.c_str(), 0)) {
    if (LinkUnnamed(m_fd, m_dfd, strLinked)) {
      m_strTempName = strLinked;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  // Another writer's, alive.
  for (int nTry = 0; nTry < 100; ++nTry) {
    std::string strName = RandomTempName(true);
    if (LinkUnnamed(m_fd, m_dfd, strName)) {
      m_strTempName = strName;
      return true;
    }
    if (errno != EEXIST) return false;
  }
  errno = EEXIST;
  return false;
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
  if ((m_nFlags & kSafeWriteSync) && !FlushToDisk(m_fd, m_strTarget)) return Fail(errno);
  if (!(m_nFlags & kSafeWriteNewOnly)) {
    ReplaceHook hook = g_replaceHook;
    if (hook && !hook(m_strTarget)) return Fail(EIO);
  }
  const char* pszName = m_strName.c_str();
  bool bOk;
  if (m_nFlags & kSafeWriteNewOnly) {
    if (m_strTempName.empty()) {
      bOk = LinkUnnamed(m_fd, m_dfd, m_strName);
    } else {
      bOk = renameat2(m_dfd, m_strTempName.c_str(), m_dfd, pszName, RENAME_NOREPLACE) == 0;
      if (bOk) m_strTempName.clear();
      // A file system without the no-replace rename: a hard link cannot replace either.
      if (!bOk && (errno == EINVAL || errno == ENOSYS)) bOk = linkat(m_dfd, m_strTempName.c_str(), m_dfd, pszName, 0) == 0;
    }
  } else if (m_strTempName.empty() && !m_bHasOld && LinkUnnamed(m_fd, m_dfd, m_strName)) {
    // A name that was free at the start: the unnamed file is linked in under it
    // directly, one folder change instead of two (a folder job makes thousands).
    bOk = true;
  } else {
    // The unnamed file gets a hidden name of its own, then replaces the target (also
    // one that appeared since the start).
    if (m_strTempName.empty() && !LinkHidden()) return Fail(errno);
    bOk = renameat(m_dfd, m_strTempName.c_str(), m_dfd, pszName) == 0;
    if (bOk) m_strTempName.clear();
  }
  if (!bOk) return Fail(errno);
  int r = ::close(m_fd);
  m_fd = -1;
  // The named file of a link commit.
  if (!m_strTempName.empty()) unlinkat(m_dfd, m_strTempName.c_str(), 0);
  m_strTempName.clear();
  if (r != 0) {
    m_nError = errno;
    Discard();
    return false;
  }
  // The new name is on the disk once the folder is; a folder flush that fails is a
  // failed write (the file has its new content, which a power cut may take back).
  if ((m_nFlags & kSafeWriteSync) && m_bFolderFlushable && !FlushFolder(m_dfd, FolderOf(m_strTarget))) {
    m_nError = errno;
    Discard();
    errno = m_nError;
    return false;
  }
  Discard();
  if (m_bAttributesRefused) ++g_nAttributesRefused;
  return true;
}

namespace {

// The quick way of kSafeWriteLikelyNew: true once the complete file has the new name
// strPath; false when it has not (nothing is left behind either way: the file had no
// name), and the caller writes it the ordinary way, which also says why it failed.
bool WriteUnnamedAsNew(const std::string& strPath, std::string_view data) {
  // The test seams see every write of the ordinary way.
  if (!g_bUnnamed || g_faultHook || g_replaceHook || g_attributeHook) return false;
  if (strPath.empty() || strPath.back() == '/') return false;
  const std::string strFolder = FolderOf(strPath);
  const int dfd = ::open(strFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) return false;
  if (g_bListWithUnnamed) RemoveLeftovers(dfd, strFolder);
  const int fd = openat(dfd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  bool bOk = fd >= 0;
  for (size_t nDone = 0; bOk && nDone < data.size();) {
    const ssize_t r = ::write(fd, data.data() + nDone, data.size() - nDone);
    if (r < 0 && errno == EINTR) continue;
    bOk = r > 0;
    if (bOk) nDone += static_cast<size_t>(r);
  }
  bOk = bOk && LinkUnnamed(fd, dfd, NameOf(strPath));
  // Linked: a close that fails now is a failed write, as in the ordinary way.
  if (fd >= 0 && ::close(fd) != 0) bOk = false;
  ::close(dfd);
  return bOk;
}

}  // namespace

bool SafeWriteFile(const std::string& strPath, std::string_view data, unsigned nFlags) {
  if ((nFlags & kSafeWriteLikelyNew) && !(nFlags & (kSafeWriteNewOnly | kSafeWriteSync)) &&
      WriteUnnamedAsNew(strPath, data))
    return true;
  CSafeWriter w;
  return w.Begin(strPath, nFlags & ~kSafeWriteLikelyNew) && w.Write(data) && w.Commit();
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
