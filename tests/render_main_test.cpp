// The shared rules and the 0th/1st IFD rows, in both byte orders.
#include <gtest/gtest.h>

#include <functional>

#include "engine/exif.h"
#include "tests/exif_builder.h"

namespace {

// Loads a JPEG whose 0th IFD holds what `add` puts there and renders entry 0.
struct Rendered {
  std::string name, value;
  // Belongs to the loaded image as a whole, not to entry 0, so it means something just for cases
  // that add tag 0x0112.
  int orientation;
};

// Builds, loads and renders in one go with a fresh CExifBuilder and CMyExif per call, so no case
// sees state from another. `be` picks the byte order of the block (true is MM), and `ifd` says
// which directory both receives the entry and is read back.
Rendered RenderOne(bool be, const std::function<void(CExifBuilder&)>& add, int ifd = kIfd0) {
  CExifBuilder b(be);
  b.Ifd(ifd);
  add(b);
  // In TIFF the 1st IFD is reached through the link at the end of the 0th, so a case for another
  // directory still gets a 0th IFD with one entry. That entry uses a tag other than the tested
  // one, so reading the wrong directory shows up as a wrong name.
  if (ifd != kIfd0) b.Ifd(kIfd0).Short(0x0128, 2);
  std::string jpeg = MakeJpeg(b.Block());
  CMyExif exif;
  // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a function
  // that returns Rendered. A failed load is recorded and the code goes on to the count check.
  EXPECT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "t.jpg"), ExifLoad::kLoaded);
  std::string texts[2];
  // Entry 0 must exist before it is asked for; the marker text matches no expected row, so a
  // dropped entry fails the comparison with a readable value.
  if (exif.GetEntryCount(ifd) == 0) return {"<none>", "<none>", 0};
  exif.GetTagText(ifd, 0, texts);
  return {texts[0], texts[1], exif.GetOrientation()};
}

struct Case {
  const char* what;
  // Must add exactly one entry to the directory already opened by RenderOne, since just entry 0 is
  // rendered.
  std::function<void(CExifBuilder&)> add;
  const char* name;
  const char* value;
};

// Texts with an embedded NUL are built with an explicit length, as a plain literal would be cut at
// the first NUL: "Photo\0Edit\0" is 5 + 1 + 4 + 1 = 11 bytes. Number formats differ by tag:
// 7199/100 gives "71.99", while 313/1000 as a white point gives "0.3130", and a pair with a zero
// denominator is left out of that list. Tag 0x1234 stands for a tag without a row, where a
// rational stays undivided as "10 / 3". The long 2147483648 is 2^31, which wraps to -2147483648 as
// a signed 32-bit number.
const Case kCases[] = {
    {"width", [](CExifBuilder& b) { b.Long(0x0100, 640); }, "画像の幅", "640 ピクセル"},
    {"height short", [](CExifBuilder& b) { b.Short(0x0101, 480); }, "画像の高さ", "480 ピクセル"},
    {"bits per sample fixed", [](CExifBuilder& b) { b.Short(0x0102, {8, 8, 8}); }, "画像のビットの深さ", "24 ビット"},
    {"compression 1", [](CExifBuilder& b) { b.Short(0x0103, 1); }, "圧縮の種類", "非圧縮"},
    {"compression 6", [](CExifBuilder& b) { b.Short(0x0103, 6); }, "圧縮の種類", "JPEG圧縮"},
    {"photometric 2", [](CExifBuilder& b) { b.Short(0x0106, 2); }, "画素構成", "RGB"},
    {"photometric 6", [](CExifBuilder& b) { b.Short(0x0106, 6); }, "画素構成", "YCbCr"},
    {"make long text", [](CExifBuilder& b) { b.Ascii(0x010F, "Canon"); }, "画像入力機器のメーカー名", "Canon"},
    {"make inline text", [](CExifBuilder& b) { b.Ascii(0x010F, "abc"); }, "画像入力機器のメーカー名", "abc"},
    {"make as BYTE inline", [](CExifBuilder& b) { b.Bytes(0x010F, kTypeByte, "abc"); }, "画像入力機器のメーカー名", ""},
    {"text without NUL ends at its count", [](CExifBuilder& b) { b.Bytes(0x0110, kTypeAscii, "EOS 40D"); }, "画像入力機器のモデル名", "EOS 40D"},
    {"text stops at NUL", [](CExifBuilder& b) { b.Bytes(0x0131, kTypeAscii, std::string("GIMP\0junk", 9)); }, "ソフトウェア", "GIMP"},
    {"strip offsets 2 shorts", [](CExifBuilder& b) { b.Short(0x0111, {100, 200}); }, "ストリップのバイトオフセット", "[100, 200]"},
    {"strip offsets 2 longs", [](CExifBuilder& b) { b.Long(0x0111, std::vector<uint32_t>{70000, 80000}); }, "ストリップのバイトオフセット", "[70000, 80000]"},
    {"strip offsets 1", [](CExifBuilder& b) { b.Long(0x0111, 1234); }, "ストリップのバイトオフセット", "1234"},
    {"strip offsets 3", [](CExifBuilder& b) { b.Long(0x0111, std::vector<uint32_t>{1, 2, 3}); }, "ストリップのバイトオフセット", ""},
    {"strip byte counts 3", [](CExifBuilder& b) { b.Long(0x0117, std::vector<uint32_t>{1, 2, 3}); }, "ストリップの総バイト数", " バイト"},
    {"strip byte counts 1", [](CExifBuilder& b) { b.Long(0x0117, 999); }, "ストリップの総バイト数", "999 バイト"},
    {"x resolution", [](CExifBuilder& b) { b.Rational(0x011A, {{300, 1}}); }, "画像の幅の解像度", "300"},
    {"x resolution keeps two decimals", [](CExifBuilder& b) { b.Rational(0x011A, {{7199, 100}}); }, "画像の幅の解像度", "71.99"},
    {"y resolution zero denominator", [](CExifBuilder& b) { b.Rational(0x011B, {{72, 0}}); }, "画像の高さの解像度", ""},
    {"planar 1", [](CExifBuilder& b) { b.Short(0x011C, 1); }, "画像データの並び", "点順次フォーマット"},
    {"planar 2", [](CExifBuilder& b) { b.Short(0x011C, 2); }, "画像データの並び", "面順次フォーマット"},
    {"resolution unit 2", [](CExifBuilder& b) { b.Short(0x0128, 2); }, "画像の幅と高さの解像度単位", "dpi(インチ)"},
    {"resolution unit 3", [](CExifBuilder& b) { b.Short(0x0128, 3); }, "画像の幅と高さの解像度単位", "dot/cm(センチメートル)"},
    {"transfer function fixed", [](CExifBuilder& b) { b.Short(0x012D, {1, 2, 3}); }, "再生階調カーブ特性", "画像の変換関数をテーブル形式で表現"},
    {"white point", [](CExifBuilder& b) { b.Rational(0x013E, {{313, 1000}, {329, 1000}}); }, "参照白色点の色度座標値", "[0.3130, 0.3290]"},
    {"white point one zero denominator", [](CExifBuilder& b) { b.Rational(0x013E, {{313, 1000}, {329, 0}}); }, "参照白色点の色度座標値", "[0.3130]"},
    {"white point both zero", [](CExifBuilder& b) { b.Rational(0x013E, {{313, 0}, {329, 0}}); }, "参照白色点の色度座標値", "[]"},
    {"reference black white", [](CExifBuilder& b) { b.Rational(0x0214, {{0, 1}, {255, 1}, {128, 1}, {255, 1}, {128, 1}, {255, 1}}); }, "参照黒色点値と参照白色点値", "[0, 255, 128, 255, 128, 255]"},
    {"thumbnail offset hex", [](CExifBuilder& b) { b.Long(0x0201, 0x1A2); }, "JPEGのSOIへのオフセット", "0x01A2"},
    {"thumbnail length", [](CExifBuilder& b) { b.Long(0x0202, 5000); }, "JPEGデータのバイト数", "5000 バイト"},
    {"subsampling 4:2:2", [](CExifBuilder& b) { b.Short(0x0212, {2, 1}); }, "YCCの画素構成(Cの間引き率)", "YCbCr 4:2:2"},
    {"subsampling 4:2:0", [](CExifBuilder& b) { b.Short(0x0212, {2, 2}); }, "YCCの画素構成(Cの間引き率)", "YCbCr 4:2:0"},
    {"positioning 1", [](CExifBuilder& b) { b.Short(0x0213, 1); }, "YCCの画素構成(YとCの位置)", "中心"},
    {"positioning 2", [](CExifBuilder& b) { b.Short(0x0213, 2); }, "YCCの画素構成(YとCの位置)", "一致"},
    {"rights both", [](CExifBuilder& b) { b.Bytes(0x8298, kTypeAscii, std::string("Photo\0Edit\0", 11)); }, "撮影著作権者/編集著作権者", "Photo / Edit"},
    {"rights editor only", [](CExifBuilder& b) { b.Bytes(0x8298, kTypeAscii, std::string(" \0Edit\0", 7)); }, "撮影著作権者/編集著作権者", "Edit"},
    {"rights photographer only", [](CExifBuilder& b) { b.Bytes(0x8298, kTypeAscii, std::string("Photo\0", 6)); }, "撮影著作権者/編集著作権者", "Photo"},
    {"rights empty editor", [](CExifBuilder& b) { b.Bytes(0x8298, kTypeAscii, std::string("Photo\0\0", 7)); }, "撮影著作権者/編集著作権者", "Photo / "},
    {"xp title", [](CExifBuilder& b) { b.Utf16Le(0x9C9B, u"旅行"); }, "タイトル", "旅行"},
    {"xp title inline", [](CExifBuilder& b) { b.Utf16Le(0x9C9B, u"あ"); }, "タイトル", "あ"},
    {"long prints signed", [](CExifBuilder& b) { b.Long(0x0116, 2147483648u); }, "1ストリップあたりの行の数", "-2147483648"},
    {"unlisted undefined text", [](CExifBuilder& b) { b.Bytes(0x1234, kTypeUndefined, std::string("Sample\0", 7) + std::string(23, 'x')); }, "不明", "Sample"},
    {"unlisted rational", [](CExifBuilder& b) { b.Rational(0x1234, {{10, 3}}); }, "不明", "10 / 3"},
    {"unlisted rational zero denominator", [](CExifBuilder& b) { b.Rational(0x1234, {{10, 0}}); }, "不明", "10 / 0"},
    {"unlisted byte", [](CExifBuilder& b) { b.Bytes(0x1234, kTypeByte, "\x07"); }, "不明", ""},
    {"unlisted short", [](CExifBuilder& b) { b.Short(0x1234, 7); }, "不明", "7"},
    {"unlisted short array", [](CExifBuilder& b) { b.Short(0x1234, {1, 2, 3}); }, "不明", ""},
    {"unlisted inline ascii", [](CExifBuilder& b) { b.Ascii(0x1234, "ab"); }, "不明", "ab"},
    {"unlisted double", [](CExifBuilder& b) { b.Raw(0x1234, kTypeDouble, 1, std::string(8, '\x01')); }, "不明", ""},
};

}  // namespace

TEST(RenderMain, RowsInBothByteOrders) {
  // A missed byte swap passes in one order and fails in the other: the short 6, bytes 00 06 in MM,
  // would read as 0x0600 = 1536 if taken as II.
  for (bool be : {false, true}) {
    for (const Case& c : kCases) {
      Rendered r = RenderOne(be, c.add);
      // The row's label and byte order go into the message because all rows share these two
      // checks, and EXPECT lets the remaining rows run after a failure.
      EXPECT_EQ(r.name, c.name) << c.what << (be ? " (MM)" : " (II)");
      EXPECT_EQ(r.value, c.value) << c.what << (be ? " (MM)" : " (II)");
    }
  }
}

TEST(RenderMain, OrientationTextAndMember) {
  // Indexed by the tag value itself. Exif defines 1 to 8, so 0 and 9 probe just outside both ends
  // and share the reserved text.
  const char* kTexts[] = {"予約", "0行が上、0列が左", "0行が上、0列が右", "0行が下、0列が右", "0行が下、0列が左",
                          "0行が左、0列が上", "0行が右、0列が上", "0行が右、0列が下", "0行が左、0列が下", "予約"};
  for (bool be : {false, true}) {
    // The upper bound is the last index of kTexts; widening the range needs more texts there too.
    for (uint16_t v = 0; v <= 9; ++v) {
      Rendered r = RenderOne(be, [v](CExifBuilder& b) { b.Short(0x0112, v); });
      EXPECT_EQ(r.name, "画像方向");
      EXPECT_EQ(r.value, kTexts[v]) << v;
      // The member keeps the raw number even where the text says reserved, so 0 and 9 come back
      // unchanged.
      EXPECT_EQ(r.orientation, v);
    }
  }
}

TEST(RenderMain, SharedTableServesThe1stIfd) {
  // The compression entry goes into the 1st IFD while RenderOne puts a resolution unit in the 0th,
  // so the name check also proves which directory was read.
  Rendered r = RenderOne(false, [](CExifBuilder& b) { b.Short(0x0103, 6); }, kIfd1);
  EXPECT_EQ(r.name, "圧縮の種類");
  EXPECT_EQ(r.value, "JPEG圧縮");
}

TEST(RenderMain, GetTagValueTextTakesTheFirstEntry) {
  CExifBuilder b;
  // The same tag twice in one directory, which a lookup by tag has to settle by order.
  b.Ifd(kIfd0).Ascii(0x010F, "First").Ascii(0x010F, "Second");
  std::string jpeg = MakeJpeg(b.Block());
  CMyExif exif;
  // ASSERT fits here since a test body returns nothing, and the lookups below would tell nothing
  // about an image that did not load.
  ASSERT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "t.jpg"), ExifLoad::kLoaded);
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x010F), "First");
  // 0x0110 was never added, so this takes the path for a tag that is not found.
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x0110), "");
  // With no GPS IFD in the block, both coordinates are empty and the separator between them
  // remains.
  EXPECT_EQ(exif.GetMapPosition(), ",");
}

TEST(RenderMain, ByteTextIsDecodedFromTheCodePage) {
  // "タグ" in CP932.
  Rendered r = RenderOne(false, [](CExifBuilder& b) { b.Ascii(0x010E, "\x83\x5E\x83\x4F"); });
  // The second bytes, 0x5E and 0x4F, are also the ASCII characters ^ and O, so the text comes out
  // right just when each lead byte 0x83 is decoded together with the byte after it.
  EXPECT_EQ(r.value, "タグ");
}
