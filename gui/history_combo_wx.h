// A folder combo as the view of a folder history: its entries are the history, newest
// first, and the newest is shown; with no history it shows the user's home folder, which
// stands for the drive root of the systems the settings come from.
#pragma once

#include <string>

#include "platform/folder_history.h"

class wxComboBox;

void ShowHistory(wxComboBox& combo, const CFolderHistory& history);
// Puts strFolder first in the history and shows it.
void AddToHistory(wxComboBox& combo, CFolderHistory& history, const std::string& strFolder);
