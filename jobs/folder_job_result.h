// How a folder job ended, and the words every job (window or command line) uses for
// it: the same failure gives the same line everywhere.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

enum class FolderJobStatus {
  kDone,             // every photo handed out was finished (some may have failed)
  kCancelled,        // the cancel request ended the run early
  kFolderMissing,    // the folder is not there, or is no folder
  kFolderUnreadable, // the folder is there but cannot be read
  kWriteFailed,      // the job's own output (strOutput) could not be written
  kFailed,           // another failure of the job's own, which strProblem words
};

struct CFolderJobResult {
  FolderJobStatus status = FolderJobStatus::kDone;
  std::string strFolder;
  std::string strOutput;   // with kWriteFailed: the file that could not be written
  std::string strProblem;  // with kFailed: the line that says what failed
  size_t nTotal = 0;       // photos counted (0 without a counting pass or list)
  size_t nDone = 0;        // photos finished
  size_t nFailed = 0;      // photos whose work failed

  bool Succeeded() const { return status == FolderJobStatus::kDone && nFailed == 0; }
  // False when the run never got into its folder (missing, or unreadable).
  bool ReadFolder() const {
    return status != FolderJobStatus::kFolderMissing && status != FolderJobStatus::kFolderUnreadable;
  }
  // The command line's exit status: 0 when the job did all its work.
  int ExitStatus() const { return Succeeded() ? 0 : 1; }
};

// kDone for an existing folder, otherwise kFolderMissing (checked before a run).
FolderJobStatus CheckJobFolder(const std::string& strFolder);

// The one line for a run that did not succeed ("" when it did):
//   "フォルダがありません: /pics"          missing, or not a folder
//   "フォルダを読めません: /pics"      there, but unreadable
//   "処理を中止しました。"                  cancelled
//   "ファイルを書き込めません: /out.csv"    the output could not be written
//   strProblem                             the job's own failure
//   "処理できなかったファイルが 3 個あります。"  photos that failed
std::string FolderJobProblemText(const CFolderJobResult& result);
// The closing lines a writing run adds to its log: "", "処理結果",
// "%d 個中 %d 個処理しました。" with the photos counted and those it changed.
std::vector<std::string> ProcessedResultLines(size_t nTotal, size_t nProcessed);
// The line of a folder that is not there (what FolderJobProblemText says for it).
std::string FolderMissingText(const std::string& strFolder);
