// Exif 3.0 UTF-8 values (type 129): shown as UTF-8, kept by rewrites, kept by edits, and
// written for new texts beyond ASCII when the setting asks for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

#include "app/command_line.h"
#include "engine/edit_rules.h"
#include "engine/exif.h"
#include "platform/codepage.h"
#include "platform/settings.h"
#include "tests/exif_builder.h"
#include "tests/report_fixture.h"
#include "tests/test_util.h"

namespace {

const EXIFINFO* FindEntry(const CMyExif& exif, int nIfd, uint16_t wTag) {
  for (int k = 0; k < exif.GetEntryCount(nIfd); ++k)
    if (exif.GetEntry(nIfd, k).wTag == wTag) return &exif.GetEntry(nIfd, k);
  return nullptr;
}

TEST(Utf8Values, ShownAsUtf8WhereverTheyStand) {
  SetCodePage("CP932");
  for (bool be : {false, true}) {
    CExifBuilder b(be);
    b.Ifd(kIfd0).Bytes(0x013B, kTypeUtf8, std::string("山田花子\0", 13));  // the Artist, out of line
    b.Ifd(kIfd0).Bytes(0x0131, kTypeUtf8, std::string("é\0", 3));          // inline
    b.Ifd(kIfd0).Bytes(0x010E, kTypeUtf8, std::string("a\xE3\x81z\0", 5)); // cut sequence
    b.Ifd(kIfdExif).Bytes(0xA437, kTypeUtf8, std::string("写真家 Ω\0", 13));
    b.Ifd(kIfdExif).Bytes(0xC000, kTypeUtf8, std::string("未登録の値\0", 16));  // no table row
    const std::string jpeg = MakeJpeg(b.Block());
    CMyExif exif;
    ASSERT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "t.jpg"), ExifLoad::kLoaded);
    EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x013B), "山田花子");
    EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x0131), "é");
    EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x010E), "a\xEF\xBF\xBDz");
    EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0xA437), "写真家 Ω");
    EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0xC000), "未登録の値");
  }
}

// The conversion of a text tag: a UTF-8 entry stays UTF-8 whatever its new text; new
// texts beyond ASCII are UTF-8 only with the setting; ASCII texts stay ASCII entries.
TEST(Utf8Values, EditedTextKeepsOrTakesTheUtf8Type) {
  SetCodePage("CP932");
  const struct {
    uint16_t wStored;
    bool bSetting;
    const char* text;
    uint16_t wType;
    std::string bytes;
  } kCases[] = {
      {kTypeUtf8, false, "Kim", kTypeUtf8, std::string("Kim\0", 4)},
      {kTypeUtf8, false, "花子", kTypeUtf8, std::string("花子\0", 7)},
      {kTypeAscii, false, "花子", kTypeAscii, std::string("\x89\xd4\x8e\x71\0", 5)},
      {0, false, "花子", kTypeAscii, std::string("\x89\xd4\x8e\x71\0", 5)},
      {kTypeAscii, true, "花子", kTypeUtf8, std::string("花子\0", 7)},
      {0, true, "花子", kTypeUtf8, std::string("花子\0", 7)},
      {0, true, "Kim", kTypeAscii, std::string("Kim\0", 4)},
  };
  for (uint16_t wTag : {0x013B, 0xA437}) {
    for (const auto& c : kCases) {
      EditorResult in;
      in.strText = c.text;
      in.wStoredType = c.wStored;
      in.bNewTextsUtf8 = c.bSetting;
      EditedValue v;
      ASSERT_EQ(ConvertEditorValue(wTag == 0x013B ? kIfd0 : kIfdExif, wTag, in, v), kConvertOk);
      EXPECT_EQ(v.info.wType, c.wType) << c.text << " " << c.wStored << c.bSetting;
      EXPECT_EQ(v.info.dwCount, c.bytes.size());
      std::string bytes = v.data.empty() ? std::string(reinterpret_cast<const char*>(&v.info.dwValue), v.info.dwCount)
                                         : std::string(v.data.begin(), v.data.end());
      EXPECT_EQ(bytes, c.bytes) << c.text << " " << c.wStored << c.bSetting;
    }
  }
}

int RunW(const std::vector<std::string>& rest) {
  std::vector<std::string> args = {"tagmira", "-w"};
  args.insert(args.end(), rest.begin(), rest.end());
  return DispatchCommandLine(args, false).nStatus;
}

// With the setting on, a text beyond ASCII replacing an ASCII entry turns it into a
// UTF-8 entry, inline or out of line, in place or laid out afresh (big-endian); the
// type of any other entry still cannot change.
TEST(Utf8Values, SettingTurnsAnAsciiTextIntoUtf8) {
  SetCodePage("CP932");
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  WriteProfileInt("Main", "Utf8Text", 1);
  for (bool be : {false, true}) {
    CExifBuilder b(be);
    b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x0131, "ab").Ascii(0x013B, "Tagmira").Short(0x0112, 1);
    b.Ifd(kIfdExif).Ascii(0xA437, "Taro Yamada");
    const std::string path = dir.File(be ? "be.jpg" : "le.jpg");
    WriteBytes(path, MakeJpeg(b.Block()));
    ASSERT_EQ(RunW({"131", "画", path}), 0) << be;       // 3 bytes and a NUL: inline
    ASSERT_EQ(RunW({"13B", "山田花子", path}), 0) << be;  // out of line, longer
    ASSERT_EQ(RunW({"A437", "鈴木一郎", path}), 0) << be;  // out of line, the same size
    CMyExif exif;
    ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
    for (const auto& [nIfd, wTag, text] : {std::tuple{kIfd0, 0x0131, "画"}, std::tuple{kIfd0, 0x013B, "山田花子"},
                                            std::tuple{kIfdExif, 0xA437, "鈴木一郎"}}) {
      ASSERT_TRUE(FindEntry(exif, nIfd, wTag));
      EXPECT_EQ(FindEntry(exif, nIfd, wTag)->wType, kTypeUtf8) << wTag;
      EXPECT_EQ(exif.GetTagValueText(nIfd, wTag), text);
    }
    EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x010F), "Maker");
    EditedValue v = AsciiValue(0x0112, "x");
    EXPECT_FALSE(exif.SetTagValue(kIfd0, v.info, false, v.data.empty() ? nullptr : v.data.data()));
  }
}

// A rewrite that lays the block out afresh keeps a UTF-8 value byte for byte; -w writes
// the Exif 3.0 texts into the Exif IFD, as UTF-8 with the setting on; another reader
// finds every other value of the file as it was.
TEST(Utf8Values, KeptByRewritesAndWrittenByTheTagWrite) {
  SetCodePage("CP932");
  CTempDir dir;
  CProfileGuard profile(dir.File("Tagmira.ini"));
  CExifBuilder b(true);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Bytes(0x013B, kTypeUtf8, std::string("山田花子\0", 13));
  b.Ifd(kIfdExif).Rational(0x829A, {{1, 250}});
  const std::string path = dir.File("p.jpg");
  WriteBytes(path, MakeJpeg(b.Block()));

  // A longer Make moves the rest of the block; the Artist keeps its type and text.
  ASSERT_EQ(RunW({"10F", "A much longer maker name", path}), 0);
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
  const EXIFINFO* pArtist = FindEntry(exif, kIfd0, 0x013B);
  ASSERT_TRUE(pArtist);
  EXPECT_EQ(pArtist->wType, kTypeUtf8);
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x013B), "山田花子");
  // An ASCII edit of it stays UTF-8.
  ASSERT_EQ(RunW({"13B", "Kim", path}), 0);
  ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
  EXPECT_EQ(FindEntry(exif, kIfd0, 0x013B)->wType, kTypeUtf8);

  // The Exif 3.0 photographer: code-page bytes by default, UTF-8 with the setting.
  ASSERT_EQ(RunW({"A437", "鈴木", path}), 0);
  ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
  ASSERT_TRUE(FindEntry(exif, kIfdExif, 0xA437));
  EXPECT_EQ(FindEntry(exif, kIfdExif, 0xA437)->wType, kTypeAscii);
  EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0xA437), "鈴木");
  WriteProfileInt("Main", "Utf8Text", 1);
  ASSERT_EQ(RunW({"0xa43c", "編集ソフト", path}), 0);
  ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
  ASSERT_TRUE(FindEntry(exif, kIfdExif, 0xA43C));
  EXPECT_EQ(FindEntry(exif, kIfdExif, 0xA43C)->wType, kTypeUtf8);
  EXPECT_EQ(exif.GetTagValueText(kIfdExif, 0xA43C), "編集ソフト");
  EXPECT_EQ(FindEntry(exif, kIfd0, 0x013B)->wType, kTypeUtf8);

  if (system("exiftool -ver >/dev/null 2>&1") != 0) GTEST_SKIP() << "no exiftool";
  // The exiftool of Debian 12 predates the UTF-8 type: it passes over such an entry
  // with a warning and reads the rest.
  std::string out;
  if (FILE* p = popen(("exiftool -s3 -Make -ExposureTime -ImageEditor -Photographer '" + path + "' 2>&1").c_str(), "r")) {
    char buf[256];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  EXPECT_NE(out.find("A much longer maker name\n1/250\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("rror"), std::string::npos) << out;
}

}  // namespace
