// CP932 as the Japanese systems convert it: the five single bytes both ways, the
// duplicates of the extension rows, the one-way forms; the ASCII-run fast path
// against the plain conversion; a text report and the Samsung photo whose maker
// note holds such bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/exif.h"
#include "platform/codepage.h"
#include "reports/report_table.h"
#include "tests/codepage_util.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"


TEST(CodePageCp932, FiveSingleBytesBothWays) {
  ASSERT_EQ(GetCodePage(), "CP932");
  struct {
    char cByte;
    char32_t cp;
  } const cases[] = {{'\x80', 0x0080}, {'\xA0', 0xF8F0}, {'\xFD', 0xF8F1}, {'\xFE', 0xF8F2}, {'\xFF', 0xF8F3}};
  for (const auto& c : cases) {
    const std::string bytes(1, c.cByte);
    EXPECT_EQ(FromCodePage(bytes), Utf8(c.cp)) << std::hex << static_cast<unsigned>(c.cp);
    EXPECT_EQ(ToCodePage(Utf8(c.cp)), bytes) << std::hex << static_cast<unsigned>(c.cp);
    // Inside a text, beside double-byte characters and after a lead byte's trail.
    const std::string text = "A" + bytes + "\x83\x5E" + bytes + bytes + "z";
    EXPECT_EQ(ToCodePage(FromCodePage(text)), text) << std::hex << static_cast<unsigned>(c.cp);
    EXPECT_EQ(PlainCp932(FromCodePage(text)), text) << std::hex << static_cast<unsigned>(c.cp);
  }
  // A maker's 0xFF padding comes back byte for byte; a lone lead byte is still "?".
  const std::string padding(12, '\xFF');
  EXPECT_EQ(ToCodePage(FromCodePage(padding)), padding);
  EXPECT_EQ(FromCodePage("\x81"), "?");
  // Other code pages are untouched by the extras.
  SetCodePage("EUC-JP");
  EXPECT_EQ(ToCodePage(Utf8(0xF8F3)), "?");
  SetCodePage("CP932");
}

TEST(CodePageCp932, TwoByteRangeAsTheJapaneseSystems) {
  struct {
    char32_t cp;
    const char* bytes;
  } const cases[] = {
      // Duplicates: JIS row 2 before NEC row 13, the IBM rows before the NEC-selected copies.
      {0x2252, "\x81\xE0"}, {0x2235, "\x81\xE6"}, {0xFFE2, "\x81\xCA"}, {0x2160, "\x87\x54"},
      {0x2170, "\xFA\x40"}, {0x7E8A, "\xFA\x5C"}, {0x2116, "\x87\x82"}, {0x3231, "\x87\x8A"},
      // One way: the close forms the Japanese systems write.
      {0x00E9, "e"}, {0x00C5, "A"}, {0x00AB, "\x81\xE1"}, {0x00B5, "\x83\xCA"}, {0x3094, "\x83\x94"},
      {0x00A5, "\\"}, {0x00AC, "\x81\xCA"},
      // Kept from the platform: the wave dash a Linux input method types.
      {0x301C, "\x81\x60"},
      // Nothing close: "?".
      {0x0101, "?"}, {0x20AC, "?"}};
  for (const auto& c : cases) {
    EXPECT_EQ(ToCodePage(Utf8(c.cp)), c.bytes) << std::hex << static_cast<unsigned>(c.cp);
    EXPECT_EQ(PlainCp932(Utf8(c.cp)), c.bytes) << std::hex << static_cast<unsigned>(c.cp);
  }
  // Every code of the NEC-selected rows reads as the character whose own code is in the IBM rows.
  EXPECT_EQ(FromCodePage("\xED\x40"), FromCodePage("\xFA\x5C"));
  EXPECT_EQ(FromCodePage("\x87\x90"), FromCodePage("\x81\xE0"));
}

TEST(CodePageCp932, FastPathMatchesThePlainConversion) {
  // Every character of the code page between ASCII runs of every length from 0 to 17
  // (the fast path copies eight bytes at a time), at both ends of the text.
  std::string all;
  const std::string run = "abcdefghijklmnopq";
  size_t k = 0;
  for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    all += Utf8(cp) + run.substr(0, k++ % (run.size() + 1));
  }
  const std::string texts[] = {run + all + run, "x" + Utf8(0x3042), Utf8(0x3042) + run,
                               std::string("12345678\xE3\x81") /* cut short */, "é" + run + "😀" + run};
  for (const std::string& t : texts) {
    std::string viaTable = ToCodePage(t);
    EXPECT_EQ(viaTable, PlainCp932(t)) << t.size();
    EXPECT_EQ(ToCodePage(t), viaTable);  // the second time from the filled table
  }
}

TEST(CodePageCp932, TextReportKeepsTheBytes) {
  CTempDir dir;
  const std::string value = std::string("PAD\x80\xA0\xFD\xFE\xFF\xFF");
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, value);
  const std::string path = dir.File("p.jpg");
  WriteBytes(path, MakeJpeg(b.Block()));
  CReportTable t;
  ASSERT_TRUE(t.LoadTargetFile(true, path));
  const std::string file = dir.File("p.txt");
  ASSERT_TRUE(WriteReportFile(file, t.MakeTextReport()));
  EXPECT_NE(ReadBytes(file).find(ToCodePage("0x010F : 画像入力機器のメーカー名 : ") + value + "\r\n"), std::string::npos);
}

TEST(CodePageCp932, SamsungMakerNoteInEveryReport) {
  // The maker note starts with the bytes FF D8 FF DB; its value text shows them as
  // they are (once "?" each).
  CTempDir dir;
  const std::string photo = dir.File("s.jpg");
  std::filesystem::copy_file(TestPhoto("Samsung_Digimax_i50_MP3.jpg"), photo);
  const std::string bin = std::string(TAGMIRA_BIN_DIR) + "/tagmira ";
  const std::string note = "\xFF\xD8\xFF\xDB";
  const std::string templ = std::string(TAGMIRA_SOURCE_DIR) + "/res/template.htm";
  struct {
    std::string option;
    const char* ext;
  } const jobs[] = {{"-ot", ".txt"}, {"-oh", ".html"}, {"-oc", ".csv"}, {"-od", ".odm"},
                    {"-oht '" + photo + "' '" + templ + "'", "_t.html"}};
  for (const auto& j : jobs) {
    const std::string out = dir.File(std::string("s") + j.ext);
    const std::string target = j.option.size() > 3 ? "" : " '" + photo + "'";
    ASSERT_EQ(system((bin + j.option + target + " '" + out + "'").c_str()), 0) << j.option;
    const std::string bytes = ReadBytes(out);
    EXPECT_NE(bytes.find(note), std::string::npos) << j.option;
    EXPECT_EQ(bytes.find("?\xD8?\xDB"), std::string::npos) << j.option;
  }
}
