// The main window's file commands as flows over the photo document with the user's
// questions and the messages around them: open, new, overwrite-save with the backup
// question, save as, delete Exif, add GPS and the commit of an edited value. Questions
// and messages go through platform/message_box.h, so tests answer them; the window
// only shows its file dialogs, and follows the document as its observer.
#pragma once

#include <string>

#include "document/photo_document.h"

extern const char* const kSaveQuestionText;
extern const char* const kDeleteExifQuestionText;
extern const char* const kProgramCaption;  // "Tagmira"
// The question before unsaved changes would go (closing, opening another file, new).
extern const char* const kUnsavedQuestionText;
extern const char* const kBadNumberText;     // "数値が異常です。"
extern const char* const kChangeFailedText;  // "項目を変更できませんでした。"
// Shown when an editor's date cannot be read (no editor opens then).
extern const char* const kBadDateText;
// The question after a save found the file changed on disk since it was read (the
// window shows the file's new data with the user's changes on it); it says how many of
// the changes the new data refused.
std::string MakeChangedOnDiskQuestion(size_t nNotApplied);

class CFileCommands {
 public:
  explicit CFileCommands(CPhotoDocument& doc) : m_doc(doc) {}

  // Opens the photo; a file that cannot be opened or shows nothing is said so.
  bool Open(const std::string& strPath);
  // Before anything replaces the shown photo: with unsaved changes asks whether to
  // save them. Yes runs OverwriteSave, No lets them go, Cancel keeps everything. True
  // when the caller may go on: after No, or Yes with the file saved.
  bool ConfirmReplace();
  // New: nothing is shown any more (only when something is).
  void New();
  // Overwrite-save: asks Yes (backup) / No / Cancel, makes the backup, saves. True when
  // the file was written. A file changed on disk since it was read is never written
  // over: its new data takes the changes, is shown, and is written only when the user
  // agrees (otherwise it stays shown, unsaved).
  bool OverwriteSave();
  // Save as, after the file dialog returned strChosen: another file gets the whole new
  // file and becomes the document's file; the open file itself is saved in place. With
  // bAskBeforeReplacing (the name was completed after the dialog, which could not ask)
  // another file that exists already is replaced only when the user agrees.
  bool SaveAs(const std::string& strChosen, bool bAskBeforeReplacing = false);
  // Delete Exif: asks, cuts the Exif segment out of the file; then nothing is shown.
  void DeleteExif();
  // Add GPS: the default GPS IFD; says whether it was added.
  bool AddGps();
  // Writes what the user left in the editor of entry nEntry of IFD nIfd; says why not
  // when it cannot. True when the value was stored.
  bool Edit(int nIfd, int nEntry, const EditorResult& in);

 private:
  bool SaveAgainAfter(const CDocResult& r);

  CPhotoDocument& m_doc;
};
