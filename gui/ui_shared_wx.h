// What every window of the graphical program shares: the tool tip and gesture
// switches and the background colour of the dialogs.
#pragma once

#include <wx/colour.h>

// The switches of the settings dialog. Read by every window with tool tips, and by the
// tag list's gestures; the main window loads and stores them.
struct CUiSwitches {
  bool m_bToolTips = true;
  bool m_bGestures = true;
};

// The one set of switches of the running program.
CUiSwitches& UiSwitches();

// Text background of every dialog and control that does not name its own.
inline wxColour BackColour() { return wxColour(255, 250, 250); }
