#include "platform/folder_history.h"

#include <algorithm>

#include "platform/settings.h"

void CFolderHistory::Add(const std::string& strFolder) {
  m_aItems.insert(m_aItems.begin(), strFolder);
  if (m_aItems.size() > kMaxFolders) m_aItems.resize(kMaxFolders);
}

void CFolderHistory::Assign(std::vector<std::string> items) {
  if (items.size() > kMaxFolders) items.resize(kMaxFolders);
  m_aItems = std::move(items);
}

void CFolderHistory::Load() {
  m_aItems.clear();
  // Never more than ten are stored; a larger count is not read key by key into a list
  // nobody asked for.
  const int nCount = std::min(GetSettingInt(*m_pCount), static_cast<int>(kMaxFolders));
  for (int i = 0; i < nCount; ++i) {
    const std::string strKey = NumberedKey(*m_pItem, i);
    m_aItems.push_back(GetProfileString(m_pItem->pszSection, strKey, strKey));
  }
}

void CFolderHistory::Save() const {
  for (size_t i = 0; i < m_aItems.size(); ++i) WriteSettingItem(*m_pItem, static_cast<int>(i), m_aItems[i]);
  WriteSetting(*m_pCount, static_cast<int>(m_aItems.size()));
}
