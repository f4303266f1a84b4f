// CFileOutDlg: the "ファイル出力" dialog. Where the Exif data comes from (the image of
// the main window, one chosen file, every JPEG file of a folder), which report to
// write, and "作成(&R)". The choices, the rules and the create command are headless
// (CFileOut, CFileOutForm, RunCreate); this class binds them to controls, shows the
// choosers and the busy window of a folder output.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "reports/file_out.h"
#include "reports/file_out_create.h"
#include "reports/file_out_form.h"

class wxButton;
class wxCheckBox;
class wxRadioButton;
class wxTextCtrl;
class CAbortDlg;

class CFileOutDlg : public wxDialog, private CCreateUi {
 public:
  // Builds the controls and reads the settings of section "出力". shown: the main
  // window's report table and file (the first source).
  explicit CFileOutDlg(wxWindow* pParent, const CShownImage& shown = CShownImage());
  // Reads the controls and writes the settings.
  ~CFileOutDlg() override;

  // The choices and the report table; m_out.m_bImageLoaded is set before the dialog
  // is shown.
  CFileOut m_out;

  // The handlers of the controls (also called by the tests).
  void OnSourceChanged();
  void OnTypeChanged();
  void OnUseTemplate();
  void OnAdvanced();
  void OnCreate();
  void OnBrowseFile();
  void OnBrowseFolder();
  void OnBrowseTemplate();
  // Items dropped on the edit nEditId (1024, 1026 or 1035).
  void OnDropToEdit(int nEditId, const std::vector<std::string>& items);
  void ShrinkDialog(bool bShrink);

  bool IsExpanded() const { return m_form.IsExpanded(); }
  // The busy window while a folder output runs, else null.
  CAbortDlg* GetBusyWindow() const { return m_pAbortDlg; }

 private:
  void CreateControls();
  void OnInitDialog(wxInitDialogEvent& event);
  // The controls into m_out, and m_out onto the controls.
  void ReadControls();
  void ShowControls();
  // The form's enabled flags and height onto the window.
  void ApplyForm();
  template <class Rule>
  void ApplyRule(Rule rule);
  void TakePath(std::string CFileOut::*pMember, const std::string& strPath);

  // CCreateUi
  std::string ChooseOutputFolder(const std::string& strStart) override;
  std::string ChooseSaveFile(const COutputKind& kind) override;
  void ShowBusy() override;
  void HideBusy() override;

  CShownImage m_shown;
  CFileOutForm m_form{0, 0};
  wxRadioButton* m_apSource[3] = {};
  wxRadioButton* m_apType[4] = {};
  wxTextCtrl* m_pFileEdit = nullptr;
  wxTextCtrl* m_pFolderEdit = nullptr;
  wxTextCtrl* m_pTemplateEdit = nullptr;
  wxCheckBox* m_pSubFolder = nullptr;
  wxCheckBox* m_pUseTemplate = nullptr;
  CAbortDlg* m_pAbortDlg = nullptr;
  bool m_bInitDone = false;
};
