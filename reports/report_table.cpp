/*
 * Loads one photo into a report table and turns the table into text. LoadTargetFile calls
 * LoadTarget, which has LoadImageTable open and read the file and then adds the rows with
 * FillRows; the report writers afterwards only read the table. The lines of the information block
 * are defined once, in MakeInfoLines, for the text and HTML forms alike. Texts keep the program's
 * own encoding until WriteReportFile converts the finished report.
 */
#include "reports/report_table.h"

#include "platform/message_box.h"
#include "engine/exif.h"
#include "engine/table_rows.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/safe_write.h"

// Leaves m_info and m_strImagePath alone; LoadImageTable resets m_info itself.
void CReportTable::ClearRows() {
  for (auto& col : m_aColText) col.clear();
  m_aRowKind.clear();
}

void CReportTable::FillRows(CMyExif& exif, int nEntryKind) {
  for (auto& col : m_aColText) col.reserve(kMaxReportRows);
  m_aRowKind.reserve(kMaxReportRows);
  // Rows already present count against the limit: with 150 there is room for 50. The comparison
  // keeps the unsigned subtraction from wrapping.
  const size_t nRoom = kMaxReportRows > m_aRowKind.size() ? kMaxReportRows - m_aRowKind.size() : 0;
  ForEachTableRow(exif, nRoom, [&](CTableRow& row) {
    // Each row adds one text to every column and one kind, which keeps the four vectors the same
    // length; GetRowCount and the writers' indexing rely on that.
    for (int c = 0; c < 3; ++c) m_aColText[c].push_back(std::move(row.aText[c]));
    m_aRowKind.push_back(row.IsHeading() ? kRowHeading
                         : nEntryKind < 0 ? static_cast<unsigned>(row.nIfd)
                                          : static_cast<unsigned>(nEntryKind));
  });
}

namespace {

// The lines hold views into strPath and attr, so both must outlive the returned array.
std::array<CInfoLine, kInfoLineCount> MakeInfoLines(const std::string& strPath, const FileAttrTexts& attr) {
  return {{
      {"ファイル名 : ", strPath, ""},
      {"ファイルサイズ : ", attr[kAttrSize], " バイト"},
      {"作成日時 : ", attr[kAttrCreated], ""},
      {"更新日時 : ", attr[kAttrModified], ""},
      {"アクセス日時 : ", attr[kAttrAccessed], ""},
      {"バイトオーダー : ", attr[kAttrByteOrder], ""},
  }};
}

}  // namespace

std::array<CInfoLine, kInfoLineCount> InfoLines(const CReportInfo& info) {
  return MakeInfoLines(info.strPath, info.attr);
}

std::string MakeInfoBlock(const std::string& strPath, const FileAttrTexts& attr) {
  std::string s;
  s.reserve(256);
  for (const CInfoLine& line : MakeInfoLines(strPath, attr)) {
    s += "\r\n";
    s += line.label;
    s += '\t';
    s += line.value;
    s += line.unit;
  }
  return s;
}

std::string CReportTable::InfoBlock() const {
  if (!m_info.bShown) return std::string();
  std::string s = MakeInfoBlock(m_info.strPath, m_info.attr);
  if (m_info.bLineEnd) s += "\r\n";
  return s;
}

ImageLoadResult LoadImageTable(const std::string& strPath, int nOpenMode, CMyExif& exif, CReportTable& table) {
  CMyFile file;
  if (!file.Open(strPath, nOpenMode)) return kImageCannotOpen;
  // The status has to be read while the file is still open; it supplies the size and times further
  // down.
  const CFileStatus status = file.GetStatus();
  table.ClearRows();
  // From here until the load succeeds the table has no information block, so a photo that fails
  // cannot show the previous one's.
  table.m_info = CReportInfo();
  const ExifLoad r = exif.LoadFile(&file);
  file.Close();
  // Every failure other than kNotPhoto is reported as missing Exif data.
  if (r != ExifLoad::kLoaded) return r == ExifLoad::kNotPhoto ? kImageNotJpegOrTiff : kImageNoExif;
  table.m_strImagePath = strPath;
  table.m_info.bShown = true;
  table.m_info.strPath = strPath;
  table.m_info.attr = MakeFileAttrTexts(status, exif.IsBigEndian());
  return kImageLoaded;
}

ImageLoadResult CReportTable::LoadTarget(const std::string& strPath) {
  CMyExif exif;
  // A report only reads the photo: one on a read-only medium or owned by someone else
  // is reported like any other.
  const ImageLoadResult r = LoadImageTable(strPath, CMyFile::modeRead, exif, *this);
  if (r == kImageLoaded) {
    // Set after the load because LoadImageTable replaces m_info as a whole.
    m_info.bLineEnd = true;
    FillRows(exif, 0);
  }
  return r;
}

bool CReportTable::LoadTargetFile(bool bSilent, const std::string& strPath) {
  switch (LoadTarget(strPath)) {
    case kImageLoaded:
      return true;
    case kImageCannotOpen:
      if (!bSilent) ShowError("ファイルが開けません。\r\n\r\n" + strPath);
      return false;
    case kImageNotJpegOrTiff:
      if (!bSilent) ShowError("JPEGファイルではありません。");
      return false;
    default:
      if (!bSilent) ShowError("Exif情報がありません。");
      return false;
  }
}

std::string CReportTable::MakeTextReport() const {
  std::string s;
  size_t n = GetRowCount();
  s.reserve(256 + n * 64);
  s += "画像情報\r\n";
  // The block starts with "\r\n", which leaves an empty line under the title; its own line end and
  // the one added next leave another after it.
  s += InfoBlock();
  s += "\r\n";
  s += "TAG ID : タグ名称 : データ\r\n\r\n";
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && m_aRowKind[i] == kRowHeading) s += "\r\n";
    for (int c = 0; c < 3; ++c) {
      s += m_aColText[c][i];
      // Added after the last column too and trimmed below: "A", "B", "" gives "A : B :  : " and
      // ends as "A : B". The trim also takes colons and spaces ending a value, but stops at the
      // line feed of the line before.
      s += " : ";
    }
    // Trailing spaces and colons go: an empty value ends the line after the name.
    while (!s.empty() && (s.back() == ' ' || s.back() == ':')) s.pop_back();
    s += "\r\n";
  }
  return s;
}

bool WriteReportFile(const std::string& strPath, const std::string& strReport, unsigned nFlags) {
  return SafeWriteFile(strPath, ToCodePage(strReport), nFlags);
}
