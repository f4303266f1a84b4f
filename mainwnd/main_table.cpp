#include "mainwnd/main_table.h"

#include "engine/exif.h"
#include "platform/utf8.h"
#include "platform/file_io.h"
#include "platform/str_format.h"

const char* const kLineBreakMark = "\u21B5";

size_t CountModelRows(const CMyExif& exif) {
  size_t n = 0;
  for (int i = 0; i < kIfdCount; ++i) {
    size_t k = static_cast<size_t>(exif.GetEntryCount(i));
    if (k > 0) n += 1 + k;
  }
  return n;
}

bool FillMainTable(CReportTable& table, CMyExif& exif) {
  table.ClearRows();
  table.FillRows(exif, -1);
  return CountModelRows(exif) <= kMaxReportRows;
}

std::string CutToBuffer(const std::string& strText, size_t nBuffer) {
  if (nBuffer == 0) return std::string();
  const size_t nMax = nBuffer - 1;
  size_t nUnits = 0;
  size_t i = 0;
  while (i < strText.size()) {
    const CUtf8Char ch = DecodeUtf8At(strText, i);
    const size_t nCharUnits = ch.cp >= 0x10000 ? 2 : 1;
    if (nUnits + nCharUnits > nMax) break;
    nUnits += nCharUnits;
    i += ch.nLen;
  }
  return strText.substr(0, i);
}

std::string MarkCaptionModified(const std::string& strCaption) {
  std::string s = strCaption;
  while (!s.empty() && s.back() == '*') s.pop_back();
  return s + "*";
}

bool IsCaptionModified(const std::string& strCaption) { return strCaption.find('*') != std::string::npos; }

bool ShowTableFile(CReportTable& table, const std::string& strPath, bool bBigEndian) {
  CFileStatus status;
  if (!GetFileStatus(strPath, status)) return false;
  table.m_strImagePath = strPath;
  table.m_strFileAttr[0] = FormatFileSize(status.m_size);
  table.m_strFileAttr[1] = FormatFileTime(status.m_ctime);
  table.m_strFileAttr[2] = FormatFileTime(status.m_mtime);
  table.m_strFileAttr[3] = FormatFileTime(status.m_atime);
  table.m_strFileAttr[4] = bBigEndian ? "ビッグエンディアン" : "リトルエンディアン";
  table.m_strInfo = MakeInfoBlock(strPath, table.m_strFileAttr);
  return true;
}

namespace {
// The length of the line break starting at strText[i] (CR LF counts as one), else 0:
// CR, LF, vertical tab, form feed, and in UTF-8 NEL (U+0085), the line separator
// (U+2028) and the paragraph separator (U+2029), which the toolkit draws as new lines.
size_t LineBreakAt(const std::string& strText, size_t i) {
  const unsigned char c = static_cast<unsigned char>(strText[i]);
  if (c == '\r') return i + 1 < strText.size() && strText[i + 1] == '\n' ? 2 : 1;
  if (c == '\n' || c == '\v' || c == '\f') return 1;
  if (c == 0xC2 && strText.compare(i, 2, "\xC2\x85") == 0) return 2;
  if (c == 0xE2 && (strText.compare(i, 3, "\xE2\x80\xA8") == 0 || strText.compare(i, 3, "\xE2\x80\xA9") == 0))
    return 3;
  return 0;
}
}  // namespace

std::string ListCellText(const std::string& strText) {
  if (strText.find_first_of("\r\n\v\f\xC2\xE2") == std::string::npos) return CutToBuffer(strText, kListTextBuffer);
  std::string s;
  s.reserve(strText.size() + 8);
  for (size_t i = 0; i < strText.size();) {
    if (size_t n = LineBreakAt(strText, i)) {
      s += kLineBreakMark;
      i += n;
    } else {
      s += strText[i++];
    }
  }
  return CutToBuffer(s, kListTextBuffer);
}
