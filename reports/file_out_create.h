// The "作成(&R)" command of the file output dialog, without its window: the checks,
// the folder output under the busy window, the one-image report into the file the save
// chooser names, and the done questions. The dialog hands over what needs a window.
#pragma once

#include <string>

#include "reports/file_out.h"

// What the create command asks of the dialog's window.
class CCreateUi {
 public:
  virtual ~CCreateUi() = default;
  // The output folder chooser ("出力するフォルダを選択して下さい。"), starting at
  // strStart; "" when cancelled.
  virtual std::string ChooseOutputFolder(const std::string& strStart) = 0;
  // The save chooser with the kind's filter and default extension; "" when cancelled.
  virtual std::string ChooseSaveFile(const COutputKind& kind) = 0;
  // The busy window: shown before the folder walk, destroyed after it.
  virtual void ShowBusy() = 0;
  virtual void HideBusy() = 0;
};

// The image shown in the main window: its report table (null or without rows when
// nothing is shown) and the path of its file.
struct CShownImage {
  const CReportTable* pTable = nullptr;
  std::string strPath;
};

// Runs the create command for out's current choices.
void RunCreate(CFileOut& out, CCreateUi& ui, const CShownImage& shown);
