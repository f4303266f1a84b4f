// The ODM file of a report table: the data file of the sibling data-management
// program, one record per table row, three columns.
//
// All integers are unsigned little-endian; text fields hold code-page bytes ended by
// a zero within their zero-filled width; bytes not named are zero.
//
//   offset  size  block
//        0   100  file header:  "DM" (2) | 1 (1) | 1 (1) | record count N (4) | 0 (4)
//                               | first record offset 3196 (4) | 4 (1)
//      100  1192  column block: eleven slots k = 0..10, slots 1..3 used:
//                               +4k first value (4): 100, 200, 300
//                               +44+4k second value (4): 2048
//                               +88+100k name text[100]: "TAG ID", "タグ名称", "データ"
//                               +1188 4 (2) | +1190 1 (2)
//     1292    16  numbers:      1 1 1 1 (1 each) | 7000 (4) | 7000 (4) | 6000 (4)
//     1308   240  fonts:        four entries of 60 at 60k: 0 (4) | 0xFF00 (4) | 90 (2)
//                               | face text at +10: "ＭＳ Ｐゴシック"
//     1548  1536  folder:       "C:\" at 0 | "*" at 260 | "Sample *" at 1422
//                               | 2 (4) at 1528 | 1 (1) at 1533
//     3084   112  image:        1 (1) at 0..4 | "img\" at 6
//     3196     -  records
//
// Record i: 07 col0 07 col1 07 col2 07 0A, then for i = 0 "画像情報" + the information
// block (with its line ends and tabs) + 08 + image path + 08, for later records 08 08.
// The framing bytes 07 and 08 (and 0A inside a column) found in a text are written as
// spaces, so a text from a photo cannot shift the fields.
#pragma once

#include <string>

class CReportTable;

constexpr size_t kOdmFixedSize = 3196;

// The whole file image.
std::string BuildOdmImage(const CReportTable& table);
