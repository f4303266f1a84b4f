// The main window's rows and texts that need no window: the row tables filled from the
// model, the cell text the virtual list is given, and the modified marker of the caption.
#pragma once

#include <string>

#include "reports/report_table.h"

class CMyExif;

// The list's text buffer, in UTF-16 code units, terminator included.
constexpr size_t kListTextBuffer = 260;

// Rows the model asks for: one heading per non-empty IFD plus one per entry.
size_t CountModelRows(const CMyExif& exif);

// Rebuilds the rows of the table from the model (entry rows carry their IFD index).
// False when the model has more rows than the table holds: the first kMaxReportRows
// rows are kept.
bool FillMainTable(CReportTable& table, CMyExif& exif);

// The table's information block and attribute texts for the file at strPath (read from
// disk now): after a save under another name the window shows the file that the next
// save writes. The rows stay. False when the file cannot be read.
bool ShowTableFile(CReportTable& table, const std::string& strPath, bool bBigEndian);

// A cell's text as the list shows it: every line break (CR LF, LF, CR, vertical tab,
// form feed, NEL, the Unicode line and paragraph separators) becomes one visible mark, so a value stays on its one row; then cut to the list's buffer.
std::string ListCellText(const std::string& strText);
extern const char* const kLineBreakMark;  // "↵"

// The text cut to nBuffer - 1 UTF-16 code units (a surrogate pair is never split).
std::string CutToBuffer(const std::string& strText, size_t nBuffer);

// The caption with its trailing "*" characters removed and one "*" appended.
std::string MarkCaptionModified(const std::string& strCaption);
// The window counts as modified while its caption contains a "*".
bool IsCaptionModified(const std::string& strCaption);
