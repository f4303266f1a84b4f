#include "mainwnd/main_table.h"

#include "engine/exif.h"
#include "platform/utf8.h"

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
