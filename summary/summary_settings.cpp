#include "summary/summary_settings.h"

#include <algorithm>

#include "platform/settings.h"
#include "platform/settings_keys.h"

void AddFolderToHistory(std::vector<std::string>& history, const std::string& strFolder) {
  history.insert(history.begin(), strFolder);
  if (history.size() > kMaxFolderHistory) history.resize(kMaxFolderHistory);
}

void CSummarySettings::Load() {
  m_bSubFolder = GetSettingInt(setting::kSumSubFolder) != 0;
  std::vector<uint8_t> bytes;
  m_ticks = DefaultTicks();
  if (GetSettingBinary(setting::kSumChecked, bytes)) DecodeTicks(bytes, m_ticks);
  m_arrHistory.clear();
  // The dialog never stores more than ten; a larger count (an edited file) is not
  // read key by key into a list nobody asked for.
  const int nCount = std::min(GetSettingInt(setting::kSumCount), static_cast<int>(kMaxFolderHistory));
  for (int i = 0; i < nCount; ++i) {
    // A missing entry reads as its own key name, as the history always has.
    const std::string strKey = NumberedKey(setting::kSumItem, i);
    m_arrHistory.push_back(GetProfileString(setting::kSumItem.pszSection, strKey, strKey));
  }
}

void CSummarySettings::Save() const {
  const std::vector<uint8_t> bytes = EncodeTicks(m_ticks);
  WriteSettingBinary(setting::kSumChecked, bytes.data(), bytes.size());
  for (size_t i = 0; i < m_arrHistory.size(); ++i) WriteSettingItem(setting::kSumItem, static_cast<int>(i), m_arrHistory[i]);
  WriteSetting(setting::kSumCount, static_cast<int>(m_arrHistory.size()));
  WriteSetting(setting::kSumSubFolder, m_bSubFolder ? 1 : 0);
}
