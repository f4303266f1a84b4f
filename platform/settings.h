// The settings file: our own private-profile reader and writer. Sections "[name]",
// lines "key=value"; integers as decimal text, strings as they are, binary values as
// two letters per byte ('A' + low four bits, then 'A' + high four bits). The file is
// kept in the code page on disk; names and values are UTF-8 inside the program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the settings file lives (set at start-up by SetupIniPath).
void SetProfilePath(const std::string& strPath);
std::string GetProfilePath();

int GetProfileInt(const std::string& strSection, const std::string& strKey, int nDefault);
std::string GetProfileString(const std::string& strSection, const std::string& strKey,
                             const std::string& strDefault);
// False when the value is missing, empty or not of the two-letters-per-byte form.
bool GetProfileBinary(const std::string& strSection, const std::string& strKey, std::vector<uint8_t>& out);

bool WriteProfileInt(const std::string& strSection, const std::string& strKey, int nValue);
bool WriteProfileString(const std::string& strSection, const std::string& strKey, const std::string& strValue);
bool WriteProfileBinary(const std::string& strSection, const std::string& strKey, const uint8_t* p, size_t n);
// Removes one key.
bool DeleteProfileKey(const std::string& strSection, const std::string& strKey);

// The two-letters-per-byte text form of binary values.
std::string EncodeProfileBinary(const uint8_t* p, size_t n);
bool DecodeProfileBinary(const std::string& strText, std::vector<uint8_t>& out);

// Reads "Main"/"CodePage" and makes it the code page of byte text (default "CP932").
void ApplyCodePageSetting();
