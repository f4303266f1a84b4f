// The HTML template engine: fills a page of the user's own from a report table by
// plain text substitution. It knows nothing of HTML.
//
// Page placeholders (anywhere):  $Name $ImgName $ImgPath $FileSize $Create $Make
//                                $Access $ByteOrd
// Loop block:                    $S_LOOP ... $E_LOOP, replaced by the generated rows
// Row patterns (inside it):      $s_LoopH heading pattern $e_LoopH   ($IFD $Count)
//                                $s_LoopI entry pattern $e_LoopI     ($1st $2nd $3rd)
//
// Placeholders and markers are matched with their case, and only in the template's
// own text: a value put into the page (a file name, an Exif text) is never scanned
// again, so text from a photo cannot add markers or pull in other values. Every value
// is HTML-escaped as it is inserted.
#pragma once

#include <string>
#include <string_view>

class CReportTable;

// A report larger than this is refused: a small template whose row pattern is
// repeated for every row can otherwise fill gigabytes for one photo.
constexpr size_t kMaxReportBytes = 64u << 20;
// Pages up to this size are filled on every worker thread at once; larger ones by at
// most two threads at a time.
constexpr size_t kUsualReportBytes = 4u << 20;

// The filled page for the template text (already decoded from the code page). A page
// that would be larger than kMaxReportBytes gives "" and *pbTooLarge true.
std::string FillHtmlTemplate(const CReportTable& table, std::string_view strTemplate, bool* pbTooLarge = nullptr);
