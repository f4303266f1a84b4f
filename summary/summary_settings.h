// What the summary output keeps in section "まとめ" of the settings file: the sub-folder
// switch "サブ", the folder history "カウント"/"アイテム%d" (newest first, at most ten,
// duplicates kept) and the ticked catalogue rows "チェック" (4 little-endian bytes per
// row index). The dialog reads them when it opens and writes them when it closes; the
// command line reads them for its defaults.
#pragma once

#include "platform/folder_history.h"
#include "platform/settings_keys.h"
#include "summary/catalogue_ticks.h"

struct CSummarySettings {
  bool m_bSubFolder = true;
  // The stored rows, or the default rows when none (or an empty value) is stored.
  CCatalogueTicks m_ticks = DefaultTicks();
  CFolderHistory m_history{setting::kSumCount, setting::kSumItem};

  void Load();
  void Save() const;
};
