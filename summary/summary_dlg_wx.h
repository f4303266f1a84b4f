// CSummaryDlg: the "まとめ出力" dialog. The user picks a folder (typed, chosen, dropped
// on the combo or taken from its history of ten) and ticks rows of the tag catalogue;
// "作成(&M)..." asks for the CSV's name and writes one line per photo of the folder.
// Ticking a heading ticks its whole section. The folder history, the sub-folder switch
// and the ticked rows are read when the dialog opens and written when it closes.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>

#include "summary/summary_settings.h"

class wxCheckBox;
class wxComboBox;
class wxListCtrl;
class wxListEvent;

enum SummaryDlgId {
  kIdSumFolder = 1078,
  kIdSumBrowse = 1079,
  kIdSumSubFolder = 1080,
  kIdSumList = 1081,
  kIdSumMake = 1082,
  kIdSumDefault = 1083,
};

class CSummaryDlg : public wxDialog {
 public:
  explicit CSummaryDlg(wxWindow* pParent);
  ~CSummaryDlg() override;

  // The run after the save chooser: collects the photos under the busy window, writes
  // the CSV to strPath and offers to open it (or says that it could not be written).
  void MakeCsv(const std::string& strPath);
  // Puts a folder first in the combo's history and selects it (at most ten are kept).
  void AddFolder(const std::string& strFolder);
  // Dropped items: exactly one existing folder is taken; anything else is ignored.
  void OnDropFolder(const std::vector<std::string>& paths);
  // The check boxes of the list.
  CCatalogueTicks GetTicks() const;
  void SetTicks(const CCatalogueTicks& ticks);

  wxComboBox* m_cmbFolder = nullptr;
  wxCheckBox* m_chkSubFolder = nullptr;
  wxListCtrl* m_lstItems = nullptr;

 private:
  void FillList();
  // Disables the dialog for a run, and enables it again with the keyboard focus back.
  void Rest();
  void Wake();
  void OnBrowseFolder(wxCommandEvent& event);
  void OnMakeCsv(wxCommandEvent& event);
  void OnDefault(wxCommandEvent& event);
  void OnItemCheckChanged(wxListEvent& event);

  CSummarySettings m_settings;
  wxWindow* m_pFocusBack = nullptr;
};
