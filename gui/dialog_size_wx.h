// The end of a dialog's construction: its sizer, a client area of the dialog's own size
// (grown to what the sizer needs at the least, so that no control is cut off whatever
// the font) and its place, centred on its parent or on the screen.
#pragma once

class wxDialog;
class wxSize;
class wxSizer;

enum class DialogPlace { kOnParent, kOnScreen };

// szClient in pixels; the dialog takes ownership of pTop.
void SizeAndPlaceDialog(wxDialog& dlg, wxSizer* pTop, const wxSize& szClient, DialogPlace place);
