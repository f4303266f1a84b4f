#include "mainwnd/main_table.h"

#include "engine/exif.h"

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
    unsigned char b = static_cast<unsigned char>(strText[i]);
    size_t nLen = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    size_t nCharUnits = nLen == 4 ? 2 : 1;
    if (nUnits + nCharUnits > nMax || i + nLen > strText.size()) break;
    nUnits += nCharUnits;
    i += nLen;
  }
  return strText.substr(0, i);
}

std::string MarkCaptionModified(const std::string& strCaption) {
  std::string s = strCaption;
  while (!s.empty() && s.back() == '*') s.pop_back();
  return s + "*";
}

bool IsCaptionModified(const std::string& strCaption) { return strCaption.find('*') != std::string::npos; }
