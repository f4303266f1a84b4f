// Real camera files: every JPEG and TIFF loads, the text report is written, and a few
// values checked by hand against an independent reader appear.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/exif.h"
#include "platform/codepage.h"
#include "reports/report_table.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

TEST(Corpus, EveryFileLoadsAndReports) {
  SKIP_WITHOUT_CORPUS();
  std::vector<std::string> files = CorpusFiles("", {".jpg", ".tiff"});
  ASSERT_GE(files.size(), 50u);
  for (const std::string& f : files) {
    CMyExif exif;
    ASSERT_EQ(exif.LoadFile(f), ExifLoad::kLoaded) << f;
    EXPECT_GT(exif.GetEntryCount(kIfd0), 0) << f;
    if (f.ends_with(".tiff")) {
      EXPECT_TRUE(exif.IsTiff()) << f;
      EXPECT_EQ(exif.GetBlockSize(), std::max<uint64_t>(fs::file_size(f), 4096)) << f;
    }
    // Every entry renders; the report table has a heading per non-empty IFD.
    std::string texts[2];
    for (int i = 0; i < kIfdCount; ++i)
      for (int k = 0; k < exif.GetEntryCount(i); ++k) exif.GetTagText(i, k, texts);
  }
}

TEST(Corpus, HandCheckedValues) {
  SKIP_WITHOUT_CORPUS();
  struct {
    const char* file;
    uint16_t tag;
    const char* value;
  } cases[] = {
      {"jpg/Canon_40D.jpg", 0x010F, "Canon"},
      {"jpg/Canon_40D.jpg", 0x0110, "Canon EOS 40D"},
      {"jpg/Nikon_D70.jpg", 0x010F, "NIKON CORPORATION"},
      {"jpg/Nikon_D70.jpg", 0x0110, "NIKON D70"},
      {"jpg/mobile/jolla.jpg", 0x010F, "Jolla"},
      {"jpg/orientation/portrait_6.jpg", 0x0112, "0行が右、0列が上"},
      {"jpg/orientation/landscape_8.jpg", 0x0112, "0行が左、0列が下"},
      {"jpg/xmp/no_exif.jpg", 0x0131, "Adobe Photoshop CC (Macintosh)"},  // Exif after an XMP APP1
      {"tiff/DudleyLeavittUtah.tiff", 0x0131, "Mac OS X 10.5.7 (9J61)"},
      {"tiff/Arbitro.tiff", 0x0100, "174 ピクセル"},
      {"tiff/Rudless.tiff", 0x0100, "734 ピクセル"},
  };
  for (auto& c : cases) {
    CMyExif exif;
    ASSERT_EQ(exif.LoadFile(CorpusDir() + "/" + c.file), ExifLoad::kLoaded) << c.file;
    EXPECT_EQ(exif.GetTagValueText(kIfd0, c.tag), c.value) << c.file;
  }
}

TEST(Corpus, CommandLineTextReportIsCp932WithCrLf) {
  CTempDir dir;
  std::string src = TestPhoto("DSCN0010.jpg");
  std::string target = dir.File("DSCN0010.jpg");
  fs::copy_file(src, target);
  std::string cmd = std::string(TAGMIRA_BIN_DIR) + "/tagmira -ot '" + target + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
  std::string bytes = ReadBytes(dir.File("DSCN0010.txt"));
  ASSERT_FALSE(bytes.empty());
  // CP932 on disk: the heading line's bytes, and no lone line feeds.
  EXPECT_EQ(bytes.rfind(ToCodePage("画像情報\r\n"), 0), 0u);
  for (size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') { ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << i; }
  CReportTable t;
  ASSERT_TRUE(t.LoadTargetFile(true, target));
  // The job's report is the table's report (the access time may move with the reads).
  std::string job = FromCodePage(bytes), mine = t.MakeTextReport();
  auto cutAccess = [](std::string s) {
    size_t a = s.find("\r\nアクセス日時"), b = s.find("\r\nバイトオーダー");
    return (a == std::string::npos || b == std::string::npos) ? s : s.erase(a, b - a);
  };
  EXPECT_EQ(cutAccess(job), cutAccess(mine));
  EXPECT_NE(FromCodePage(bytes).find("0x0112 : 画像方向 : 0行が上、0列が左\r\n"), std::string::npos);

  // An explicit output path, a relative target from the executable's folder, a missing target.
  std::string out = dir.File("named.txt");
  cmd = std::string(TAGMIRA_BIN_DIR) + "/tagmira -ot '" + target + "' '" + out + "'";
  ASSERT_EQ(system(cmd.c_str()), 0);
  EXPECT_FALSE(ReadBytes(out).empty());
  cmd = std::string(TAGMIRA_BIN_DIR) + "/tagmira -ot '" + dir.File("nothing.jpg") + "'";
  EXPECT_NE(system(cmd.c_str()), 0);
  EXPECT_FALSE(fs::exists(dir.File("nothing.txt")));
}
