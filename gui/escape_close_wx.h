// Escape in the program's windows: one way for every dialog (and the main window) to
// close on Escape as its cancel does, also when it has no cancel button or no title bar.
//
// The key counts only when it really reached the window: not while one of its menus is
// open (the toolkit hands the Escape that closes a menu to the window's key hook too),
// not from a popup such as a drop-down calendar, and not from another top-level window.
//
// A dialog calls CloseOnEscape(*this) in its constructor. Escape then presses its
// cancel button when it has one, and otherwise ends a modal dialog with wxID_CANCEL or
// sends a modeless one its close event. The keyboard reaches a dialog through one of
// its child windows (a button, a list, the window a picture is drawn in): a dialog
// with no child at all receives no key.
#pragma once

#include <functional>

class wxDialog;
class wxTopLevelWindow;

void CloseOnEscape(wxDialog& dlg);

// The general form: onEscape runs for an Escape (no modifier keys) that reached w while
// none of w's menus is open; every other key goes on as usual.
void BindEscape(wxTopLevelWindow& w, std::function<void()> onEscape);
