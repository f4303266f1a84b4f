/*
 * Checks a job's folder and turns its result into the Japanese lines shown to the user.
 */
#include "jobs/folder_job_result.h"

#include "platform/paths.h"
#include "platform/str_format.h"

FolderJobStatus CheckJobFolder(const std::string& strFolder) {
  // An empty path counts as missing without asking ClassifyPath.
  return !strFolder.empty() && ClassifyPath(strFolder) == PathKind::kFolder ? FolderJobStatus::kDone : FolderJobStatus::kFolderMissing;
}

std::string FolderMissingText(const std::string& strFolder) { return "フォルダがありません: " + strFolder; }

std::string FolderJobProblemText(const CFolderJobResult& result) {
  switch (result.status) {
    case FolderJobStatus::kFolderMissing: return FolderMissingText(result.strFolder);
    case FolderJobStatus::kFolderUnreadable: return "フォルダを読めません: " + result.strFolder;
    case FolderJobStatus::kCancelled: return "処理を中止しました。";
    case FolderJobStatus::kWriteFailed: return "ファイルを書き込めません: " + result.strOutput;
    case FolderJobStatus::kFailed: return result.strProblem;
    // Leaves the switch because a finished run may still have failed photos: nFailed 3 gives the
    // line below, 0 an empty string.
    case FolderJobStatus::kDone: break;
  }
  if (result.nFailed == 0) return std::string();
  return "処理できなかったファイルが " + std::to_string(result.nFailed) + " 個あります。";
}

std::vector<std::string> ProcessedResultLines(size_t nTotal, size_t nProcessed) {
  // The empty first string makes a blank line. The total comes first: 10 and 7 give "10 個中 7
  // 個処理しました。"
  return {"", "処理結果", StrFormat("%zu 個中 %zu 個処理しました。", nTotal, nProcessed)};
}
