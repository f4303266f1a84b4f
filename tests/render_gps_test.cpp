// GPS rows (coordinates, decimal degrees for the map, time stamp, reference letters,
// trimming) and the Interoperability rows, in both byte orders.
#include <gtest/gtest.h>

#include <functional>

#include "engine/exif.h"
#include "tests/exif_builder.h"

namespace {

using AddFn = std::function<void(CExifBuilder&)>;
using Rats = std::vector<std::pair<uint32_t, uint32_t>>;

// Besides the two texts, rendering a coordinate leaves decimal degrees in members of CMyExif. They
// are copied here because that object is gone when Render returns.
struct Rendered {
  std::string name, value, latitude, longitude;
};

// Renders entry 0 of IFD `ifd` in a JPEG built from `add`.
Rendered Render(bool be, int ifd, const AddFn& add) {
  CExifBuilder b(be);
  // The Interoperability IFD hangs off the Exif IFD, which must then exist itself.
  if (ifd == kIfdInterop) b.Ifd(kIfdExif).Bytes(0x9000, kTypeUndefined, "0230");
  // Makes the wanted IFD current again, so the tags from `add` land there and not in the Exif IFD
  // opened above. Its entry 0 is then the one under test.
  b.Ifd(ifd);
  add(b);
  std::string jpeg = MakeJpeg(b.Block());
  CMyExif exif;
  EXPECT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "t.jpg"), ExifLoad::kLoaded);
  // Neither text matches an expected one, so a missing entry fails the comparison without a read
  // at index 0.
  if (exif.GetEntryCount(ifd) == 0) return {"<none>", "<none>", "", ""};
  std::string texts[2];
  exif.GetTagText(ifd, 0, texts);
  // The members hold the coordinates only after GetTagText has run, so they are read last.
  return {texts[0], texts[1], exif.m_strLatitude, exif.m_strLongitude};
}

struct Case {
  const char* what;
  AddFn add;
  const char* name;
  const char* value;
};

// The capture copies the vector, so the recipe stays valid after the caller's temporary list is
// gone.
AddFn Coord(uint16_t tag, Rats r) {
  return [=](CExifBuilder& b) { b.Rational(tag, r); };
}
// Only the pointer is captured. Callers must pass text that outlives the recipe, as string
// literals do.
AddFn Asc(uint16_t tag, const char* s) {
  return [=](CExifBuilder& b) { b.Ascii(tag, s); };
}

// A coordinate has two text forms. Minutes over 100 are hundredths: 3456/100 gives 34.56分,
// 3405/100 keeps its zero as 34.05分, and seconds are left out. Otherwise the whole part of each
// number is shown, so 3070/100 seconds gives 30秒. A part with a zero denominator is skipped, in
// the time stamp too. Altitude, speed and directions keep two decimals ("90.00"), while the
// reliability value, distance and positioning error drop trailing zeros ("12").
const Case kGpsCases[] = {
    {"version 2.2", [](CExifBuilder& b) { b.Bytes(0, kTypeByte, std::string("\2\2\0\0", 4)); }, "GPSタグのバージョン", "バージョン 2.2"},
    {"version 2.3", [](CExifBuilder& b) { b.Bytes(0, kTypeByte, std::string("\2\3\0\0", 4)); }, "GPSタグのバージョン", "バージョン 2.3"},
    {"latitude ref N", Asc(1, "N"), "北緯(N)or南緯(S)", "北緯"},
    {"latitude ref S", Asc(1, "S"), "北緯(N)or南緯(S)", "南緯"},
    {"latitude ref empty", Asc(1, ""), "北緯(N)or南緯(S)", "南緯"},
    {"latitude ref lower case", Asc(1, "n"), "北緯(N)or南緯(S)", "南緯"},
    {"longitude ref E", Asc(3, "E"), "東経(E)or西経(W)", "東経"},
    {"longitude ref W", Asc(3, "W"), "東経(E)or西経(W)", "西経"},
    {"latitude hundredths of minutes", Coord(2, {{35, 1}, {3456, 100}, {0, 1}}), "緯度", "35度34.56分"},
    {"latitude hundredths below ten", Coord(2, {{35, 1}, {3405, 100}, {0, 1}}), "緯度", "35度34.05分"},
    {"longitude d m s", Coord(4, {{139, 1}, {41, 1}, {3070, 100}}), "経度", "139度41分30秒"},
    {"latitude micro-minutes", Coord(2, {{35, 1}, {34576000, 1000000}, {0, 1}}), "緯度", "35度34分0秒"},
    {"coordinate zero denominators", Coord(2, {{35, 0}, {34, 0}, {56, 1}}), "緯度", "56秒"},
    {"dest latitude", Coord(20, {{35, 1}, {34, 1}, {5678, 100}}), "目的地の緯度", "35度34分56秒"},
    {"dest longitude", Coord(22, {{139, 1}, {42, 1}, {0, 1}}), "目的地の経度", "139度42分0秒"},
    {"altitude ref 0", [](CExifBuilder& b) { b.Bytes(5, kTypeByte, "\x00"); }, "高度の基準", "海抜基準"},
    {"altitude ref 1", [](CExifBuilder& b) { b.Bytes(5, kTypeByte, "\x01"); }, "高度の基準", "海抜基準(負値)"},
    {"altitude ref 2", [](CExifBuilder& b) { b.Bytes(5, kTypeByte, "\x02"); }, "高度の基準", "予約"},
    {"altitude", Coord(6, {{355, 10}}), "高度", "35.50 メートル"},
    {"altitude trimmed", Coord(6, {{5, 1}}), "高度", "5.00 メートル"},
    {"altitude zero denominator", Coord(6, {{5, 0}}), "高度", ""},
    {"time stamp", Coord(7, {{12, 1}, {34, 1}, {5650, 100}}), "GPS時間(原子時計の時間)", "12時34分56秒"},
    {"time stamp no seconds", Coord(7, {{12, 1}, {34, 1}, {0, 0}}), "GPS時間(原子時計の時間)", "12時34分"},
    {"satellites", Asc(8, "04"), "測位に使った衛星信号", "04"},
    {"status A", Asc(9, "A"), "GPS受信機の状態", "測位中"},
    {"status V", Asc(9, "V"), "GPS受信機の状態", "未測位(中断中)"},
    {"measure 2", Asc(10, "2"), "GPSの測位方法", "2次元測位中"},
    {"measure 3", Asc(10, "3"), "GPSの測位方法", "3次元測位中"},
    {"dop", Coord(11, {{25, 10}}), "測位の信頼性", "2.5"},
    {"speed ref K", Asc(12, "K"), "速度の単位", "キロメータ/時"},
    {"speed ref M", Asc(12, "M"), "速度の単位", "マイル/時"},
    {"speed ref N", Asc(12, "N"), "速度の単位", "ノット"},
    {"speed ref X", Asc(12, "X"), "速度の単位", "予約"},
    {"speed", Coord(13, {{100, 3}}), "速度", "33.33"},
    {"track ref T", Asc(14, "T"), "進行方向の単位", "真方位"},
    {"track ref M", Asc(14, "M"), "進行方向の単位", "磁気方位"},
    {"track", Coord(15, {{12345, 100}}), "進行方向", "123.45"},
    {"track small", Coord(15, {{1, 3}}), "進行方向", "0.33"},
    {"image direction ref", Asc(16, "T"), "撮影した画像方向の単位", "真方位"},
    {"image direction", Coord(17, {{27125, 100}}), "撮影した画像の方向", "271.25"},
    {"map datum", Asc(18, "WGS-84"), "測位に用いた地図データ", "WGS-84"},
    {"dest latitude ref", Asc(19, "N"), "目的地の北緯(N)or南緯(S)", "北緯"},
    {"dest longitude ref", Asc(21, "W"), "目的地の東経(E)or西経(W)", "西経"},
    {"bearing ref", Asc(23, "M"), "目的地の方角の単位", "磁気方位"},
    {"bearing", Coord(24, {{90, 1}}), "目的地の方角", "90.00"},
    {"distance ref K", Asc(25, "K"), "目的地までの距離の単位", "キロメートル"},
    {"distance ref M", Asc(25, "M"), "目的地までの距離の単位", "マイル"},
    {"distance ref N", Asc(25, "N"), "目的地までの距離の単位", "海里"},
    {"distance ref other", Asc(25, "X"), "目的地までの距離の単位", "予約"},
    {"distance", Coord(26, {{12, 1}}), "目的地までの距離", "12"},
    {"processing method ascii", [](CExifBuilder& b) { b.Bytes(27, kTypeUndefined, std::string("ASCII\0\0\0GPS", 11)); },
     "測位方式の名称", "GPS"},
    {"processing method other code shows the text after it",
     [](CExifBuilder& b) { b.Bytes(27, kTypeUndefined, std::string("UNICODE\0NETWORK", 15)); }, "測位方式の名称", "NETWORK"},
    {"area unicode", [](CExifBuilder& b) { b.Bytes(28, kTypeUndefined, std::string("Unicode\0", 8) + b.U16(0x6771) + b.U16(0x4EAC)); },
     "測位地点の名称", "東京"},
    {"date stamp", Asc(29, "2012:03:04"), "GPS日付", "2012:03:04"},
    {"date stamp trimmed", Asc(29, " 2012:03:04 "), "GPS日付", "2012:03:04"},
    {"differential 0", [](CExifBuilder& b) { b.Short(30, 0); }, "GPS補正測位", "単独測位"},
    {"differential 1", [](CExifBuilder& b) { b.Short(30, 1); }, "GPS補正測位", "Differential補正測位"},
    {"positioning error", Coord(31, {{5, 1}}), "水平方向測位誤差", "5 メートル"},
    {"positioning error 3.5", Coord(31, {{35, 10}}), "水平方向測位誤差", "3.5 メートル"},
    {"id 32 unlisted", [](CExifBuilder& b) { b.Short(0x0020, 7); }, "不明", "7"},
    {"unlisted text trimmed", [](CExifBuilder& b) { b.Ascii(0x0040, "  abc  "); }, "不明", "abc"},
};

// The latitude letter is compared with "N" exactly: empty or lower-case text reads as south. Speed
// and distance units instead have a reserved text for unknown letters. An id outside the table
// still shows its value under the name 不明.
TEST(RenderGps, RowsInBothByteOrders) {
  for (bool be : {false, true})
    for (const Case& c : kGpsCases) {
      Rendered r = Render(be, kIfdGps, c.add);
      EXPECT_EQ(r.name, c.name) << c.what << (be ? " (MM)" : " (II)");
      EXPECT_EQ(r.value, c.value) << c.what << (be ? " (MM)" : " (II)");
    }
}

// Degrees + minutes/60 + seconds/3600, with the six decimals cut and not rounded: 35 + 34/60 +
// 56.78/3600 = 35.5824389 gives "35.582438". Hundredths of minutes ignore the seconds: 35 +
// 34.05/60 = 35.5675. A zero seconds denominator otherwise leaves whole degrees without a point,
// even with 42 minutes present. A zero minutes denominator drops just the minutes: 10 + 36/3600 =
// 10.01. Without a degree denominator there is no position.
TEST(RenderGps, DecimalDegrees) {
  const struct {
    const char* what;
    Rats r;
    const char* decimal;
  } kCases[] = {
      {"hundredths of minutes", {{35, 1}, {3456, 100}, {0, 1}}, "35.576000"},
      {"hundredths below ten", {{35, 1}, {3405, 100}, {0, 1}}, "35.567500"},
      {"hundredths ignore the seconds", {{35, 1}, {3405, 100}, {0, 0}}, "35.567500"},
      {"d m s", {{35, 1}, {34, 1}, {5678, 100}}, "35.582438"},
      {"whole minutes", {{139, 1}, {42, 1}, {0, 1}}, "139.700000"},
      {"micro-minutes need 64 bits", {{35, 1}, {34576000, 1000000}, {0, 1}}, "35.576266"},
      {"large seconds need 64 bits", {{35, 1}, {0, 1}, {4000000000u, 100000000}}, "35.011111"},
      {"no seconds denominator: whole degrees", {{139, 1}, {42, 1}, {0, 0}}, "139"},
      {"no minutes denominator", {{10, 1}, {30, 0}, {36, 1}}, "10.010000"},
      {"minutes of 60 carry into the degrees", {{35, 1}, {6000, 100}, {0, 1}}, "36.000000"},
      {"seconds of 3600 carry", {{35, 1}, {0, 1}, {3600, 1}}, "36.000000"},
      {"degree denominator 0: no position", {{35, 0}, {34, 1}, {56, 1}}, ""},
  };
  for (bool be : {false, true})
    for (auto& c : kCases) {
      // Tags 2 and 4 share the arithmetic but fill different members, so the same input is sent
      // through both.
      Rendered lat = Render(be, kIfdGps, Coord(2, c.r));
      EXPECT_EQ(lat.latitude, c.decimal) << c.what << (be ? " (MM)" : " (II)");
      Rendered lon = Render(be, kIfdGps, Coord(4, c.r));
      EXPECT_EQ(lon.longitude, c.decimal) << c.what << (be ? " (MM)" : " (II)");
      // A longitude must not spill into the latitude. Render uses a new CMyExif, so nothing can be
      // left over from the line above.
      EXPECT_EQ(lon.latitude, "") << c.what;
    }
}

TEST(RenderGps, MapPositionIsRebuiltOnEachRendering) {
  CExifBuilder b;
  // The destination latitude (tag 20) comes after the picture's own and has the same layout. It
  // must not replace the latitude used for the map.
  b.Ifd(kIfdGps)
      .Ascii(1, "N")
      .Rational(2, {{35, 1}, {34, 1}, {5678, 100}})
      .Ascii(3, "E")
      .Rational(4, {{139, 1}, {42, 1}, {0, 1}})
      .Rational(20, {{1, 1}, {2, 1}, {3, 1}});
  std::string jpeg = MakeJpeg(b.Block());
  CMyExif exif;
  ASSERT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "t.jpg"), ExifLoad::kLoaded);
  std::string texts[2];
  // The second pass renders into the same object. If the position were added to and not rebuilt,
  // the text would differ on pass 1.
  for (int pass = 0; pass < 2; ++pass) {
    for (int k = 0; k < exif.GetEntryCount(kIfdGps); ++k) exif.GetTagText(kIfdGps, k, texts);
    EXPECT_EQ(exif.GetMapPosition(), "35.582438,139.700000") << pass;
  }
}

TEST(RenderGps, CoordinateOffsetOutsideTheBlockRendersEmpty) {
  for (bool be : {false, true}) {
    // Three rationals take 24 bytes, and 0xFFFFFFF0 + 24 wraps to 8 in 32 bits, which would look
    // like a place inside the block. The row must keep its name but have neither text nor decimal
    // degrees.
    Rendered r = Render(be, kIfdGps, [](CExifBuilder& b) { b.Field(2, kTypeRational, 3, 0xFFFFFFF0); });
    EXPECT_EQ(r.name, "緯度");
    EXPECT_EQ(r.value, "");
    EXPECT_EQ(r.latitude, "");
  }
}

// Ids 1 and 2 also exist in the GPS table with other meanings, so the names here show that the
// lookup depends on the IFD. The spaces around " R9 " stay, whereas the GPS rows trim theirs.
// Width and length are given once as LONG and once as SHORT, and both types must be read.
TEST(RenderGps, InteroperabilityRows) {
  const Case kCases[] = {
      {"index", Asc(0x0001, "R98"), "互換性識別子", "R98"},
      {"version", [](CExifBuilder& b) { b.Bytes(0x0002, kTypeUndefined, "0100"); }, "バージョン", "0100"},
      {"related width", [](CExifBuilder& b) { b.Long(0x1001, 640); }, "画像の幅", "640 ピクセル"},
      {"related length", [](CExifBuilder& b) { b.Short(0x1002, 480); }, "画像の高さ", "480 ピクセル"},
      {"related file format unlisted", Asc(0x1000, "Exif JPEG Ver. 2.1"), "不明", "Exif JPEG Ver. 2.1"},
      {"not trimmed outside GPS", [](CExifBuilder& b) { b.Bytes(0x0001, kTypeAscii, " R9 "); }, "互換性識別子", " R9 "},
  };
  for (bool be : {false, true})
    for (const Case& c : kCases) {
      // Compared in both byte orders; the coordinate members stay unused here because they belong
      // to GPS rows.
      Rendered r = Render(be, kIfdInterop, c.add);
      EXPECT_EQ(r.name, c.name) << c.what << (be ? " (MM)" : " (II)");
      EXPECT_EQ(r.value, c.value) << c.what << (be ? " (MM)" : " (II)");
    }
}

}  // namespace
