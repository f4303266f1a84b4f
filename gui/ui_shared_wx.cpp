/*
 * Keeps the one switch set, built at the first call.
 */
#include "gui/ui_shared_wx.h"

CUiSwitches& UiSwitches() {
  static CUiSwitches s_switches;
  return s_switches;
}
