/*
 * Moves the summary settings between the settings file and the struct.
 */
#include "summary/summary_settings.h"

#include "platform/settings_keys.h"

void CSummarySettings::Load() {
  m_bSubFolder = GetSettingInt(setting::kSumSubFolder) != 0;
  std::vector<uint8_t> bytes;
  // Must come before DecodeTicks, which leaves the flags untouched when the stored value is empty.
  m_ticks = DefaultTicks();
  if (GetSettingBinary(setting::kSumChecked, bytes)) DecodeTicks(bytes, m_ticks);
  m_history.Load();
}

void CSummarySettings::Save() const {
  const std::vector<uint8_t> bytes = EncodeTicks(m_ticks);
  WriteSettingBinary(setting::kSumChecked, bytes.data(), bytes.size());
  m_history.Save();
  WriteSetting(setting::kSumSubFolder, m_bSubFolder ? 1 : 0);
}
