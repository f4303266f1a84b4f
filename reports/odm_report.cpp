/*
 * Lays out the whole file in one string: the fixed blocks are written at their offsets into a
 * zero-filled buffer, then the records are appended behind it. The fixed texts are already code
 * page 932 bytes, while the records are collected in the program's own encoding and converted at
 * the end. The result is therefore final bytes and must be written as it is, not through
 * WriteReportFile, which would convert it again.
 */
#include "reports/odm_report.h"

#include <cstdint>
#include <cstring>

#include "platform/codepage.h"
#include "reports/report_table.h"

namespace {

// Each block starts where the one before ends: 100 + 1192 = 1292, 1292 + 16 = 1308, 1308 + 240 =
// 1548, 1548 + 1536 = 3084.
constexpr size_t kHeader = 0, kColumns = 100, kNumbers = 1292, kFonts = 1308, kFolder = 1548, kImage = 3084;

// The fixed texts as the sibling program reads them (code page 932 bytes).
constexpr const char kColName1[] = "TAG ID";
constexpr const char kColName2[] = "\x83\x5E\x83\x4F\x96\xBC\x8F\xCC";  // タグ名称
constexpr const char kColName3[] = "\x83\x66\x81\x5B\x83\x5E";          // データ
constexpr const char kFontFace[] = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ Ｐゴシック

void Put8(std::string& b, size_t at, uint8_t v) { b[at] = static_cast<char>(v); }
void Put16(std::string& b, size_t at, uint16_t v) {
  b[at] = static_cast<char>(v & 0xFF);
  b[at + 1] = static_cast<char>(v >> 8);
}
// Shifting gives little-endian bytes on any host: 7000 (0x1B58) is stored as 58 1B 00 00.
void Put32(std::string& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Copies no ending zero; the zero-filled buffer supplies it, so a text has to be shorter than its
// field. No Put function checks bounds.
void PutText(std::string& b, size_t at, const char* text) { memcpy(&b[at], text, strlen(text)); }

// Appends a text with the record's framing bytes turned into spaces.
void AppendField(std::string& out, const std::string& text, bool bKeepLineFeeds) {
  for (char c : text) {
    if (c == '\x07' || c == '\x08' || (c == '\n' && !bKeepLineFeeds)) c = ' ';
    out.push_back(c);
  }
}

}  // namespace

std::string BuildOdmImage(const CReportTable& t) {
  const size_t n = t.GetRowCount();
  std::string b(kOdmFixedSize, '\0');

  PutText(b, kHeader + 0, "DM");
  Put8(b, kHeader + 2, 1);
  Put8(b, kHeader + 3, 1);
  Put32(b, kHeader + 4, static_cast<uint32_t>(n));
  Put32(b, kHeader + 8, 0);
  // Has to equal the size b was created with, since the records are appended right there.
  Put32(b, kHeader + 12, kOdmFixedSize);
  Put8(b, kHeader + 16, 4);

  const char* const names[3] = {kColName1, kColName2, kColName3};
  // Starts at 1, leaving slot 0 zero. For k = 2 the values go to offsets 108 and 152 and the name
  // to 388.
  for (int k = 1; k <= 3; ++k) {
    Put32(b, kColumns + 4 * k, 100u * k);
    Put32(b, kColumns + 44 + 4 * k, 2048);
    PutText(b, kColumns + 88 + 100 * k, names[k - 1]);
  }
  Put16(b, kColumns + 1188, 4);
  Put16(b, kColumns + 1190, 1);

  for (int i = 0; i < 4; ++i) Put8(b, kNumbers + i, 1);
  Put32(b, kNumbers + 4, 7000);
  Put32(b, kNumbers + 8, 7000);
  Put32(b, kNumbers + 12, 6000);

  for (int k = 0; k < 4; ++k) {
    size_t at = kFonts + 60 * k;
    Put32(b, at, 0);
    Put32(b, at + 4, 0xFF00);
    Put16(b, at + 8, 90);
    PutText(b, at + 10, kFontFace);
  }

  PutText(b, kFolder + 0, "C:\\");
  PutText(b, kFolder + 260, "*");
  PutText(b, kFolder + 1422, "Sample *");
  Put32(b, kFolder + 1528, 2);
  Put8(b, kFolder + 1533, 1);

  for (int i = 0; i < 5; ++i) Put8(b, kImage + i, 1);
  PutText(b, kImage + 6, "img\\");

  // The records as one text, converted to the code page in one piece.
  std::string r;
  r.reserve(512 + n * 64);
  // A table without rows gives the fixed blocks alone: the information block and image path travel
  // only in the first record.
  for (size_t i = 0; i < n; ++i) {
    r.push_back('\x07');
    for (int c = 0; c < 3; ++c) {
      AppendField(r, t.m_aColText[c][i], false);
      r.push_back('\x07');
    }
    r.push_back('\x0A');
    if (i == 0) {
      r += "画像情報";
      // Line feeds are kept here because the block spans several lines; its end is marked by 08
      // instead.
      AppendField(r, t.InfoBlock(), true);
      r.push_back('\x08');
      AppendField(r, t.m_strImagePath, false);
      r.push_back('\x08');
    } else {
      r += "\x08\x08";
    }
  }
  // Only the records are converted; b holds binary integers and text already in its final bytes.
  b += ToCodePage(r);
  return b;
}
