// Writing a file so that a failure part-way (disk full, no permission, a killed
// process) leaves the earlier file exactly as it was and no temporary file behind.
//
// The content goes to a temporary file in the target's folder: an unnamed one
// (O_TMPFILE) where the file system has them, so a killed process leaves nothing,
// otherwise a hidden ".tagmira-…" file that the writer keeps locked while it lives;
// unlocked leftovers of a killed writer are removed by the next write into that
// folder. Only a complete file gets the target's name: renamed over it, or for a
// new-only name (backups) linked in without replacing anything.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum SafeWriteFlags : unsigned {
  // Flush the data (and afterwards the folder) to the disk, so that the new file
  // also survives a power cut. Photos, backups and settings use it; reports, which
  // a folder job writes by the thousand, do not.
  kSafeWriteSync = 1u,
  // The target must not exist: the commit fails with EEXIST instead of replacing.
  kSafeWriteNewOnly = 2u,
};

// One file being written. Destroying it without a successful Commit discards it.
class CSafeWriter {
 public:
  CSafeWriter() = default;
  ~CSafeWriter();
  CSafeWriter(const CSafeWriter&) = delete;
  CSafeWriter& operator=(const CSafeWriter&) = delete;

  // Starts the temporary file for strPath. A symbolic link is followed (the file it
  // names is replaced and the link stays). An existing file must be writable by us,
  // as an in-place write would require; its permissions, and its owner and group
  // where we may set them, pass to the new file. An existing target that is no
  // regular file (a device such as /dev/null) is written directly. A new file gets
  // nNewMode less the umask. False with errno.
  bool Begin(const std::string& strPath, unsigned nFlags = kSafeWriteSync, unsigned nNewMode = 0666);
  bool Write(const void* p, size_t n);
  bool Write(std::string_view s) { return Write(s.data(), s.size()); }
  // Appends n bytes of the file fd from nOffset (false when fewer are there).
  bool CopyFrom(int fd, uint64_t nOffset, uint64_t n);
  // Gives the complete file the target's name. False with errno (the target as it was).
  bool Commit();
  // The errno of the first failure, 0 when none.
  int GetError() const { return m_nError; }

 private:
  bool Fail(int nError);
  void Discard();
  int m_fd = -1;
  unsigned m_nFlags = 0;
  bool m_bDirect = false;     // writing straight into a non-regular target
  bool m_bHasOld = false;     // an existing regular target is being replaced
  unsigned m_nOldMode = 0, m_nOldUid = 0, m_nOldGid = 0;
  uint64_t m_nWritten = 0;
  int m_nError = 0;
  std::string m_strTarget;    // after following links
  std::string m_strTempName;  // the named temporary file, "" while unnamed
};

// The whole content in one call; false (errno set) when it could not be written.
bool SafeWriteFile(const std::string& strPath, std::string_view data, unsigned nFlags = kSafeWriteSync);

// Replaces an existing regular file (false when there is none): SafeWriteFile with
// kSafeWriteSync, for callers that must not create a file.
bool ReplaceFileContent(const std::string& strPath, std::string_view data);

// Test seams. A fault hook is asked before every write (of at most 64 bytes while it
// is set) with the target and the bytes written so far; false fails that write as a
// full disk would (ENOSPC). A
// replace hook is asked after the content is complete, before it gets the name;
// false fails the commit as a crash there would.
using SafeWriteFaultHook = bool (*)(const std::string& strTarget, uint64_t nWritten);
void SetSafeWriteFaultHook(SafeWriteFaultHook hook);
using ReplaceHook = bool (*)(const std::string& strTarget);
void SetReplaceFileHook(ReplaceHook hook);
// Off: behave as on a file system without unnamed temporary files.
void SetUnnamedTempFiles(bool bOn);
