// The CSV text and the ODM file of a report table.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/codepage.h"
#include "reports/csv_report.h"
#include "reports/file_out.h"
#include "reports/odm_report.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

// Puts four bytes together lowest first, so 7C 0C 00 00 reads as 3196. The uint8_t casts matter
// where char is signed: a byte such as 0xFF would otherwise widen to a negative value and set the
// upper bits too. The caller must make sure that at + 3 lies inside the string.
uint32_t U32At(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
         uint32_t(uint8_t(b[at + 3])) << 24;
}
// The two bytes are joined in int arithmetic and then narrowed, so 5A 00 gives 90 whatever the
// byte order of the host.
uint16_t U16At(const std::string& b, size_t at) { return uint16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); }
// The zero-ended text of a field.
std::string TextAt(const std::string& b, size_t at) { return std::string(b.c_str() + at); }

}  // namespace

TEST(Csv, ExactTextOfASmallTable) {
  CReportTable t;
  // The path holds quotes on purpose: inside a quoted CSV field each one must come out doubled, so
  // "q" becomes ""q"" in the file name line below.
  FillSmallTable(t, "/pics/\"q\".jpg");
  EXPECT_EQ(MakeCsvReport(t),
            "画像情報,,\r\n"
            "ファイル名 : ,\"/pics/\"\"q\"\".jpg\"\r\n"
            "ファイルサイズ : ,\"1,234 バイト\"\r\n"
            "作成日時 : ,\"2024年01月02日、03:04:05\"\r\n"
            "更新日時 : ,\"2024年02月03日、04:05:06\"\r\n"
            "アクセス日時 : ,\"2024年03月04日、05:06:07\"\r\n"
            "バイトオーダー : ,\"リトルエンディアン\"\r\n"
            ",,\r\n"
            "TAG ID,タグ名称,データ\r\n"
            "\"0th IFD\",\"2項目\",\"\"\r\n"
            "\"0x010F\",\"画像入力機器のメーカー名\",\"Maker\"\r\n"
            "\"0x010E\",\"画像タイトル\",\"<b>\"\"Tom & Jerry\"\"</b>\"\r\n"
            ",,\r\n"
            "\"GPS IFD\",\"1項目\",\"\"\r\n"
            "\"0x0000\",\"GPSタグのバージョン\",\"2.2.0.0\"\r\n");
}

TEST(Csv, MainWindowBlockAndCommas) {
  // Without the final line break of the block the text is the same; commas and line
  // breaks stay inside their quoted field.
  CReportTable a, b;
  FillSmallTable(a);
  FillSmallTable(b);
  b.m_info.bLineEnd = false;
  EXPECT_EQ(MakeCsvReport(a), MakeCsvReport(b));
  // The first index is the column and the second the row. Row 0 is the IFD heading, so [2][1] is
  // the data text of tag 0x010F.
  a.m_aColText[2][1] = "a,b\r\nc";
  EXPECT_NE(MakeCsvReport(a).find("\"0x010F\",\"画像入力機器のメーカー名\",\"a,b\r\nc\"\r\n"), std::string::npos);
}

TEST(Odm, FixedBlocksAndRecords) {
  CReportTable t;
  FillSmallTable(t);
  std::string b = BuildOdmImage(t);
  // The checks below index the string directly, so a short image has to end the test here.
  ASSERT_GE(b.size(), kOdmFixedSize);
  // Offsets are written as the start of a block plus the place inside it, as in 100 + 1188. The
  // second font entry sits 180 bytes after the first, hence 1308 + 180 + 4. The 5 at offset 4 is
  // the row count: two IFD headings and three tags.
  struct Field {
    size_t at;
    int width;  // 1, 2, 4
    uint32_t value;
  } fields[] = {
      {2, 1, 1}, {3, 1, 1}, {4, 4, 5}, {8, 4, 0}, {12, 4, 3196}, {16, 1, 4},
      {100 + 0, 4, 0}, {100 + 4, 4, 100}, {100 + 8, 4, 200}, {100 + 12, 4, 300}, {100 + 16, 4, 0},
      {100 + 44, 4, 0}, {100 + 48, 4, 2048}, {100 + 52, 4, 2048}, {100 + 56, 4, 2048}, {100 + 60, 4, 0},
      {100 + 1188, 2, 4}, {100 + 1190, 2, 1},
      {1292, 1, 1}, {1293, 1, 1}, {1294, 1, 1}, {1295, 1, 1}, {1296, 4, 7000}, {1300, 4, 7000}, {1304, 4, 6000},
      {1308, 4, 0}, {1312, 4, 0xFF00}, {1316, 2, 90}, {1308 + 180 + 4, 4, 0xFF00}, {1308 + 180 + 8, 2, 90},
      {1548 + 1528, 4, 2}, {1548 + 1533, 1, 1},
      {3084, 1, 1}, {3088, 1, 1}, {3089, 1, 0},
  };
  for (const Field& f : fields) {
    // A single byte goes through uint8_t so that a value above 0x7F does not widen to a huge
    // unsigned number.
    uint32_t v = f.width == 1 ? uint8_t(b[f.at]) : f.width == 2 ? U16At(b, f.at) : U32At(b, f.at);
    EXPECT_EQ(v, f.value) << "offset " << f.at;
  }
  EXPECT_EQ(b.substr(0, 2), "DM");
  struct Text {
    size_t at;
    std::string bytes;
  } texts[] = {
      {100 + 88, ""},
      {100 + 188, "TAG ID"},
      {100 + 288, "\x83\x5E\x83\x4F\x96\xBC\x8F\xCC"},
      {100 + 388, "\x83\x66\x81\x5B\x83\x5E"},
      {100 + 488, ""},
      {1308 + 10, "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"},
      {1308 + 190, "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"},
      {1548, "C:\\"},
      {1548 + 260, "*"},
      {1548 + 1422, "Sample *"},
      {3084 + 6, "img\\"},
  };
  // TextAt stops at the first zero byte, so a match also proves the terminator. An expected ""
  // means that the first byte of the field is zero.
  for (const Text& x : texts) EXPECT_EQ(TextAt(b, x.at), x.bytes) << "offset " << x.at;
  // Bytes not named are zero: count the non-zero bytes of the fixed part.
  size_t nNonZero = 0;
  // A stray byte at an offset the tables above do not list would pass them, but it lifts this
  // count over the expected 138.
  for (size_t i = 0; i < kOdmFixedSize; ++i) nNonZero += b[i] != 0;
  // header 8 (DM, 1, 1, N, 3196 = 7C 0C, 4), columns 29 (64, C8, 2C 01, 3 x 08, names 6 + 8 + 6,
  // 4, 1), numbers 10, fonts 4 x 17 (FF, 5A, 15 face bytes), folder 14, image 9
  EXPECT_EQ(nNonZero, 8u + 29 + 10 + 68 + 14 + 9);

  // A hex escape takes in every hex digit after it, so "\x07" is closed before texts that start
  // with a digit. The info block and the photo path ride in the first record only; later records
  // end with an empty pair of 08 bytes.
  std::string records = ToCodePage(
      "\x07" "0th IFD\x07" "2項目\x07\x07\n"
      "画像情報" + t.InfoBlock() + "\x08/pics/a&b.jpg\x08"
      "\x07" "0x010F\x07画像入力機器のメーカー名\x07Maker\x07\n\x08\x08"
      "\x07" "0x010E\x07画像タイトル\x07<b>\"Tom & Jerry\"</b>\x07\n\x08\x08"
      "\x07GPS IFD\x07" "1項目\x07\x07\n\x08\x08"
      "\x07" "0x0000\x07GPSタグのバージョン\x07" "2.2.0.0\x07\n\x08\x08");
  EXPECT_EQ(b.substr(kOdmFixedSize), records);
}

TEST(Odm, EmptyTableAndFramingBytes) {
  CReportTable t;
  FillSmallTable(t);
  t.ClearRows();
  std::string b = BuildOdmImage(t);
  // Without rows there is no first record to carry the info block, so the image ends with the
  // fixed part.
  EXPECT_EQ(b.size(), kOdmFixedSize);
  EXPECT_EQ(U32At(b, 4), 0u);

  // A text from a photo that holds the record's framing bytes cannot shift fields.
  FillSmallTable(t);
  // The 07, the 08 and the line feed must each become one blank, which gives "a b c d". The
  // literal is split because b and c are hex digits and would join the escapes.
  t.m_aColText[2][1] = "a\x07" "b\x08" "c\nd";
  b = BuildOdmImage(t);
  EXPECT_NE(b.find("\x07" "a b c d\x07\n\x08\x08"), std::string::npos);
  size_t n7 = 0;
  for (size_t i = kOdmFixedSize; i < b.size(); ++i) n7 += b[i] == '\x07';
  // Each record holds four 07 bytes, and there are five records. A 07 let through from the photo's
  // text would make it 21.
  EXPECT_EQ(n7, 4u * 5);
}

TEST(Odm, WriteOdmFile) {
  CTempDir dir;
  CFileOut out;
  FillSmallTable(out.m_table);
  ASSERT_TRUE(out.WriteOdmFile(dir.File("a.odm")));
  EXPECT_EQ(ReadBytes(dir.File("a.odm")), BuildOdmImage(out.m_table));

  CMessageRecorder boxes;
  // The parent folder does not exist, so the open fails and the user gets one message box.
  EXPECT_FALSE(out.WriteOdmFile(dir.File("no/such/folder.odm")));
  EXPECT_EQ(boxes.m_strLog, "エラー|ファイルオープンエラー\n");
  out.m_bQuiet = true;
  // Quiet mode drops only the box. The call still returns false, and the count below stays at the
  // 1 from the failure before.
  EXPECT_FALSE(out.WriteOdmFile(dir.File("no/such/folder.odm")));
  EXPECT_EQ(boxes.m_nCount, 1);
}
