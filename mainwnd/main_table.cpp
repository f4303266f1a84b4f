/*
 * Prepares the shown photo's texts for the list and the reports. FillShownTable copies the
 * document's rows, up to a limit, with the path and file attributes; ShownInfoBlock builds its
 * text from the same attributes. ListCellText works on one cell, replacing line breaks before
 * CutToBuffer shortens the result.
 */
#include "mainwnd/main_table.h"

#include <algorithm>

#include "document/photo_document.h"
#include "platform/utf8.h"
#include "engine/file_attr.h"

const char* const kLineBreakMark = "\u21B5";

size_t ShownRowCount(const CPhotoDocument& doc) { return std::min(doc.Rows().size(), kMaxReportRows); }

namespace {

FileAttrTexts ShownAttrTexts(const CPhotoDocument& doc) {
  return MakeFileAttrTexts(doc.GetFileStatus(), doc.Exif().IsBigEndian());
}

}  // namespace

bool FillShownTable(CReportTable& table, const CPhotoDocument& doc) {
  // Cleared before the open check, so a closed document leaves nothing of the previous photo
  // behind.
  table.ClearRows();
  table.m_info = CReportInfo();
  table.m_strImagePath.clear();
  if (!doc.IsOpen()) return true;
  const size_t n = ShownRowCount(doc);
  for (size_t i = 0; i < n; ++i) {
    const CTableRow& row = doc.Rows()[i];
    for (int c = 0; c < 3; ++c) table.m_aColText[c].push_back(row.aText[c]);
    table.m_aRowKind.push_back(row.IsHeading() ? kRowHeading : static_cast<unsigned>(row.nIfd));
  }
  table.m_strImagePath = doc.GetPath();
  table.m_info.bShown = true;
  table.m_info.strPath = doc.GetPath();
  table.m_info.attr = ShownAttrTexts(doc);
  return n == doc.Rows().size();
}

std::string ShownInfoBlock(const CPhotoDocument& doc) {
  if (!doc.IsOpen()) return std::string();
  return MakeInfoBlock(doc.GetPath(), ShownAttrTexts(doc));
}

std::string CutToBuffer(const std::string& strText, size_t nBuffer) {
  // Without this, nBuffer - 1 would wrap round to a huge limit.
  if (nBuffer == 0) return std::string();
  const size_t nMax = nBuffer - 1;
  size_t nUnits = 0;
  size_t i = 0;
  while (i < strText.size()) {
    const CUtf8Char ch = DecodeUtf8At(strText, i);
    const size_t nCharUnits = ch.cp >= 0x10000 ? 2 : 1;
    // With nBuffer 3 the limit is 2 units: "a" takes one and a following U+1F600 needs two, so the
    // text ends after "a".
    if (nUnits + nCharUnits > nMax) break;
    nUnits += nCharUnits;
    i += ch.nLen;
  }
  return strText.substr(0, i);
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
  // Each kind of break contains one of these bytes. C2 and E2 also begin ordinary characters, such
  // as "©", which go through the loop and come out unchanged.
  if (strText.find_first_of("\r\n\v\f\xC2\xE2") == std::string::npos) return CutToBuffer(strText, kListTextBuffer);
  std::string s;
  s.reserve(strText.size() + 8);
  for (size_t i = 0; i < strText.size();) {
    if (size_t n = LineBreakAt(strText, i)) {
      s += kLineBreakMark;
      i += n;
    } else {
      // Copying byte by byte cannot misread a character: UTF-8 continuation bytes never equal the
      // first byte of a break.
      s += strText[i++];
    }
  }
  return CutToBuffer(s, kListTextBuffer);
}
