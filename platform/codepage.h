// Text conversions at the program's edges. Inside the program every string is UTF-8;
// Exif byte text, report files, ASCII tags and the settings file use the code page
// named by the setting "Main"/"CodePage" (an iconv name, "CP932" unless set).
#pragma once

#include <string>
#include <string_view>

// The code page used for byte text. Default "CP932".
void SetCodePage(const std::string& strName);
std::string GetCodePage();

// UTF-8 to code-page bytes; a character the code page lacks becomes "?".
std::string ToCodePage(std::string_view strUtf8);
// Code-page bytes to UTF-8; a byte sequence that cannot be decoded becomes "?".
std::string FromCodePage(std::string_view strBytes);

// UTF-8 <-> UTF-16 (code units in host order). Malformed UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view strUtf8);
std::string Utf16ToUtf8(std::u16string_view str);

// True when every byte is below 0x80: such text is the same in every code page we accept.
bool IsPlainAscii(std::string_view str);
