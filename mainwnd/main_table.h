// The main window's texts that need no window: the report table and information block
// of the shown photo, made from its document, and the cell text the virtual list is
// given.
#pragma once

#include <string>

#include "reports/report_table.h"

class CPhotoDocument;

// The list's text buffer, in UTF-16 code units, terminator included.
constexpr size_t kListTextBuffer = 260;

// The rows the list shows: the document's first kMaxReportRows.
size_t ShownRowCount(const CPhotoDocument& doc);

// The report table of the shown photo, as a report of its file would have it: the
// first kMaxReportRows rows (entry rows carry their IFD index), the path and the
// information block's fields (no line end after its text).
// False when the document has more rows than the table holds.
bool FillShownTable(CReportTable& table, const CPhotoDocument& doc);

// The information block of the shown photo's file ("" when nothing is open).
std::string ShownInfoBlock(const CPhotoDocument& doc);

// A cell's text as the list shows it: every line break (CR LF, LF, CR, vertical tab,
// form feed, NEL, the Unicode line and paragraph separators) becomes one visible mark, so a value stays on its one row; then cut to the list's buffer.
std::string ListCellText(const std::string& strText);
extern const char* const kLineBreakMark;  // "↵"

// The text cut to nBuffer - 1 UTF-16 code units (a surrogate pair is never split).
std::string CutToBuffer(const std::string& strText, size_t nBuffer);
