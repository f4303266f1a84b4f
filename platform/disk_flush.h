// Flushing written files and their folders to the disk, and holding the folder flushes
// back while a job renames many files.
//
// A file is flushed before it gets its name, and the folder after the rename, so that
// the new name also survives a power cut. A job that rewrites thousands of photos opens
// a CFolderFlushes for its run: each photo's file is still flushed before its rename,
// but the folders of the renames are flushed once per batch of renames (every
// kFolderFlushBatch renames, or at the first rename kFolderFlushSeconds after the
// oldest waiting one) and always when the scope closes, rather than once per photo. A
// killed process loses nothing either way (the kernel has its renames); a power cut may
// take back only renames whose folder was not flushed yet, and a photo is then its old
// content, complete, never a part of either.
#pragma once

#include <string>

constexpr int kFolderFlushBatch = 256;
constexpr double kFolderFlushSeconds = 0.5;

// Flushes the open file or folder fd to the disk; false with errno. strPath is what the
// test hook is told.
bool FlushToDisk(int fd, const std::string& strPath);

// The folder fd (open for reading) has a new name in it: it is flushed now, or, while a
// CFolderFlushes is open, recorded for the next batch. False with errno when a flush
// made now failed. A folder whose file system cannot flush folders counts as flushed.
bool FlushFolder(int fd, const std::string& strFolder);

// Holds the folder flushes of the whole process back while it lives (the job's pool
// threads commit through it). Scopes may nest; each Close flushes what is waiting.
class CFolderFlushes {
 public:
  CFolderFlushes();
  ~CFolderFlushes();
  CFolderFlushes(const CFolderFlushes&) = delete;
  CFolderFlushes& operator=(const CFolderFlushes&) = delete;

  // Flushes the folders still waiting and ends this scope. False when a folder flush
  // failed since the scope opened (in a batch or now): the renames into that folder may
  // not be on the disk, which the job reports as a failed write.
  bool Close();
  // After a failed Close: the first folder that could not be flushed, and why.
  const std::string& GetFailedFolder() const { return m_strFailed; }
  int GetError() const { return m_nError; }
  // The line a job adds to its log then.
  std::string FailureText() const;

 private:
  bool m_bOpen = true;
  int m_nError = 0;
  std::string m_strFailed;
};

// Test seam: asked before every flush of a file or folder with its path (a folder's
// ends with "/"); false fails that flush with EIO, as a failing disk would.
using FlushHook = bool (*)(const std::string& strPath);
void SetFlushHook(FlushHook hook);
