#include "reports/file_out_create.h"

#include "platform/desktop_open.h"
#include "platform/message_box.h"
#include "platform/safe_write.h"
#include "reports/file_out_form.h"

namespace {

void CreateForFolder(CFileOut& out, CCreateUi& ui) {
  const std::string strOutFolder = ui.ChooseOutputFolder(out.m_strFolderPath);
  if (strOutFolder.empty()) return;
  ui.ShowBusy();
  const CFolderJobResult result = out.OutputFolder(out.m_strFolderPath, strOutFolder);
  ui.HideBusy();
  // A folder that could not be read is said as every folder job says it.
  if (result.status == FolderJobStatus::kFolderMissing || result.status == FolderJobStatus::kFolderUnreadable) {
    ShowError(FolderJobProblemText(result));
    return;
  }
  // Asked also when nothing was written or the run was cancelled.
  if (AskQuestion(FolderDoneText(out.m_nWriteFailures), kMbYesNo) != kIdYes) return;
  if (!OpenWithDesktop(strOutFolder)) ShowError("フォルダを開けません。");
}

void CreateForImage(CFileOut& out, CCreateUi& ui) {
  const std::string strPath = ui.ChooseSaveFile(GetOutputKind(out.m_nOutputType));
  if (strPath.empty()) return;
  // An unreadable template or a file that cannot be written has said so already.
  if (out.WriteReport(strPath) != CFileOut::kWritten) return;
  if (AskQuestion("ファイルを作成しました。\r\n\r\n今すぐ表示しますか？", kMbYesNo) != kIdYes) return;
  if (!OpenWithDesktop(strPath)) ShowError("ファイルを開けません。");
}

}  // namespace

void RunCreate(CFileOut& out, CCreateUi& ui, const CShownImage& shown) {
  if (!out.CheckSourceName()) return;
  StartWriteJob();
  switch (out.m_nSource) {
    case kSourceFolder:
      CreateForFolder(out, ui);
      return;
    case kSourceLoaded:
      if (!shown.pTable || shown.pTable->GetRowCount() == 0) return;
      out.CopyTable(*shown.pTable, shown.strPath);
      break;
    default:
      if (!out.LoadChosenFile()) return;
      break;
  }
  CreateForImage(out, ui);
}
