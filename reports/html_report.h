// The built-in HTML page of one report table, and the pieces the template engine
// shares with it (escaping, the image address).
#pragma once

#include <string>
#include <string_view>

class CReportTable;

// "&" "<" ">" and the double quote as "&amp;" "&lt;" "&gt;" "&quot;"; appended to out.
void AppendHtmlEscaped(std::string& out, std::string_view text);
std::string HtmlEscape(std::string_view text);

// The image address of a report: "file://" followed by the absolute path (a relative
// path is taken from the current folder). Control characters (a tab, a line break),
// which a browser drops from an address, are written as %XX; nothing else is encoded.
std::string ImageAddress(const std::string& strImagePath);

// The charset name a page written in the code page declares: "Shift_JIS" for CP932,
// "UTF-8", the usual web name of other known code pages, else the name itself.
std::string HtmlCharsetName(const std::string& strCodePage);

// The whole built-in page (never empty).
std::string MakeBuiltinHtmlReport(const CReportTable& table);
