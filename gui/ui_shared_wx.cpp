#include "gui/ui_shared_wx.h"

CUiSwitches& UiSwitches() {
  static CUiSwitches s_switches;
  return s_switches;
}

const wxBrush& BackBrush() {
  static const wxBrush s_brush(BackColour());
  return s_brush;
}
