#include "mainwnd/file_commands.h"

#include <cerrno>
#include <filesystem>

#include "platform/backup.h"
#include "platform/message_box.h"
#include "engine/exif.h"
#include "mainwnd/main_table.h"
#include "platform/file_io.h"
#include "platform/write_error.h"

const char* const kSaveQuestionText =
    "上書き保存します。\r\nバックアップを作成する場合は「はい」を\r\nバックアップを作成しない場合は「いいえ」のボタンを押してください。";
const char* const kDeleteExifQuestionText = "\r\nこの操作を実行すると上書き保存され、元に戻せませんが実行しますか？\t";
const char* const kProgramCaption = "Tagmira";
const char* const kUnsavedQuestionText = "ファイルが変更されています\r\n上書き保存しますか？\r\n";

namespace {
const char* const kBackupFailedText = "バックアップが作成出来ません。";
const char* const kSavedText = "上書き保存しました。";
const char* const kGpsAddedText = "GPS情報を追加しました。";
const char* const kGpsFailedText = "GPS情報を追加出来ませんでした。";
}  // namespace

bool CFileCommands::ConfirmReplace() {
  if (!IsCaptionModified(m_view.GetCaption())) return true;
  switch (AskQuestion(kUnsavedQuestionText, kMbYesNoCancel)) {
    case kIdNo: return true;
    case kIdYes: return OverwriteSave();
    default: return false;
  }
}

void CFileCommands::New() {
  if (m_view.GetRowCount() == 0) return;
  m_view.ClearView();
  if (!m_exif.IsEmpty()) m_exif.Clear();
  m_view.SetCaption(kProgramCaption);
}

bool CFileCommands::OverwriteSave() {
  if (m_view.GetRowCount() == 0 || m_exif.IsEmpty()) return false;
  int nAnswer = AskQuestion(kSaveQuestionText, kMbYesNoCancel);
  if (nAnswer != kIdYes && nAnswer != kIdNo) return false;
  if (nAnswer == kIdYes) {
    std::string strBackup;
    if (!MakeBackupCopy(m_exif.GetFilePath(), strBackup)) {
      const int nError = errno;
      std::string strReason = DescribeWriteError(m_exif.GetFilePath() + ".bak", nError);
      ShowError(strReason.empty() ? std::string(kBackupFailedText) : kBackupFailedText + ("\r\n\r\n" + strReason));
      return false;
    }
  }
  if (!m_exif.SaveFile()) {
    ShowError(MakeWriteErrorText(m_exif.GetFilePath(), errno));
    return false;
  }
  ShowDone(kSavedText);
  m_view.SetCaption(kProgramCaption);
  return true;
}

bool CFileCommands::SaveAs(const std::string& strChosen, bool bAskBeforeReplacing) {
  if (m_exif.IsEmpty() || strChosen.empty()) return false;
  // The same file under another spelling is saved in place: writing it as a separate
  // target would read and replace one file at the same time.
  const bool bSameFile = IsSameFile(strChosen, m_exif.GetFilePath());
  std::error_code ec;
  if (bAskBeforeReplacing && !bSameFile && std::filesystem::exists(strChosen, ec) &&
      AskQuestion(MakeReplaceQuestion(strChosen), kMbYesNo) != kIdYes)
    return false;
  bool bOk = bSameFile ? m_exif.SaveFile() : m_exif.SaveFile(strChosen);
  if (!bOk) ShowError(MakeWriteErrorText(strChosen, errno));
  return bOk;
}

void CFileCommands::DeleteExif() {
  if (m_exif.IsEmpty()) return;
  if (AskQuestion(kDeleteExifQuestionText, kMbYesNo) != kIdYes) return;
  // A file that could not be rewritten keeps its Exif data, and the window keeps
  // showing it: clearing the list would tell the user the data is gone.
  if (!m_exif.DeleteExif()) {
    ShowError(MakeWriteErrorText(m_exif.GetFilePath(), errno));
    return;
  }
  New();
}

bool CFileCommands::AddGps() {
  // A TIFF file cannot be saved, so GPS data added to it could never reach the file.
  if (m_exif.IsEmpty() || m_exif.IsTiff() || !m_exif.AddGpsIfd()) {
    ShowError(kGpsFailedText);
    return false;
  }
  m_view.FillTagList();
  m_view.ScrollToLastRow();
  ShowDone(kGpsAddedText);
  m_view.SetCaption(MarkCaptionModified(m_view.GetCaption()));
  return true;
}
