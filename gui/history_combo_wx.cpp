/*
 * Rebuilds the combo from the history on each call, so the history stays the one source of its
 * entries.
 */
#include "gui/history_combo_wx.h"

#include <cstdlib>

#include <wx/combobox.h>

#include "gui/wx_text_wx.h"

void ShowHistory(wxComboBox& combo, const CFolderHistory& history) {
  combo.Clear();
  for (const std::string& s : history.Items()) combo.Append(Wx(s));
  if (combo.GetCount() > 0) {
    combo.SetSelection(0);
    return;
  }
  const char* pszHome = getenv("HOME");
  // An unset or empty HOME gives "/"; ChangeValue sends no text event.
  combo.ChangeValue(Wx(pszHome && *pszHome ? pszHome : "/"));
}

void AddToHistory(wxComboBox& combo, CFolderHistory& history, const std::string& strFolder) {
  history.Add(strFolder);
  ShowHistory(combo, history);
}
