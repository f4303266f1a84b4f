// The main window's file commands as flows over the engine and a small view of the
// window: new, overwrite-save with the backup question, save as, delete Exif and add
// GPS. Questions and messages go through app/message_box.h, so tests answer them; the
// window only shows its file dialog and implements the view.
#pragma once

#include <string>

class CMyExif;

// What the commands need of the main window.
class CMainWindowView {
 public:
  virtual ~CMainWindowView() = default;
  virtual int GetRowCount() = 0;
  virtual std::string GetCaption() = 0;
  virtual void SetCaption(const std::string& strCaption) = 0;
  // Rebuilds the rows from the engine, keeping the picture.
  virtual void FillTagList() = 0;
  // Scrolls the tag list so that its last row is visible.
  virtual void ScrollToLastRow() = 0;
  // The window's part of the new command: no rows, no picture, empty information block
  // and attribute texts.
  virtual void ClearView() = 0;
};

extern const char* const kSaveQuestionText;
extern const char* const kDeleteExifQuestionText;
extern const char* const kProgramCaption;  // "Tagmira"
// The question before unsaved changes would go (closing, opening another file, new).
extern const char* const kUnsavedQuestionText;

class CFileCommands {
 public:
  CFileCommands(CMyExif& exif, CMainWindowView& view) : m_exif(exif), m_view(view) {}

  // Before anything replaces the shown file: with unsaved changes (a "*" in the caption)
  // asks whether to save them. Yes runs OverwriteSave, No lets them go, Cancel keeps
  // everything. True when the caller may go on: after No, or Yes with the file saved.
  bool ConfirmReplace();
  // New: clears the list, the picture and the engine (only when the list has rows); the
  // window then shows nothing, so nothing is unsaved.
  void New();
  // Overwrite-save: asks Yes (backup) / No / Cancel, makes the backup, saves. True when
  // the file was written.
  bool OverwriteSave();
  // Save as, after the file dialog returned strChosen: another file gets the whole new
  // file and becomes the engine's file; the open file itself is saved in place. With
  // bAskBeforeReplacing (the name was completed after the dialog, which could not ask)
  // another file that exists already is replaced only when the user agrees.
  bool SaveAs(const std::string& strChosen, bool bAskBeforeReplacing = false);
  // Delete Exif: asks, cuts the Exif segment out of the file, then runs New.
  void DeleteExif();
  // Add GPS: the default GPS IFD, the list refilled and scrolled to its end, the caption
  // marked.
  bool AddGps();

 private:
  CMyExif& m_exif;
  CMainWindowView& m_view;
};
