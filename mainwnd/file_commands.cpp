/*
 * Wraps the document's operations in the questions before them and the messages after them; where
 * the caller has to know the outcome, it comes back as a bool. The document does the work and
 * reports a status, and the only state here is a reference to it. Both save flows loop: a save
 * that finds the file changed on disk leads to a question and another try, until the file is
 * written, the user declines or the save fails. ConfirmReplace reaches the overwrite flow through
 * a callback.
 */
#include "mainwnd/file_commands.h"

#include <filesystem>

#include "platform/message_box.h"
#include "platform/write_error.h"

const char* const kSaveQuestionText =
    "上書き保存します。\r\nバックアップを作成する場合は「はい」を\r\nバックアップを作成しない場合は「いいえ」のボタンを押してください。";
const char* const kDeleteExifQuestionText = "\r\nこの操作を実行すると上書き保存され、元に戻せませんが実行しますか？\t";
const char* const kProgramCaption = "Tagmira";
const char* const kUnsavedQuestionText = "ファイルが変更されています\r\n上書き保存しますか？\r\n";
const char* const kBadNumberText = "数値が異常です。";
const char* const kChangeFailedText = "項目を変更できませんでした。";
const char* const kBadDateText = "引数が正しくありません。";

namespace {
const char* const kBackupFailedText = "バックアップが作成出来ません。";
const char* const kSavedText = "上書き保存しました。";
const char* const kGpsAddedText = "GPS情報を追加しました。";
const char* const kGpsFailedText = "GPS情報を追加出来ませんでした。";
const char* const kChangedUnreadableText =
    "ファイルが読み込んだ後に変更され、Exif情報を読み込めなくなりました。\r\n保存しませんでした。";
}  // namespace

std::string MakeChangedOnDiskQuestion(size_t nNotApplied) {
  std::string s =
      "ファイルが読み込んだ後に変更されています。\r\n"
      "ファイルの新しい内容に今回の変更を反映して表示しました。\r\n"
      "この内容で保存しますか？";
  // The count is added only when a change was refused; 0 leaves the question at its three lines.
  if (nNotApplied > 0) s += "\r\n\r\n反映できなかった変更が " + std::to_string(nNotApplied) + " 件あります。";
  return s;
}

// A save that found the file changed on disk wrote nothing; the document shows the new
// data with the changes on it. True when the user wants that written (the save is run
// again, which checks again).
bool CFileCommands::SaveAgainAfter(const CDocResult& r) {
  // There is no new content to offer in this case, so the user gets an error instead of a question
  // and the save ends.
  if (r.status == DocStatus::kChangedUnreadable) {
    ShowError(kChangedUnreadableText);
    return false;
  }
  return r.status == DocStatus::kChangedOnDisk && AskQuestion(MakeChangedOnDiskQuestion(r.nNotApplied), kMbYesNo) == kIdYes;
}

bool CFileCommands::Open(const std::string& strPath) {
  switch (m_doc.Open(strPath).status) {
    case DocStatus::kOk: return true;
    case DocStatus::kCannotOpen: ShowError("ファイルが開けません。\r\n\r\n" + strPath); return false;
    case DocStatus::kNotJpegOrTiff: ShowError("JPEG/TIFFファイルではありません。"); return false;
    default: ShowError("Exif情報がありません。"); return false;
  }
}

bool CFileCommands::ConfirmReplace() {
  return m_doc.MayReplace(
      [] {
        switch (AskQuestion(kUnsavedQuestionText, kMbYesNoCancel)) {
          case kIdYes: return DocAnswer::kYes;
          case kIdNo: return DocAnswer::kNo;
          // Any answer but Yes and No counts as Cancel, so a dismissed box does not let changes
          // go.
          default: return DocAnswer::kCancel;
        }
      },
      [this] { return OverwriteSave(); });
}

void CFileCommands::New() {
  // No question is asked here; ConfirmReplace is the one that asks about unsaved changes.
  if (m_doc.Rows().empty()) return;
  m_doc.Close();
}

bool CFileCommands::OverwriteSave() {
  if (!m_doc.IsOpen()) return false;
  const int nAnswer = AskQuestion(kSaveQuestionText, kMbYesNoCancel);
  // No still saves, only without a backup; any other answer ends the command with nothing written.
  if (nAnswer != kIdYes && nAnswer != kIdNo) return false;
  CDocResult r = m_doc.Save(nAnswer == kIdYes);
  // The file may change again while the question is open, so the result of each retry is tested
  // afresh. The backup answer is kept and not asked for again.
  while (r.status == DocStatus::kChangedOnDisk || r.status == DocStatus::kChangedUnreadable) {
    if (!SaveAgainAfter(r)) return false;
    r = m_doc.Save(nAnswer == kIdYes);
  }
  if (r.status == DocStatus::kBackupFailed) {
    // The error belongs to the backup, so the reason is described for that path: a.jpg gives
    // a.jpg.bak.
    std::string strReason = DescribeWriteError(m_doc.GetPath() + ".bak", r.nError);
    ShowError(strReason.empty() ? std::string(kBackupFailedText) : kBackupFailedText + ("\r\n\r\n" + strReason));
    return false;
  }
  // Comes after the backup case, which would otherwise be reported as a failure to write the photo
  // itself.
  if (!r.Ok()) {
    ShowError(MakeWriteErrorText(m_doc.GetPath(), r.nError));
    return false;
  }
  // Refused attributes do not make the save a failure: the note is joined to the success message
  // and the result is true.
  ShowDone(r.bAttributesRefused ? kSavedText + ("\r\n\r\n" + std::string(kAttributesRefusedText)) : kSavedText);
  return true;
}

bool CFileCommands::SaveAs(const std::string& strChosen, bool bAskBeforeReplacing) {
  if (!m_doc.IsOpen() || strChosen.empty()) return false;
  std::error_code ec;
  // The tests run from left to right, so naming the open file itself asks nothing, and neither
  // does a new name. With ec, exists() returns false on an error instead of throwing.
  if (bAskBeforeReplacing && !IsSameFile(strChosen, m_doc.GetPath()) && std::filesystem::exists(strChosen, ec) &&
      AskQuestion(MakeReplaceQuestion(strChosen), kMbYesNo) != kIdYes)
    return false;
  CDocResult r = m_doc.SaveAs(strChosen);
  while (r.status == DocStatus::kChangedOnDisk || r.status == DocStatus::kChangedUnreadable) {
    if (!SaveAgainAfter(r)) return false;
    r = m_doc.SaveAs(strChosen);
  }
  if (!r.Ok()) ShowError(MakeWriteErrorText(strChosen, r.nError));
  // Tested apart from Ok(), because a written file can still have had its attributes refused; the
  // user is told and the result stays true.
  if (r.bAttributesRefused) ShowError(kAttributesRefusedText);
  return r.Ok();
}

void CFileCommands::DeleteExif() {
  if (!m_doc.IsOpen()) return;
  if (AskQuestion(kDeleteExifQuestionText, kMbYesNo) != kIdYes) return;
  // A file that could not be rewritten keeps its Exif data, and the window keeps
  // showing it.
  const CDocResult r = m_doc.DeleteExif();
  if (!r.Ok()) ShowError(MakeWriteErrorText(m_doc.GetPath(), r.nError));
}

bool CFileCommands::AddGps() {
  if (!m_doc.AddGps().Ok()) {
    ShowError(kGpsFailedText);
    return false;
  }
  ShowDone(kGpsAddedText);
  return true;
}

// Only a bad number has a text of its own; every other failure gets the general one, and the
// caller sees false either way.
bool CFileCommands::Edit(int nIfd, int nEntry, const EditorResult& in) {
  switch (m_doc.Edit(nIfd, nEntry, in).status) {
    case DocStatus::kOk: return true;
    case DocStatus::kBadNumber: ShowError(kBadNumberText); return false;
    default: ShowError(kChangeFailedText); return false;
  }
}
