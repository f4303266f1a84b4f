// The summary CSV: one file with a line per JPEG photo of a folder, its columns the
// ticked rows of the tag catalogue.
//
//   "-","-","0x010E"                       the ID texts of the ticked rows
//   "ファイル名","ファイルサイズ","画像タイトル"   their name texts
//   "a.jpg","1,234","Sunset"               one line per photo with Exif data, in the
//   "b.jpg","2,345",-                      sorted order of the full paths; - for a tag
//                                          that is absent or renders as nothing
//
// The file part (rows 1 to 5) comes first, each ticked piece quoted and followed by a
// comma, the byte order unquoted ("リトルエンディアン,"); then the tag part, IFD by IFD
// in list order, with the trailing commas of the tag part removed. Lines end "\r\n".
// A double quote inside a value is doubled, so a spreadsheet keeps the columns; a line
// break inside a value stays between its quotes. The file is written in the code page.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/exif_format.h"
#include "jobs/folder_job_result.h"
#include "summary/catalogue_ticks.h"

// The columns of one run, taken from the ticked rows.
class CSummaryColumns {
 public:
  explicit CSummaryColumns(const CCatalogueTicks& ticks);

  // The two heading lines (UTF-8), each ending "\r\n".
  const std::string& Heading() const { return m_strHeading; }
  // Appends the line (UTF-8) of the photo at strPath. False, nothing appended, when it
  // cannot be opened or holds no Exif data. Reads the Exif segment only.
  bool AppendImageLine(const std::string& strPath, std::string& out) const;

 private:
  bool m_bFileRow[kRowByteOrder + 1] = {};
  bool m_bNeedTimes = false;
  struct CTagColumn {
    int nIfd;
    uint16_t wTag;
  };
  std::vector<CTagColumn> m_tagColumns;  // in row order, as the heading lists them
  std::string m_strHeading;
};

// The photos of strFolder (jobs/photo_kind.h), those of its subfolders too with
// bSubFolders, as full paths sorted by plain byte order.
// The walk polls the cancel request per entry; a cancelled walk keeps what it found.
// False when strFolder itself cannot be read.
bool CollectSummaryFiles(const std::string& strFolder, bool bSubFolders, std::vector<std::string>& files);

// The whole CSV in the code page: the heading lines, then a line per photo of files
// that loads with Exif data. fnProgress, when set, is called after each file with
// the number done so far. Memory grows with the CSV, not with the photos.
// With nThreads above 1 the photos are loaded and rendered on that many workers; the
// lines and the progress still come in the order of files, so the CSV is the same.
// The cancel request is read between photos: once set, no further line is added and
// the CSV of the photos before it is returned.
std::string MakeSummaryCsv(const CSummaryColumns& columns, const std::vector<std::string>& files,
                           const std::function<void(size_t nDone)>& fnProgress = {}, size_t nThreads = 1);
// The same, showing the run on view (the photos listed as counted, the progress) and
// telling how it ended in *pResult when given.
class CFolderJobView;
std::string MakeSummaryCsv(const CSummaryColumns& columns, const std::vector<std::string>& files,
                           CFolderJobView& view, size_t nThreads, CFolderJobResult* pResult);
