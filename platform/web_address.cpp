/*
 * Checks the web base addresses kept in the settings and builds map links from them.
 * GetWebBaseSetting removes trailing slashes, so that MakeMapUrl can append a path that begins
 * with one.
 */
#include "platform/web_address.h"

#include <algorithm>

#include "platform/settings_keys.h"
#include "platform/str_format.h"

const char* const kDefaultMapUrl = setting::kMapUrl.pszDefault;

bool IsWebAddress(const std::string& s) {
  std::string lower = s.substr(0, 8);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  size_t hostAt;
  if (lower.rfind("https://", 0) == 0) hostAt = 8;
  else if (lower.rfind("http://", 0) == 0) hostAt = 7;
  else return false;
  if (s.size() <= hostAt || s[hostAt] == '/') return false;
  for (unsigned char c : s)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

std::string GetWebBaseSetting(const CSettingKey& key) {
  std::string s = GetSettingString(key);
  if (!IsWebAddress(s)) s = key.pszDefault;
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

std::string GetMapBaseUrl() { return GetWebBaseSetting(setting::kMapUrl); }

std::string EncodeQueryValue(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~' || c == ',')
      out += static_cast<char>(c);
    else
      out += StrFormat("%%%02X", c);
  }
  return out;
}

std::string MakeMapUrl(const std::string& strBase, const std::string& strPosition) {
  return strBase + "/maps?q=" + EncodeQueryValue(strPosition);
}

