/*
 * Runs the summary job from folder to written CSV: it collects the photos, checks the output path
 * against them, makes the text and writes it. The status of each later step may replace that of an
 * earlier one, so their order matters.
 */
#include "summary/summary_run.h"

#include "jobs/photo_kind.h"
#include "platform/abort.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/safe_write.h"

CFolderJobResult WriteSummaryFile(const CSummaryColumns& columns, const std::string& strFolder, bool bSubFolders,
                                  const std::string& strOutput, size_t nThreads, CFolderJobView& view) {
  CFolderJobResult result;
  result.strFolder = strFolder;
  std::vector<std::string> files;
  const FolderJobStatus listed = CollectPhotos(strFolder, bSubFolders, files);
  if (listed == FolderJobStatus::kFolderMissing || listed == FolderJobStatus::kFolderUnreadable) {
    SetAbort(false);
    result.status = listed;
    return result;
  }
  // The lines of the photos found are still made; a second cancel stops that too.
  SetAbort(false);
  if (IsPhotoName(strOutput) && ClassifyPath(strOutput) == PathKind::kFile) {
    for (const std::string& strPhoto : files) {
      if (!IsSameFile(strPhoto, strOutput)) continue;
      result.status = FolderJobStatus::kFailed;
      result.strProblem = "出力ファイルが対象の写真です: " + strOutput;
      return result;
    }
  }
  // Overwrites the whole result, which is why the folder is set again below.
  const std::string strCsv = MakeSummaryCsv(columns, files, view, nThreads, &result);
  StartWriteJob();
  result.strFolder = strFolder;
  // The run may have finished its shortened list, yet the job as a whole was cancelled.
  if (listed == FolderJobStatus::kCancelled) result.status = FolderJobStatus::kCancelled;
  // Checked last, so a failed write outranks a cancel.
  if (!SafeWriteFile(strOutput, strCsv)) {
    result.status = FolderJobStatus::kWriteFailed;
    result.strOutput = strOutput;
  }
  return result;
}
