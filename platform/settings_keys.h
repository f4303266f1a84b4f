// Every key of the settings file, one row each: section, key, kind and default. The
// windows and jobs read and write their settings through these rows, so a key's name
// and default are written down once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

enum class SettingKind { kInt, kString, kBinary, kRemoved };

struct CSettingKey {
  const char* pszSection;
  const char* pszKey;   // for numbered keys a pattern with one "%d" ("アイテム%d")
  SettingKind kind;
  int nDefault = 0;             // integers
  const char* pszDefault = "";  // strings
};

namespace setting {
// "Main"
inline constexpr CSettingKey kToolTips{"Main", "ch_tip", SettingKind::kInt, 1};
inline constexpr CSettingKey kGestures{"Main", "ch_ges", SettingKind::kInt, 1};
inline constexpr CSettingKey kFileListOpen{"Main", "ListDlg", SettingKind::kInt, 0};
inline constexpr CSettingKey kCodePage{"Main", "CodePage", SettingKind::kString, 0, "CP932"};
// 1: texts with characters beyond ASCII are written as Exif UTF-8 entries (type 129)
// instead of code-page bytes in an ASCII entry. Off: the Japanese systems of today read
// only the latter.
inline constexpr CSettingKey kUtf8Texts{"Main", "Utf8Text", SettingKind::kInt, 0};
inline constexpr CSettingKey kMapUrl{"Main", "MapUrl", SettingKind::kString, 0, "https://www.google.com"};
inline constexpr CSettingKey kUpdateUrl{"Main", "UpdateUrl", SettingKind::kString, 0, "https://www.tagmira.example"};
inline constexpr CSettingKey kWebUrl{"Main", "WebUrl", SettingKind::kString, 0, "https://www.tagmira.example"};
// Keys of older versions, removed at every start of the main window.
inline constexpr CSettingKey kOldMax{"Main", "MAX", SettingKind::kRemoved};
inline constexpr CSettingKey kOldLeft{"Main", "LEFT", SettingKind::kRemoved};
inline constexpr CSettingKey kOldRight{"Main", "RIGHT", SettingKind::kRemoved};
inline constexpr CSettingKey kOldTop{"Main", "TOP", SettingKind::kRemoved};
inline constexpr CSettingKey kOldBottom{"Main", "BOTTOM", SettingKind::kRemoved};
// "ウインドウ": the main window's placement (44 bytes)
inline constexpr CSettingKey kMainPlacement{"ウインドウ", "WindowSize", SettingKind::kBinary};
// "出力": the file output
inline constexpr CSettingKey kOutSource{"出力", "元", SettingKind::kInt, 0};
inline constexpr CSettingKey kOutType{"出力", "出力", SettingKind::kInt, 0};
inline constexpr CSettingKey kOutSubFolder{"出力", "サブ", SettingKind::kInt, 0};
inline constexpr CSettingKey kOutUseTemplate{"出力", "テンプ", SettingKind::kInt, 0};
inline constexpr CSettingKey kOutFile{"出力", "ファイル名", SettingKind::kString, 0, "画像ファイル名"};
inline constexpr CSettingKey kOutFolder{"出力", "フォルダ名", SettingKind::kString, 0, "フォルダ名"};
inline constexpr CSettingKey kOutTemplate{"出力", "テンプレート名", SettingKind::kString, 0, "template.htm"};
// "まとめ": the summary output
inline constexpr CSettingKey kSumSubFolder{"まとめ", "サブ", SettingKind::kInt, 1};
inline constexpr CSettingKey kSumChecked{"まとめ", "チェック", SettingKind::kBinary};
inline constexpr CSettingKey kSumCount{"まとめ", "カウント", SettingKind::kInt, 0};
inline constexpr CSettingKey kSumItem{"まとめ", "アイテム%d", SettingKind::kString};
// "FileList": the file list window
inline constexpr CSettingKey kListPlacement{"FileList", "WindowSize", SettingKind::kBinary};
inline constexpr CSettingKey kListCount{"FileList", "カウント", SettingKind::kInt, 0};
inline constexpr CSettingKey kListItem{"FileList", "アイテム%d", SettingKind::kString};
// "バッチ": the batch date editor
inline constexpr CSettingKey kBatShot{"バッチ", "チェック1", SettingKind::kInt, 1};
inline constexpr CSettingKey kBatChanged{"バッチ", "チェック2", SettingKind::kInt, 1};
inline constexpr CSettingKey kBatDigitized{"バッチ", "チェック3", SettingKind::kInt, 1};
inline constexpr CSettingKey kBatSubFolder{"バッチ", "サブフォルダ", SettingKind::kInt, 0};
inline constexpr CSettingKey kBatAddMissing{"バッチ", "追加", SettingKind::kInt, 1};
// The user's home folder stands for the drive root the settings of other systems name.
inline constexpr CSettingKey kBatFolder{"バッチ", "フォルダ名", SettingKind::kString, 0, "~"};
// The window's mode (0 set the dates, 1 shift them), the shift's direction (0 on, 1
// back), its days and time as typed, and the time zone ("" leaves the offsets).
inline constexpr CSettingKey kBatShiftMode{"バッチ", "ずらす", SettingKind::kInt, 0};
inline constexpr CSettingKey kBatShiftBack{"バッチ", "ずらす向き", SettingKind::kInt, 0};
inline constexpr CSettingKey kBatShiftDays{"バッチ", "ずらす日数", SettingKind::kString, 0, "0"};
inline constexpr CSettingKey kBatShiftTime{"バッチ", "ずらす時間", SettingKind::kString, 0, "00:00:00"};
inline constexpr CSettingKey kBatTimeZone{"バッチ", "タイムゾーン", SettingKind::kString, 0, ""};
// "GPSログ": the GPS log window
inline constexpr CSettingKey kGeoTrack{"GPSログ", "ログ", SettingKind::kString, 0, ""};
inline constexpr CSettingKey kGeoFolder{"GPSログ", "フォルダ名", SettingKind::kString, 0, "~"};
inline constexpr CSettingKey kGeoSubFolder{"GPSログ", "サブフォルダ", SettingKind::kInt, 0};
inline constexpr CSettingKey kGeoOverwrite{"GPSログ", "上書き", SettingKind::kInt, 0};
inline constexpr CSettingKey kGeoZone{"GPSログ", "時差", SettingKind::kString, 0, ""};
inline constexpr CSettingKey kGeoClock{"GPSログ", "ずれ", SettingKind::kString, 0, "+00:00:00"};
inline constexpr CSettingKey kGeoMaxGap{"GPSログ", "間隔", SettingKind::kInt, 300};
}  // namespace setting

// All rows above, in this order.
std::span<const CSettingKey* const> AllSettingKeys();

// The value of a row, or its default when the file has none. A string that is "~" or
// starts with "~/" has the "~" replaced by the user's home folder.
int GetSettingInt(const CSettingKey& key);
std::string GetSettingString(const CSettingKey& key);
bool GetSettingBinary(const CSettingKey& key, std::vector<uint8_t>& out);
bool WriteSetting(const CSettingKey& key, int nValue);
bool WriteSetting(const CSettingKey& key, const std::string& strValue);
bool WriteSettingBinary(const CSettingKey& key, const uint8_t* p, size_t n);
bool DeleteSetting(const CSettingKey& key);

// The name of item n of a numbered row ("アイテム%d" and 3 give "アイテム3").
std::string NumberedKey(const CSettingKey& key, int n);
// Numbered string rows: item n of the row.
std::string GetSettingItem(const CSettingKey& key, int n);
bool WriteSettingItem(const CSettingKey& key, int n, const std::string& strValue);
