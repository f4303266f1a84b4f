/*
 * Settles the dialog's size from its sizer before placing it, since centring works from the final
 * size.
 */
#include "gui/dialog_size_wx.h"

#include <wx/dialog.h>
#include <wx/sizer.h>

void SizeAndPlaceDialog(wxDialog& dlg, wxSizer* pTop, const wxSize& szClient, DialogPlace place) {
  dlg.SetSizer(pTop);
  wxSize sz = szClient;
  sz.IncTo(pTop->GetMinSize());
  dlg.SetClientSize(sz);
  if (place == DialogPlace::kOnParent)
    dlg.CentreOnParent();
  else
    dlg.CentreOnScreen();
}
