// The report table, the information block, the text report and the report file write.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform/message_box.h"
#include "engine/exif.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/safe_write.h"
#include "platform/str_format.h"
#include "reports/report_table.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

// Builds small Exif blocks with CExifBuilder, wraps them into JPEG files in a temporary folder,
// loads them through CReportTable::LoadTargetFile and compares the table's columns and the text of
// MakeTextReport. The message tests share g_lastMessage: RecordMessage fills it while it is
// installed as the hook, so it is cleared before a load whose message is checked. The remaining
// tests cover the helpers below the report: writing in the code page, size and time texts,
// conversions, and replacing a file's content.
std::string g_lastMessage;
// Keeps only the latest message, as "caption|text", and answers kIdOk in place of a user.
int RecordMessage(const std::string& text, const std::string& caption, int) {
  g_lastMessage = caption + "|" + text;
  return kIdOk;
}

// The part of a text report after the information block.
std::string RowsPart(const std::string& report) {
  // The result begins with the header line itself. A report without that line gives an empty
  // string, so the comparison in the caller fails.
  size_t pos = report.find("TAG ID : タグ名称 : データ\r\n\r\n");
  return pos == std::string::npos ? std::string() : report.substr(pos);
}

}  // namespace

TEST(TextReport, ExactLayout) {
  CTempDir dir;
  CExifBuilder b;
  // Two values test the trimming: "ends with : " loses its trailing separator in the report, and
  // the value of blanks alone leaves a line with no data part. The tags are out of numerical order
  // on purpose of the layout check, as rows follow the order in the file.
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x0131, "ends with : ").Ascii(0x010E, "   ");
  b.Ifd(kIfdGps).Bytes(0x0000, kTypeByte, std::string("\x02\x02\x00\x00", 4));
  std::string path = dir.File("p.jpg");
  WriteBytes(path, MakeJpeg(b.Block()));

  CReportTable t;
  ASSERT_TRUE(t.LoadTargetFile(true, path));
  std::string report = t.MakeTextReport();
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(report.rfind("画像情報\r\n\r\nファイル名 : \t" + path + "\r\nファイルサイズ : \t", 0), 0u) << report;
  EXPECT_NE(report.find("\r\nバイトオーダー : \tリトルエンディアン\r\n\r\nTAG ID"), std::string::npos);
  // GPS tags render by the unlisted rule until the GPS table exists; the layout is what counts.
  std::string texts[2];
  // The file is read a second time without the table, to get the GPS texts the expected line is
  // made of.
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
  int gpsTextsIndex = 0;
  exif.GetTagText(kIfdGps, gpsTextsIndex, texts);
  // The separator is left out when there is no data text, the same rule as for the blank 0x010E
  // above.
  std::string gpsLine = "0x0000 : " + texts[0] + (texts[1].empty() ? "" : " : " + texts[1]);
  EXPECT_EQ(RowsPart(report),
            "TAG ID : タグ名称 : データ\r\n\r\n"
            "0th IFD : 4項目\r\n"
            "0x010F : 画像入力機器のメーカー名 : Maker\r\n"
            "0x0131 : ソフトウェア : ends with\r\n"
            "0x010E : 画像タイトル\r\n"
            "0x8825 : GPSタグ : 0x0052\r\n"  // 8 + 2 + 4 records + link + 19 value bytes + 1 pad
            "\r\n"
            "GPS IFD : 1項目\r\n" +
                gpsLine + "\r\n");
  // 100 marks a heading row and 0 an entry. The 0th IFD has four entries because the link to the
  // GPS IFD counts as one, which gives 1 + 4 + 1 + 1 = 7 rows.
  EXPECT_EQ(t.m_aRowKind, (std::vector<unsigned>{100, 0, 0, 0, 0, 100, 0}));
  EXPECT_EQ(t.m_aColText[1][0], "4項目");
  EXPECT_EQ(t.m_aColText[2][0], "");
}

TEST(TextReport, EmptyIfdsGiveNoRows) {
  CTempDir dir;
  std::string path = dir.File("e.jpg");
  // A big-endian TIFF header whose offset to the first IFD is 0, so there is no IFD at all. The
  // length 8 is given because the literal contains NUL bytes.
  WriteBytes(path, MakeJpeg(std::string("MM\0*\0\0\0\0", 8)));
  CReportTable t;
  ASSERT_TRUE(t.LoadTargetFile(true, path));
  EXPECT_EQ(t.GetRowCount(), 0u);
  std::string report = t.MakeTextReport();
  EXPECT_NE(report.find("バイトオーダー : \tビッグエンディアン\r\n"), std::string::npos);
  EXPECT_EQ(RowsPart(report), "TAG ID : タグ名称 : データ\r\n\r\n");
}

TEST(TextReport, TableIsCutAt200Rows) {
  CTempDir dir;
  CExifBuilder b;
  b.Ifd(kIfd0);
  for (int i = 0; i < 150; ++i) b.Short(static_cast<uint16_t>(0x1000 + i), 1);
  b.Ifd(kIfdExif);
  for (int i = 0; i < 150; ++i) b.Short(static_cast<uint16_t>(0x2000 + i), 1);
  std::string path = dir.File("big.jpg");
  WriteBytes(path, MakeJpeg(b.Block()));
  CReportTable t;
  ASSERT_TRUE(t.LoadTargetFile(true, path));
  // Uncut, the table would have 303 rows: a heading, 150 entries and the link to the Exif IFD,
  // then a heading and 150 entries.
  ASSERT_EQ(t.GetRowCount(), 200u);
  for (auto& col : t.m_aColText) EXPECT_EQ(col.size(), 200u);
  // Row 0 is the first heading, rows 1 to 150 the entries and row 151 the link, so the second
  // heading is row 152. Its entries start at row 153, and row 199 holds 0x2000 + 46 = 0x202E.
  EXPECT_EQ(t.m_aColText[0][152], "Exif IFD");
  EXPECT_EQ(t.m_aColText[0][199], "0x202E");
}

TEST(TextReport, LoadFailuresAndMessages) {
  CTempDir dir;
  SetMessageHook(RecordMessage);
  CReportTable t;
  std::string missing = dir.File("missing.jpg");
  g_lastMessage.clear();
  EXPECT_FALSE(t.LoadTargetFile(false, missing));
  EXPECT_EQ(g_lastMessage, "エラー|ファイルが開けません。\r\n\r\n" + missing);

  // A good file first, then failures: after a load failure the rows are empty.
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker");
  WriteBytes(dir.File("good.jpg"), MakeJpeg(b.Block()));
  ASSERT_TRUE(t.LoadTargetFile(true, dir.File("good.jpg")));
  WriteBytes(dir.File("text.jpg"), "not a picture");
  g_lastMessage.clear();
  EXPECT_FALSE(t.LoadTargetFile(false, dir.File("text.jpg")));
  EXPECT_EQ(g_lastMessage, "エラー|JPEGファイルではありません。");
  EXPECT_EQ(t.GetRowCount(), 0u);
  EXPECT_TRUE(t.InfoBlock().empty());
  // The path is still that of the last good load, although the rows and the information block are
  // gone.
  EXPECT_EQ(t.m_strImagePath, dir.File("good.jpg"));

  WriteBytes(dir.File("noexif.jpg"), MakeJpegWithoutExif());
  g_lastMessage.clear();
  EXPECT_FALSE(t.LoadTargetFile(false, dir.File("noexif.jpg")));
  EXPECT_EQ(g_lastMessage, "エラー|Exif情報がありません。");

  // Silent loads show nothing.
  g_lastMessage.clear();
  EXPECT_FALSE(t.LoadTargetFile(true, missing));
  EXPECT_EQ(g_lastMessage, "");
  SetMessageHook(nullptr);
}

TEST(TextReport, ReportFileIsWrittenInTheCodePage) {
  CTempDir dir;
  std::string path = dir.File("r.txt");
  ASSERT_TRUE(WriteReportFile(path, "タグ名称\r\n"));
  EXPECT_EQ(ReadBytes(path), "\x83\x5E\x83\x4F\x96\xBC\x8F\xCC\r\n");
  // Missing folders are not created; the write just reports failure.
  EXPECT_FALSE(WriteReportFile(dir.File("no/such/folder/r.txt"), "x"));
}

TEST(FileInfo, SizeAndTimeTexts) {
  struct {
    uint64_t n;
    const char* text;
  } sizes[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {123456, "123,456"}, {1234567, "1,234,567"},
               {18446744073709551615ull, "18,446,744,073,709,551,615"}};
  for (auto& c : sizes) EXPECT_EQ(FormatFileSize(c.n), c.text);
  // The time text is in local time, so the zone is fixed before the expected hour is compared.
  setenv("TZ", "UTC", 1);
  tzset();
  EXPECT_EQ(FormatFileTime(1355666943), "2012年12月16日、14:09:03");
}

TEST(CodePage, Conversions) {
  EXPECT_EQ(ToCodePage("タグ名称"), "\x83\x5E\x83\x4F\x96\xBC\x8F\xCC");
  EXPECT_EQ(FromCodePage("\x83\x5E\x83\x4F\x96\xBC\x8F\xCC"), "タグ名称");
  EXPECT_EQ(ToCodePage("a😀b"), "a?b");            // no such character in CP932
  EXPECT_EQ(FromCodePage("a\x83"), "a?");          // a lead byte cut off at the end
  EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("旅行😀")), "旅行😀");
  EXPECT_EQ(Utf8ToUtf16("😀").size(), 2u);        // counted in UTF-16 code units
}

TEST(SafeRewrite, LongFileNamesAndFailuresKeepTheOriginal) {
  CTempDir dir;
  // A name near the 255-byte limit still gets its temporary file.
  std::string path = dir.File(std::string(250, 'n') + ".jpg");
  WriteBytes(path, "old");
  ASSERT_TRUE(ReplaceFileContent(path, "new content"));
  EXPECT_EQ(ReadBytes(path), "new content");
  // A failure before the rename leaves the original and no temporary file behind.
  SetReplaceFileHook([](const std::string&) { return false; });
  EXPECT_FALSE(ReplaceFileContent(path, "lost"));
  SetReplaceFileHook(nullptr);
  EXPECT_EQ(ReadBytes(path), "new content");
  size_t n = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) (void)e, ++n;
  // The one entry left is the original, so the failed attempt left no temporary file.
  EXPECT_EQ(n, 1u);
}
