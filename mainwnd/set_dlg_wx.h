// CSetDlg: the settings dialog ("詳細設定"), the switches of gestures and tool tips and
// of UTF-8 texts. OK puts them into the running program at once; the main window
// writes the first two to the settings file when it closes, the UTF-8 switch is written
// at once (the command line's -w reads it too).
#pragma once

#include <wx/dialog.h>

class wxCheckBox;

enum SetDlgId { kIdUseGesture = 1075, kIdShowToolTip = 1076, kIdUtf8Texts = 1077 };

class CSetDlg : public wxDialog {
 public:
  explicit CSetDlg(wxWindow* pParent);

  bool m_bUseGesture;
  bool m_bShowToolTip;
  bool m_bUtf8Texts;

 private:
  void OnOk(wxCommandEvent& event);
  wxCheckBox* m_pGesture = nullptr;
  wxCheckBox* m_pToolTip = nullptr;
  wxCheckBox* m_pUtf8 = nullptr;
};
