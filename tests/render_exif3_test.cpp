// The tags Exif 2.31 to 3.0 added, and the quotient rule's two decimals.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>

#include "engine/exif.h"
#include "engine/tag_rules.h"
#include "tests/exif_builder.h"

namespace {

// Two decimals are the limit, not a fixed width: 682/32 = 21.3125 gives "21.31", while 3005/1000 =
// 3.005 gives "3". Rounding comes before the zeros are dropped, so 999/1000 becomes 1.00 and then
// "1", and 1/201 = 0.00498 becomes "0".
TEST(DecimalQuotient, TwoDecimalsWithoutTrailingZeros) {
  const struct {
    uint32_t n, d;
    const char* text;
  } kCases[] = {
      {72, 1, "72"},      {58, 10, "5.8"},   {682, 32, "21.31"},  {28, 10, "2.8"},      {22, 10, "2.2"},
      {1, 3, "0.33"},     {2, 3, "0.67"},    {999, 1000, "1"},    {0, 5, "0"},          {1, 201, "0"},
      {300, 100, "3"},    {3005, 1000, "3"}, {7199, 100, "71.99"}, {4294967295u, 1, "4294967295"},
      {4294967295u, 4294967295u, "1"},
  };
  // 4294967295/1 must keep its ten digits: a signed 32-bit step would turn it negative and a float
  // would round it to 4294967296.
  for (const auto& c : kCases) EXPECT_EQ(FormatUnsignedFraction(c.n, c.d), c.text) << c.n << "/" << c.d;
  // A negative value that rounds to zero loses its sign too, so "-0" must not appear.
  EXPECT_EQ(FormatDecimal2(-0.001), "0");
  EXPECT_EQ(FormatDecimal2(-12.5), "-12.5");
}

struct Row {
  std::string name, value;
};

// Loads the picture from memory and renders the entries of one IFD, keyed by the tag id that
// GetTagText returns. A tag that occurs twice keeps its last rendering. A failed load is only
// recorded by EXPECT_EQ; the loop still runs.
std::map<uint16_t, Row> RenderIfd(const std::string& jpeg, int nIfd) {
  CMyExif exif;
  EXPECT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "t.jpg"), ExifLoad::kLoaded);
  std::map<uint16_t, Row> rows;
  for (int k = 0; k < exif.GetEntryCount(nIfd); ++k) {
    // GetTagText fills two strings: index 0 is the tag's name, index 1 its value.
    std::string texts[2];
    uint16_t id = exif.GetTagText(nIfd, k, texts);
    rows[id] = {texts[0], texts[1]};
  }
  return rows;
}

TEST(RenderExif3, NewRowsInBothByteOrders) {
  const struct {
    uint16_t id;
    const char* name;
    const char* value;
  } kExpected[] = {
      {0x9011, "原画像データの生成日時のオフセット", "+09:00"},
      {0x9400, "温度", "-0.5 ℃"},
      {0x9401, "湿度", "55 %"},
      {0x9402, "気圧", "1013.25 hPa"},
      {0x9403, "水深", "-12.3 m"},
      {0x9404, "加速度", " mGal"},  // zero denominator: the unit alone, as the other quotients
      {0x9405, "カメラの仰角", "-90°"},
      {0xA437, "撮影者", "Hanako"},
      {0xA460, "合成画像", "一般合成画像"},
      {0xA461, "合成画像の元画像数", "元画像 12 枚、使用 10 枚"},
  };
  // The same values are written little-endian (II) and then big-endian (MM), and both must give
  // the same texts.
  for (bool be : {false, true}) {
    CExifBuilder b(be);
    b.Ifd(kIfdExif);
    b.Ascii(0x9011, "+09:00");
    b.SRational(0x9400, {{-5, 10}});
    b.Rational(0x9401, {{55, 1}});
    b.Rational(0x9402, {{101325, 100}});
    b.SRational(0x9403, {{-123, 10}});
    b.Rational(0x9404, {{5, 0}});
    // The minus sits in the denominator here: 90/-1 must still render as -90.
    b.SRational(0x9405, {{90, -1}});
    b.Ascii(0xA437, "Hanako");
    b.Short(0xA460, 2);
    // The order matters: the first number is the count of source pictures, the second the count of
    // those used.
    b.Short(0xA461, {12, 10});
    auto rows = RenderIfd(MakeJpeg(b.Block()), kIfdExif);
    for (const auto& x : kExpected) {
      // operator[] adds an empty Row for a missing tag, so a lost entry shows up as a text
      // mismatch and not as a crash.
      EXPECT_EQ(rows[x.id].name, x.name) << std::hex << x.id << (be ? " MM" : " II");
      EXPECT_EQ(rows[x.id].value, x.value) << std::hex << x.id << (be ? " MM" : " II");
    }
  }
}

// The fixture is the sample photo with every new tag written by exiftool
// (tools/make_exif30_fixture.sh).
TEST(RenderExif3, ExiftoolFixtureShowsEveryNewTag) {
  const std::string path = std::string(TAGMIRA_SOURCE_DIR) + "/tests/data/exif30_tags.jpg";
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string jpeg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A file that cannot be opened leaves the string empty, so the test stops here and prints the
  // path.
  ASSERT_FALSE(jpeg.empty()) << path;
  auto rows = RenderIfd(jpeg, kIfdExif);
  const struct {
    uint16_t id;
    const char* name;
    const char* value;
  } kExpected[] = {
      {0x8831, "標準出力感度", "200"},
      {0x8834, "ISOスピードラチチュードyyy", "100"},
      {0x8835, "ISOスピードラチチュードzzz", "3200"},
      {0x9000, "Exifバージョン", "0300"},
      {0x9010, "ファイル変更日時のオフセット", "+09:00"},
      {0x9011, "原画像データの生成日時のオフセット", "-05:30"},
      {0x9012, "デジタルデータの作成日時のオフセット", "+00:00"},
      {0x920A, "レンズ焦点距離", "5.8 mm"},
      {0x9400, "温度", "-12.5 ℃"},
      {0x9401, "湿度", "45.25 %"},
      {0x9402, "気圧", "1013.2 hPa"},
      {0x9403, "水深", "-3.5 m"},
      {0x9404, "加速度", "980 mGal"},
      {0x9405, "カメラの仰角", "-30.75°"},
      {0xA436, "画像のタイトル", "Sunset over Fuji"},
      {0xA437, "撮影者", "Taro Yamada"},
      {0xA438, "画像編集者", "Editor"},
      {0xA439, "カメラのファームウェア", "Ver.1.02"},
      {0xA43A, "RAW現像ソフトウェア", "RawDev 3"},
      {0xA43B, "画像編集ソフトウェア", "PhotoEd 2"},
      {0xA43C, "メタデータ編集ソフトウェア", "MetaEd 1"},
      {0xA460, "合成画像", "撮影時合成画像"},
      {0xA461, "合成画像の元画像数", "元画像 5 枚、使用 3 枚"},
      {0xA462, "合成画像の元画像の露出時間", "0.5 0.12 0.08 0.05 0.04 0.01 0.02 1 3 0.05 0.01 0.02"},
  };
  for (const auto& x : kExpected) {
    // Checked before operator[] below, which would insert an empty row and hide that the tag is
    // missing.
    ASSERT_TRUE(rows.count(x.id)) << std::hex << x.id;
    EXPECT_EQ(rows[x.id].name, x.name) << std::hex << x.id;
    EXPECT_EQ(rows[x.id].value, x.value) << std::hex << x.id;
  }
}

// A composite exposure list cut short inside its value, or pointing past the block,
// shows what lies inside and reads nothing beyond.
TEST(RenderExif3, CompositeExposureTimesStayInside) {
  for (bool be : {false, true}) {
    CExifBuilder b(be);
    b.Ifd(kIfdExif);
    // 18 bytes: 1/2 gives "0.5", 3/0 gives "-", and the last two bytes are too few for another
    // rational and are dropped.
    std::string data = b.U32(1) + b.U32(2) + b.U32(3) + b.U32(0) + b.U16(7);  // 1/2, 3/0, half a rational
    b.Bytes(0xA462, kTypeUndefined, data);
    auto rows = RenderIfd(MakeJpeg(b.Block()), kIfdExif);
    EXPECT_EQ(rows[0xA462].value, "0.5 -") << (be ? "MM" : "II");
  }
  CExifBuilder b;
  b.Ifd(kIfdExif);
  // The entry claims 100 bytes at an offset far past the block. The load must still succeed and
  // the value come out empty.
  b.Field(0xA462, kTypeUndefined, 100, 0xFFFFFF00);
  auto rows = RenderIfd(MakeJpeg(b.Block()), kIfdExif);
  EXPECT_EQ(rows[0xA462].value, "");
}

}  // namespace
