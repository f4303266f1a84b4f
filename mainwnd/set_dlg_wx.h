// CSetDlg: the settings dialog ("詳細設定"), the two switches of gestures and tool tips.
// OK puts them into the running program at once; the main window writes them to the
// settings file when it closes.
#pragma once

#include <wx/dialog.h>

class wxCheckBox;

enum SetDlgId { kIdUseGesture = 1075, kIdShowToolTip = 1076 };

class CSetDlg : public wxDialog {
 public:
  explicit CSetDlg(wxWindow* pParent);

  bool m_bUseGesture;
  bool m_bShowToolTip;

 private:
  void OnOk(wxCommandEvent& event);
  wxCheckBox* m_pGesture = nullptr;
  wxCheckBox* m_pToolTip = nullptr;
};
