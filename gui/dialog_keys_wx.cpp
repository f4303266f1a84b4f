/*
 * Ends a modal dialog with wxID_CANCEL on Escape; everything else is skipped on to the toolkit.
 */
#include "gui/dialog_keys_wx.h"

#include <wx/dialog.h>

void CloseOnEscape(wxDialog& dlg) {
  dlg.Bind(wxEVT_CHAR_HOOK, [pDlg = &dlg](wxKeyEvent& e) {
    if (e.GetKeyCode() == WXK_ESCAPE && pDlg->IsModal()) {
      pDlg->EndModal(wxID_CANCEL);
    } else {
      e.Skip();
    }
  });
}
