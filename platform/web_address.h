// Web addresses the program opens: the base addresses kept in the settings (checked
// to be plain http or https addresses) and the web map link of a position.
#pragma once

#include <string>

struct CSettingKey;

// The map service's scheme and host when "Main"/"MapUrl" is not set or is not an
// http(s) address.
extern const char* const kDefaultMapUrl;
// "Main"/"MapUrl" when it is a usable http or https address, else kDefaultMapUrl;
// without a trailing "/".
std::string GetMapBaseUrl();
// base + "/maps?q=" + the position, percent-encoded as a query value.
std::string MakeMapUrl(const std::string& strBase, const std::string& strPosition);
// Percent-encodes every byte but letters, digits and "-._~," (UTF-8 bytes included).
std::string EncodeQueryValue(const std::string& s);
// A setting holding a web base address: its value when it is a usable http or https
// address, else the row's default; without a trailing "/".
std::string GetWebBaseSetting(const CSettingKey& key);
// True for "http://host..." and "https://host..." without spaces or control characters.
bool IsWebAddress(const std::string& s);
