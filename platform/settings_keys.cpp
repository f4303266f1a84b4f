/*
 * Reads and writes settings through key descriptors, so callers never spell out a section, key
 * name or default. Each accessor unpacks the descriptor and passes it to the profile functions,
 * which hold the lock and the cached file; nothing is stored here. Numbered entries first get
 * their real key name from a pattern.
 */
#include "platform/settings_keys.h"

#include <cstdlib>

#include "platform/settings.h"

namespace {

using namespace setting;
// Filled by hand: a key left out still reads and writes, but callers of AllSettingKeys won't see
// it.
constexpr const CSettingKey* kAll[] = {
    &kToolTips,    &kGestures,     &kFileListOpen,  &kCodePage,     &kMapUrl,       &kUpdateUrl,
    &kWebUrl,      &kOldMax,       &kOldLeft,       &kOldRight,     &kOldTop,       &kOldBottom,
    &kMainPlacement, &kOutSource,  &kOutType,       &kOutSubFolder, &kOutUseTemplate, &kOutFile,
    &kOutFolder,   &kOutTemplate,  &kSumSubFolder,  &kSumChecked,   &kSumCount,     &kSumItem,
    &kListPlacement, &kListCount,  &kListItem,      &kBatShot,      &kBatChanged,   &kBatDigitized,
    &kBatSubFolder, &kBatAddMissing, &kBatFolder, &kBatShiftMode, &kBatShiftBack, &kBatShiftDays,
    &kBatShiftTime, &kBatTimeZone,
    &kGeoTrack,    &kGeoFolder,    &kGeoSubFolder,  &kGeoOverwrite, &kGeoZone,      &kGeoClock,
    &kGeoMaxGap,   &kUtf8Texts,
};

}  // namespace

std::span<const CSettingKey* const> AllSettingKeys() { return kAll; }

// The default covers a missing or empty value; text without leading digits gives 0.
int GetSettingInt(const CSettingKey& key) { return GetProfileInt(key.pszSection, key.pszKey, key.nDefault); }
// A leading "~" stands for the user's home folder (a default, or a hand-edited value).
std::string GetSettingString(const CSettingKey& key) {
  std::string s = GetProfileString(key.pszSection, key.pszKey, key.pszDefault);
  // With HOME=/home/u, "~/pics" becomes "/home/u/pics"; "~bob/pics" stays as it is, as does
  // everything when HOME is unset or empty.
  if (s == "~" || s.rfind("~/", 0) == 0) {
    const char* pszHome = getenv("HOME");
    if (pszHome && *pszHome) s.replace(0, 1, pszHome);
  }
  return s;
}
// The descriptor's default plays no part here: on false, out is empty.
bool GetSettingBinary(const CSettingKey& key, std::vector<uint8_t>& out) {
  return GetProfileBinary(key.pszSection, key.pszKey, out);
}
bool WriteSetting(const CSettingKey& key, int nValue) { return WriteProfileInt(key.pszSection, key.pszKey, nValue); }
bool WriteSetting(const CSettingKey& key, const std::string& strValue) {
  return WriteProfileString(key.pszSection, key.pszKey, strValue);
}
bool WriteSettingBinary(const CSettingKey& key, const uint8_t* p, size_t n) {
  return WriteProfileBinary(key.pszSection, key.pszKey, p, n);
}
bool DeleteSetting(const CSettingKey& key) { return DeleteProfileKey(key.pszSection, key.pszKey); }

// Only the first "%d" is replaced: "Item%d" with 12 gives "Item12".
std::string NumberedKey(const CSettingKey& key, int n) {
  std::string s = key.pszKey;
  size_t at = s.find("%d");
  return at == std::string::npos ? s : s.replace(at, 2, std::to_string(n));
}
// Unlike GetSettingString, leaves a leading "~" unexpanded.
std::string GetSettingItem(const CSettingKey& key, int n) {
  return GetProfileString(key.pszSection, NumberedKey(key, n), key.pszDefault);
}
bool WriteSettingItem(const CSettingKey& key, int n, const std::string& strValue) {
  return WriteProfileString(key.pszSection, NumberedKey(key, n), strValue);
}
