/*
 * Builds a complete HTML page from one report table as a single string, joining fixed pieces of
 * markup with values from the table. MakeBuiltinHtmlReport goes from top to bottom: charset,
 * title, style sheet, linked image, information cells, then one table line per report row. Several
 * fixed pieces begin or end in the middle of a tag or a cell, so the order of the appends matters.
 * Names, paths and column texts go through AppendHtmlEscaped on the way in. The page only declares
 * the code page; WriteReportFile converts the bytes when the report is written.
 */
#include "reports/html_report.h"

#include <cstdlib>
#include <unistd.h>

#include "platform/codepage.h"
#include "reports/report_table.h"

namespace {

// The style sheet between "<!--" and "-->". Every line ends with "\r\n".
constexpr const char kStyleSheet[] =
    " body {\r\n"
    " background-color:#F9EDFE;\r\n"
    " color:#000000;\r\n"
    "}\r\n"
    " a:link { color: blue; }\r\n"
    " a:visited { color: purple; }\r\n"
    " a:active { color: red; }\r\n"
    "\r\n"
    "/* 情報部分のテーブル */\r\n"
    "table.info {\r\n"
    " margin-left:auto;\r\n"
    " margin-right:auto;\r\n"
    " background-color:#FFCC99;\r\n"
    "}\r\n"
    "table.info td {\r\n"
    " padding:4px;\r\n"
    "}\r\n"
    "table.info th {\r\n"
    " padding:6px;\r\n"
    " border-left:solid;\r\n"
    " border-top:solid;\r\n"
    " border-width:1px;\r\n"
    " border-color:#808080;\r\n"
    " background-color:#993399;\r\n"
    " color:#FFFF64;\r\n"
    "}\r\n"
    "\r\n"
    "/* メイン部分のテーブル */\r\n"
    "table.main {\r\n"
    " margin-left:auto;\r\n"
    " margin-right:auto;\r\n"
    " background-color:#FFFFCC;\r\n"
    " border:1px #808080 solid;\r\n"
    "}\r\n"
    "table.main td {\r\n"
    " padding:6px;\r\n"
    " border-left:solid;\r\n"
    " border-top:solid;\r\n"
    " border-width:1px;\r\n"
    " border-color:#808080;\r\n"
    "}\r\n"
    "table.main th {\r\n"
    " padding:6px;\r\n"
    " border-left:solid;\r\n"
    " border-top:solid;\r\n"
    " border-width:1px;\r\n"
    " border-color:#808080;\r\n"
    " background-color:#329664;\r\n"
    " color:#FFFF64;\r\n"
    "}\r\n"
    "tr.top th {\r\n"
    " background-color:#3366CC;\r\n"
    " color:#FFFFFF;\r\n"
    "}\r\n";

// The document head up to the title; its lines end with "\r\n" except "<TITLE>".
constexpr const char kHead[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
    "<HTML LANG=\"ja\">\r\n"
    "<HEAD>\r\n"
    "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html;charset=";
// After the charset name.
constexpr const char kHeadRest[] =
    "\">\r\n"
    "<META NAME=\"author\" CONTENT=\"Tagmira\">\r\n"
    "<META http-equiv=\"Content-Style-Type\" content=\"text/css\">\r\n"
    "<TITLE>";

// The mixed tag case ("<div" ... "</DIV>", "<A HREF" ... "</a>") is the page's own.
constexpr const char kInfoTableStart[] =
    "\" HEIGHT=\"300\" ALT=\"IMG\"></a>\r\n<TABLE CLASS=\"info\" SUMMARY=\"Info\">\r\n"
    "<TR>\r\n\t<TH COLSPAN=\"2\" ABBR=\"if\">画像情報</TH>\r\n</TR>\r\n<TR>\r\n\t<TD>";

// Begins by closing the cell, line and table that kInfoTableStart left open, so the two pieces
// belong together even when no information cells are written between them.
constexpr const char kMainTableStart[] =
    "</TD>\r\n</TR>\r\n</TABLE><BR>\r\n\r\n<TABLE CLASS=\"main\" SUMMARY=\"Main\">\r\n"
    "<TR CLASS=\"top\">\r\n\t<TH ABBR=\"ti\">TAG ID</TH>\r\n\t<TH ABBR=\"tn\">タグ名称</TH>\r\n"
    "\t<TH ABBR=\"dt\">データ</TH>\r\n</TR>\r\n";

constexpr const char kPageEnd[] = "</TABLE>\r\n</DIV>\r\n</BODY>\r\n</HTML>";

// Code-page names as iconv takes them (compared without case, "-" and "_") and the
// name a browser knows them by.
struct CCharsetRow {
  // Must be spelled as CharsetKey returns it ("UTF8", not "UTF-8"), because the lookup compares
  // the whole string exactly.
  const char* pszIconv;
  const char* pszHtml;
};
// "WINDOWS31J" needs its own row: the prefix rule in HtmlCharsetName would otherwise turn it into
// "windows-31J".
constexpr CCharsetRow kCharsets[] = {
    {"CP932", "Shift_JIS"},      {"SHIFTJIS", "Shift_JIS"},     {"SJIS", "Shift_JIS"},
    {"WINDOWS31J", "Shift_JIS"}, {"MSKANJI", "Shift_JIS"},      {"UTF8", "UTF-8"},
    {"EUCJP", "EUC-JP"},         {"ISO2022JP", "ISO-2022-JP"},  {"CP936", "GBK"},
    {"GBK", "GBK"},              {"CP949", "EUC-KR"},           {"EUCKR", "EUC-KR"},
    {"CP950", "Big5"},           {"BIG5", "Big5"},              {"CP1250", "windows-1250"},
    {"CP1251", "windows-1251"},  {"CP1252", "windows-1252"},    {"CP1253", "windows-1253"},
    {"CP1254", "windows-1254"},  {"CP1255", "windows-1255"},    {"CP1256", "windows-1256"},
    {"CP1257", "windows-1257"},  {"CP1258", "windows-1258"},    {"LATIN1", "ISO-8859-1"},
    {"ASCII", "US-ASCII"},       {"USASCII", "US-ASCII"},
};

// Upper case without "-" and "_": "utf-8", "UTF8" and "Utf_8" are one name.
std::string CharsetKey(const std::string& strName) {
  std::string key;
  for (char c : strName) {
    if (c == '-' || c == '_') continue;
    // Only ASCII letters are shifted, by hand, so the key does not depend on the locale.
    key += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return key;
}

// The information block as table lines: label and value in a cell each.
void AppendInfoCells(std::string& out, const CReportInfo& info) {
  if (!info.bShown) return;
  bool bFirst = true;
  for (const CInfoLine& line : InfoLines(info)) {
    // The first cell is already open and the last is closed by kMainTableStart, so this goes
    // between lines only: six lines take five of them.
    if (!bFirst) out += "</TD>\r\n</TR>\r\n<TR>\r\n    <TD>";
    bFirst = false;
    AppendHtmlEscaped(out, line.label);
    out += "</TD>\r\n    <TD>";
    AppendHtmlEscaped(out, line.value);
    // The unit needs no escaping: MakeInfoLines sets it to fixed text without markup characters.
    out += line.unit;
  }
}

}  // namespace

// Unchanged runs are copied in one piece; start is the first byte not yet copied. For "a<b" the
// hit at i = 1 copies "a", adds "&lt;" and sets start to 2, and the append after the loop brings
// "b". The text must not be a view into out, whose buffer may move as it grows.
void AppendHtmlEscaped(std::string& out, std::string_view text) {
  size_t start = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const char* rep;
    switch (text[i]) {
      case '&': rep = "&amp;"; break;
      case '<': rep = "&lt;"; break;
      case '>': rep = "&gt;"; break;
      case '"': rep = "&quot;"; break;
      // Continues the for loop, not the switch, so rep is never read without a value.
      default: continue;
    }
    out.append(text.data() + start, i - start);
    out += rep;
    start = i + 1;
  }
  out.append(text.data() + start, text.size() - start);
}

std::string HtmlEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  AppendHtmlEscaped(out, text);
  return out;
}

namespace {

std::string FileAddress(std::string_view strAbsolute) {
  std::string s = "file://";
  s.reserve(s.size() + strAbsolute.size());
  for (char c : strAbsolute) {
    // As a signed char, a byte above 0x7F would be negative and pass the test for control
    // characters; unsigned, the bytes of UTF-8 names stay as they are. A tab (0x09) becomes "%09".
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) {
      static const char kHex[] = "0123456789ABCDEF";
      s += '%';
      s += kHex[u >> 4];
      s += kHex[u & 0x0F];
    } else {
      s += c;
    }
  }
  return s;
}

}  // namespace

std::string ImageAddress(const std::string& strImagePath) {
  if (!strImagePath.empty() && strImagePath[0] == '/') return FileAddress(strImagePath);
  std::string strCwd;
  // Called with a null buffer, getcwd allocates the result itself, so it has to be released with
  // free. On failure strCwd stays empty.
  if (char* p = getcwd(nullptr, 0)) {
    strCwd = p;
    free(p);
  }
  // The empty test comes first because back() on an empty string is undefined. A current folder of
  // "/" gets no second slash.
  if (strCwd.empty() || strCwd.back() != '/') strCwd += '/';
  std::string strRel = strImagePath;
  while (strRel.compare(0, 2, "./") == 0) strRel.erase(0, 2);
  return FileAddress(strCwd + strRel);
}

// The table is tried first, then the two prefix rules, so a table row can override a rule.
// "iso_8859-15" has the key "ISO885915", matches no row and becomes "ISO-8859-15". The length
// tests keep a bare "ISO8859" or "WINDOWS" from producing a name without a number.
std::string HtmlCharsetName(const std::string& strCodePage) {
  const std::string key = CharsetKey(strCodePage);
  for (const CCharsetRow& row : kCharsets)
    if (key == row.pszIconv) return row.pszHtml;
  // ISO-8859-n under any of its spellings (ISO8859-n, ISO_8859-n).
  if (key.compare(0, 7, "ISO8859") == 0 && key.size() > 7) return "ISO-8859-" + key.substr(7);
  // Windows code pages by number (WINDOWS-1252 as iconv also takes it).
  if (key.compare(0, 7, "WINDOWS") == 0 && key.size() > 7) return "windows-" + key.substr(7);
  // An unknown name goes back in its original spelling, not as the key.
  return strCodePage;
}

std::string MakeBuiltinHtmlReport(const CReportTable& t) {
  const size_t n = t.GetRowCount();
  // Escaped once for both HREF and SRC; a double quote in a file name would otherwise end the
  // attribute.
  std::string strAddress = HtmlEscape(ImageAddress(t.m_strImagePath));
  std::string s;
  s.reserve(4096 + n * 96);
  s += kHead;
  // The page is written in the code page of the setting: it says so.
  AppendHtmlEscaped(s, HtmlCharsetName(GetCodePage()));
  s += kHeadRest;
  AppendHtmlEscaped(s, t.m_strImagePath);
  s += "</TITLE>\r\n<STYLE TYPE=\"text/css\">\r\n<!--\r\n";
  s += kStyleSheet;
  s += "-->\r\n</STYLE>\r\n</HEAD>\r\n<BODY>\r\n<div STYLE=\"text-align:center;\">\r\n<A HREF=\"";
  s += strAddress;
  s += "\"><IMG SRC=\"";
  s += strAddress;
  s += kInfoTableStart;
  AppendInfoCells(s, t.m_info);
  s += kMainTableStart;
  for (size_t i = 0; i < n; ++i) {
    s += "<TR>\r\n";
    // A heading fills the three columns with two cells, the first spanning two, so its third
    // column text is not shown.
    if (t.m_aRowKind[i] == kRowHeading) {
      s += "\t<TH COLSPAN=\"2\" ABBR=\"ifd\">";
      AppendHtmlEscaped(s, t.m_aColText[0][i]);
      s += "</TH>\r\n\t<TH ABBR=\"count\">";
      AppendHtmlEscaped(s, t.m_aColText[1][i]);
      s += "</TH>\r\n";
    } else {
      for (int c = 0; c < 3; ++c) {
        s += "\t<TD>";
        AppendHtmlEscaped(s, t.m_aColText[c][i]);
        s += "</TD>\r\n";
      }
    }
    s += "</TR>\r\n";
  }
  s += kPageEnd;
  return s;
}
