// Writing a file so that a failure part-way (disk full, no permission, a killed
// process) leaves the earlier file exactly as it was and no temporary file behind.
//
// The content goes to a temporary file in the target's folder: an unnamed one
// (O_TMPFILE) where the file system has them, so a killed process leaves nothing,
// otherwise a hidden ".tagmira-…" file that the writer keeps locked while it lives.
// Unlocked leftovers of a killed writer are removed by the first write of the next job
// into that folder; a job that writes one file lists the folder only where the unnamed
// file is not available, and otherwise reclaims just its own file's hidden name. Only
// a complete file gets the target's name: renamed over it, or for a new-only name
// (backups) linked in without replacing anything. A replaced file's
// mode, owner, group and extended attributes (the POSIX ACL among them) pass to the
// new one.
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
  // SafeWriteFile without kSafeWriteSync only: the target is most likely new (a folder
  // job's report). The content goes to an unnamed file that is linked in under the
  // name, without looking the name up first; only when the name is taken (or the quick
  // way is not available) is the file written the ordinary way. Writers filling one
  // folder then take its lock once per file, not twice.
  kSafeWriteLikelyNew = 4u,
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
  // as an in-place write would require; its permissions, its extended attributes, and
  // its owner and group where we may set them, pass to the new file. An existing
  // character device (such as /dev/null) is written directly; any other target that
  // is no regular file (a named pipe, a socket, a disk) is refused with ENXIO. A new
  // file gets nNewMode less the umask. False with errno.
  bool Begin(const std::string& strPath, unsigned nFlags = kSafeWriteSync, unsigned nNewMode = 0666);
  // The extended attributes of the open file fd (not those of a replaced target) go
  // to the new file at the commit: a copy keeps its original's. fd must stay open
  // until then.
  void KeepAttributesOf(int fd) { m_fdAttributes = fd; }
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
  bool LinkHidden();
  int m_fd = -1;
  int m_dfd = -1;             // the target's folder
  bool m_bFolderFlushable = false;
  unsigned m_nFlags = 0;
  bool m_bDirect = false;     // writing straight into a non-regular target
  bool m_bHasOld = false;     // an existing regular target is being replaced
  bool m_bAttributesRefused = false;
  int m_fdAttributes = -1;    // where the attributes come from; -1: the replaced target
  unsigned m_nOldMode = 0, m_nOldUid = 0, m_nOldGid = 0;
  uint64_t m_nWritten = 0;
  int m_nError = 0;
  std::string m_strTarget;    // after following links
  std::string m_strName;      // its name in the folder
  std::string m_strTempName;  // the named temporary file, "" while unnamed
};

// The whole content in one call; false (errno set) when it could not be written.
bool SafeWriteFile(const std::string& strPath, std::string_view data, unsigned nFlags = kSafeWriteSync);

// Replaces an existing regular file (false when there is none): SafeWriteFile with
// kSafeWriteSync, for callers that must not create a file.
bool ReplaceFileContent(const std::string& strPath, std::string_view data);

// Starts a job that writes files (a report run, a summary, a batch run): its first
// write into each folder removes the leftovers of killed writers there, once per
// folder and job, not once per file. A one-file job (the command line's tag write,
// which a script may run for each photo of a large folder, and the window's save)
// lists a folder only where the unnamed temporary file is not available, so that its
// time does not grow with the folder; a leftover under its own file's hidden name it
// still replaces.
enum class WriteJobKind { kFolders, kOneFile };
void StartWriteJob(WriteJobKind kind = WriteJobKind::kFolders);

// The hidden name (in its folder) under which a replace of the file strTarget links
// its new content for the moment before the rename, while no other writer holds it.
std::string LinkedTempNameOf(const std::string& strTarget);

// How many files were written without some of the extended attributes they should
// have kept (their file system refused them) since the last call; resets the count,
// so that a job can say so once.
int TakeRefusedAttributeCount();

// Test seams. A fault hook is asked before every write (of at most 64 bytes while it
// is set) with the target and the bytes written so far; false fails that write as a
// full disk would (ENOSPC). A
// replace hook is asked after the content is complete, before it gets the name;
// false fails the commit as a crash there would.
using SafeWriteFaultHook = bool (*)(const std::string& strTarget, uint64_t nWritten);
void SetSafeWriteFaultHook(SafeWriteFaultHook hook);
using ReplaceHook = bool (*)(const std::string& strTarget);
void SetReplaceFileHook(ReplaceHook hook);
// An attribute hook is asked before each extended attribute is given to a new file;
// false refuses it as a file system without such attributes would.
using AttributeHook = bool (*)(const char* pszName);
void SetAttributeHook(AttributeHook hook);
// Off: behave as on a file system without unnamed temporary files.
void SetUnnamedTempFiles(bool bOn);
