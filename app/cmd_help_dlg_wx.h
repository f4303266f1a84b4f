// CCmdHelpDlg: the list of command-line options, shown for "-?" when there is a display.
#pragma once

#include <wx/dialog.h>

class CCmdHelpDlg : public wxDialog {
 public:
  explicit CCmdHelpDlg(wxWindow* pParent);
};
