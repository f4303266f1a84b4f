// Escape closes a modal dialog even when it has no cancel button (the toolkit only
// closes one that has).
#pragma once

class wxDialog;

void CloseOnEscape(wxDialog& dlg);
