// The tool tip switch of the settings, applied to one window and everything in it.
#pragma once

class wxWindow;

// Takes the tips of top and of its controls off (bOn false) or puts them back (bOn
// true). The toolkit's own global switch has no effect on current GTK, so each tip is
// parked with its window while the switch is off. Windows of their own (dialogs) that
// top owns are left to themselves.
void ApplyToolTipSwitch(wxWindow& top, bool bOn);
