// Files: an owned descriptor with positioned reads, whole-file reads, file status,
// and the safe rewrite (temporary file in the same folder, flushed, renamed over).
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// An open file. Closed by the destructor.
class CMyFile {
 public:
  enum { modeRead = 0, modeReadWrite = 1 };
  CMyFile() = default;
  ~CMyFile();
  CMyFile(const CMyFile&) = delete;
  CMyFile& operator=(const CMyFile&) = delete;

  bool Open(const std::string& strPath, int nMode);
  void Close();
  bool IsOpen() const { return m_fd >= 0; }
  int GetHandle() const { return m_fd; }
  const std::string& GetFilePath() const { return m_strPath; }
  // Length in bytes; 0 when unknown.
  uint64_t GetLength() const;
  // Reads up to n bytes at the offset; returns the number read (short at the end).
  size_t ReadAt(uint64_t nOffset, void* pBuf, size_t n) const;

 private:
  int m_fd = -1;
  std::string m_strPath;
};

struct CFileStatus {
  uint64_t m_size = 0;
  time_t m_ctime = 0;  // creation (birth) time where the file system keeps one, else status change
  time_t m_mtime = 0;
  time_t m_atime = 0;
  bool m_bDirectory = false;
  unsigned m_nMode = 0;  // permission bits
};

bool GetFileStatus(const std::string& strPath, CFileStatus& status);
bool GetFileStatus(int fd, CFileStatus& status);

// Reads a whole file (at most nMaxBytes). False when it cannot be opened or read.
bool ReadWholeFile(const std::string& strPath, std::string& out, uint64_t nMaxBytes = UINT64_MAX);

// Creates or truncates the file and writes the bytes. False on any failure.
bool WriteWholeFile(const std::string& strPath, std::string_view data);

// Replaces the content of an existing file so that a failure part-way leaves the
// original intact: the data goes to a temporary file in the same folder, is flushed,
// gets the original's permissions and is renamed over the original. A symbolic link
// is followed: the file it names is replaced and the link stays.
bool ReplaceFileContent(const std::string& strPath, std::string_view data);

// Test seam: when set, ReplaceFileContent calls it after writing the temporary file and
// before the rename; returning false makes the replace fail as a crash would.
using ReplaceHook = bool (*)(const std::string& strTempPath);
void SetReplaceFileHook(ReplaceHook hook);

// Copies a file to a new name that must not exist yet (exclusive create). On failure
// errno tells why (EEXIST when the target exists); a partial target is removed.
bool CopyFileExclusive(const std::string& strFrom, const std::string& strTo);

// True when both names lead to the same existing file (same device and inode), or are
// the same text.
bool IsSameFile(const std::string& a, const std::string& b);

// Creates a folder and every missing parent. True when it exists afterwards.
bool CreateFolderTree(const std::string& strPath);

// The folder of the running executable, with a trailing "/".
std::string GetExecutableFolder();
