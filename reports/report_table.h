// The report table: the in-memory form of one image's Exif data from which every
// report is made, and the text report.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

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

class CReportTable {
 public:
  // The rows: column 0 "TAG ID", column 1 "タグ名称", column 2 "データ".
  std::vector<std::string> m_aColText[3];
  std::vector<unsigned> m_aRowKind;
  std::string m_strInfo;
  std::string m_strFileAttr[5];  // size, creation, last write, last access, byte order
  std::string m_strImagePath;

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
// to the code page, no byte-order mark. False when the file cannot be written.
bool WriteReportFile(const std::string& strPath, const std::string& strReport);

// The information block of a loaded image: six lines, each starting "\r\n", of file
// name, size, the three file times and the byte order ("\r\nファイル名 : \t" ...).
std::string MakeInfoBlock(const std::string& strPath, const std::string attr[5]);


// The one loader of an image file for a table: opens strPath (CMyFile mode nOpenMode),
// clears the table's rows, information block and attribute texts, loads the file into
// exif and, when that succeeds, sets the attribute texts, the image path and the
// information block (MakeInfoBlock, without a line end after it). The rows are left
// to the caller.
ImageLoadResult LoadImageTable(const std::string& strPath, int nOpenMode, CMyExif& exif, CReportTable& table);
