// A folder history as the folder combos show it: newest first, at most ten entries, the
// same folder added twice kept twice. It is stored in the settings as a count and
// numbered entries of one section ("カウント", "アイテム0", ..): a missing entry reads as
// its key name, and a stored count that is not a number, below zero or beyond ten (an
// edited file) reads at most ten entries.
#pragma once

#include <string>
#include <vector>

#include "platform/settings_keys.h"

class CFolderHistory {
 public:
  static constexpr size_t kMaxFolders = 10;
  // The keys of the count and of the numbered entries.
  CFolderHistory(const CSettingKey& count, const CSettingKey& item) : m_pCount(&count), m_pItem(&item) {}

  // Adds strFolder at the top; the oldest entry goes when there are more than ten.
  void Add(const std::string& strFolder);
  const std::vector<std::string>& Items() const { return m_aItems; }
  // Takes the first ten of items, newest first.
  void Assign(std::vector<std::string> items);

  void Load();
  void Save() const;

 private:
  const CSettingKey* m_pCount;
  const CSettingKey* m_pItem;
  std::vector<std::string> m_aItems;
};
