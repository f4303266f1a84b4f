// Files: an owned descriptor with positioned reads, the lock of a rewrite, whole-file
// reads, file status and copies. Safe rewrites are in platform/safe_write.h.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

struct CFileStatus {
  uint64_t m_size = 0;
  time_t m_ctime = 0;  // creation (birth) time where the file system keeps one, else status change
  time_t m_mtime = 0;
  time_t m_atime = 0;
  bool m_bDirectory = false;
  bool m_bRegular = false;  // a regular file (no folder, named pipe, socket or device)
  unsigned m_nMode = 0;     // permission bits
  // Which file it is and which version of it: a file replaced or rewritten since has
  // another inode, size or modification time (in nanoseconds).
  uint64_t m_nDevice = 0;
  uint64_t m_nInode = 0;
  int64_t m_nMtimeNs = 0;
};

// An open file. Closed by the destructor.
class CMyFile {
 public:
  enum { modeRead = 0, modeReadWrite = 1 };
  CMyFile() = default;
  ~CMyFile();
  CMyFile(const CMyFile&) = delete;
  CMyFile& operator=(const CMyFile&) = delete;

  // Opens a regular file. Anything else is refused without waiting for it (a named
  // pipe would block the open until a writer came): errno EISDIR for a folder, ENXIO
  // for a named pipe, socket or device.
  bool Open(const std::string& strPath, int nMode);
  // Opens a file that is about to be rewritten: for reading and writing (a file we may
  // not write is refused with EACCES), holding an exclusive lock until Close, so that
  // no second writer reads it before our new content has replaced it. Another writer's
  // lock is waited for up to nWaitMs, then the open fails with EWOULDBLOCK. When the
  // name no longer leads to the file we locked (that writer renamed its new file over
  // it), the new file is opened and locked instead.
  static constexpr int kRewriteLockWaitMs = 5000;
  bool OpenForRewrite(const std::string& strPath, int nWaitMs = kRewriteLockWaitMs);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  int GetHandle() const { return m_fd; }
  const std::string& GetFilePath() const { return m_strPath; }
  // Length in bytes when it was opened; 0 when not open.
  uint64_t GetLength() const;
  // The file's status when it was opened.
  const CFileStatus& GetStatus() const { return m_status; }
  // Reads up to n bytes at the offset; returns the number read (short at the end).
  size_t ReadAt(uint64_t nOffset, void* pBuf, size_t n) const;

 private:
  int m_fd = -1;
  std::string m_strPath;
  CFileStatus m_status;
};

bool GetFileStatus(const std::string& strPath, CFileStatus& status);
bool GetFileStatus(int fd, CFileStatus& status);

// Reads a whole file (at most nMaxBytes). False when it cannot be opened or read.
bool ReadWholeFile(const std::string& strPath, std::string& out, uint64_t nMaxBytes = UINT64_MAX);


// Copies a file to a new name that must not exist yet, with its extended attributes.
// The copy is written under a temporary name, flushed and only then linked in under
// the new name without replacing anything, so the name never holds a part of the file.
// On failure errno tells why (EEXIST when the target exists).
bool CopyFileExclusive(const std::string& strFrom, const std::string& strTo);

// True when both names lead to the same existing file (same device and inode), or are
// the same text.
bool IsSameFile(const std::string& a, const std::string& b);

// Creates a folder and every missing parent. True when it exists afterwards.
bool CreateFolderTree(const std::string& strPath);

// The folder of the running executable, with a trailing "/".
std::string GetExecutableFolder();
