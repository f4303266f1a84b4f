// The report table: the in-memory form of one image's Exif data from which every
// report is made, and the text report.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/file_attr.h"

class CMyExif;

constexpr unsigned kRowHeading = 100;  // row kind of an IFD heading row
constexpr size_t kMaxReportRows = 200; // the table holds at most 200 rows, headings included

// What LoadImageTable found.
enum ImageLoadResult {
  kImageLoaded = 0,
  kImageNotJpegOrTiff = 1,  // LoadFile found no kind of photo it reads
  kImageNoExif = 2,         // LoadFile found a photo without a usable Exif block
  kImageCannotOpen = 3,     // the file could not be opened: table and model untouched
};

// The information block of a report as fields. Each writer makes its own text of them,
// so nothing a file name holds (a tab, a line break, a quote) can split a field or a row.
struct CReportInfo {
  bool bShown = false;    // a loaded photo has a block; an empty table has none
  std::string strPath;    // the file name line
  FileAttrTexts attr;     // size, creation, last write, last access, byte order
  bool bLineEnd = false;  // its text ends "\r\n" (a table loaded for a report)
};

// One line of the block: the label ("ファイル名 : "), the value and its unit (" バイト"
// after the size, else ""). The views point into the CReportInfo.
struct CInfoLine {
  std::string_view label;
  std::string_view value;
  std::string_view unit;
};
constexpr size_t kInfoLineCount = 6;
// The lines of a shown block: file name, size, the three times, byte order.
std::array<CInfoLine, kInfoLineCount> InfoLines(const CReportInfo& info);

class CReportTable {
 public:
  // The rows: column 0 "TAG ID", column 1 "タグ名称", column 2 "データ".
  std::vector<std::string> m_aColText[3];
  std::vector<unsigned> m_aRowKind;
  CReportInfo m_info;
  std::string m_strImagePath;

  // The information block as text, as the text report and the ODM record show it:
  // MakeInfoBlock, "\r\n" after it with m_info.bLineEnd; "" when there is no block.
  std::string InfoBlock() const;

  size_t GetRowCount() const { return m_aRowKind.size(); }
  void ClearRows();
  // Adds the heading and entry rows of every non-empty IFD, at most kMaxReportRows
  // rows in all. nEntryKind: the kind stored for entry rows (-1: the IFD index).
  void FillRows(CMyExif& exif, int nEntryKind);

  // Fills the table from the image file. False when it cannot be opened for reading
  // and writing or holds no readable Exif data; unless bSilent a message box says why.
  bool LoadTargetFile(bool bSilent, const std::string& strPath);
  // The same without a message: what the load found.
  ImageLoadResult LoadTarget(const std::string& strPath);

  // The whole text report (never empty).
  std::string MakeTextReport() const;
};

// The report file write: create or truncate the file and write the report converted
// to the code page, no byte-order mark, with the safe write's nFlags (no flush by
// default). False when the file cannot be written.
bool WriteReportFile(const std::string& strPath, const std::string& strReport, unsigned nFlags = 0);

// The information block of a loaded image as text: the six lines of InfoLines, each
// starting "\r\n", a tab between label and value ("\r\nファイル名 : \t" ...).
std::string MakeInfoBlock(const std::string& strPath, const FileAttrTexts& attr);


// The one loader of an image file for a table: opens strPath (CMyFile mode nOpenMode),
// clears the table's rows and information block, loads the file into exif and, when
// that succeeds, sets the image path and the information block's fields (without a
// line end after its text). The rows are left to the caller.
ImageLoadResult LoadImageTable(const std::string& strPath, int nOpenMode, CMyExif& exif, CReportTable& table);
