// Exif IFD rows: APEX and exposure readers, fixed layouts, enumerations and the flash
// bits, in both byte orders.
#include <gtest/gtest.h>

#include <functional>
#include <span>

#include "engine/exif.h"
#include "tests/exif_builder.h"

namespace {

using AddFn = std::function<void(CExifBuilder&)>;

// The two texts of one rendered entry. They are compared apart because a value can change the name
// as well, as ISO 65535 does.
struct Rendered {
  std::string name, value;
};

// Builds a JPEG whose Exif IFD holds what `add` puts there and renders its entry 0.
Rendered RenderExif(bool be, const AddFn& add) {
  // The builder writes the block in the order given by `be`, and `add` must use this same builder
  // for its nested U16 and U32 data, or the bytes would not match the header.
  CExifBuilder b(be);
  b.Ifd(kIfdExif);
  add(b);
  std::string jpeg = MakeJpeg(b.Block());
  CMyExif exif;
  // EXPECT and not ASSERT: a gtest ASSERT returns without a value, which does not compile in a
  // function that returns Rendered. After a failed load the function therefore goes on.
  EXPECT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "t.jpg"), ExifLoad::kLoaded);
  if (exif.GetEntryCount(kIfdExif) == 0) return {"<none>", "<none>"};
  std::string texts[2];
  exif.GetTagText(kIfdExif, 0, texts);
  return {texts[0], texts[1]};
}

// One table row. `add` is called once for each byte order on a fresh builder, so it must not keep
// state between calls. `what` only labels a failure.
struct Case {
  const char* what;
  AddFn add;
  const char* name;
  const char* value;
};

// Runs a table little-endian first, then big-endian, against the same expected texts. A reader
// that forgets to swap bytes therefore fails in one of the two passes. The span lets tables of
// different lengths share this loop.
void RunCases(std::span<const Case> cases) {
  for (bool be : {false, true}) {
    for (const Case& c : cases) {
      Rendered r = RenderExif(be, c.add);
      EXPECT_EQ(r.name, c.name) << c.what << (be ? " (MM)" : " (II)");
      EXPECT_EQ(r.value, c.value) << c.what << (be ? " (MM)" : " (II)");
    }
  }
}

// Returns a recipe and not bytes, since the byte order is known only when the builder exists. The
// capture is by value because the lambda outlives the call, and references to the parameters would
// dangle. The signed form serves tags whose value may be negative, such as exposure bias.
AddFn SRat(uint16_t tag, int32_t n, int32_t d) {
  return [=](CExifBuilder& b) { b.SRational(tag, {{n, d}}); };
}
// The unsigned form. 4294967295 passes through as it is, where the signed one would make it -1.
AddFn Rat(uint16_t tag, uint32_t n, uint32_t d) {
  return [=](CExifBuilder& b) { b.Rational(tag, {{n, d}}); };
}
// A single SHORT. It fits in the four value bytes of the entry, so no offset is involved.
AddFn Sh(uint16_t tag, uint16_t v) {
  return [=](CExifBuilder& b) { b.Short(tag, v); };
}

// The APEX number is printed with its fraction, but the derived value uses only the whole part,
// cut toward zero. Shutter 8965784/1000000 prints 8.97 and then 2^8, so 1/256; -1/2 cuts to 0, so
// 1 second. Negative values turn into full seconds: -2 gives 4. Apertures are powers of the square
// root of 2: 5 gives 5.66, shown as 5.7, and 4.9 is treated as 4 and gives 4.0. INT32_MIN / -1
// does not fit an int, so the division has to be done in floating point.
const Case kApexCases[] = {
    {"shutter 7", SRat(0x9201, 7, 1), "シャッタースピード", "7.00(APEX値) 1/ 128(秒)"},
    {"shutter -1", SRat(0x9201, -1, 1), "シャッタースピード", "-1.00(APEX値) 2(秒)"},
    {"shutter -2", SRat(0x9201, -2, 1), "シャッタースピード", "-2.00(APEX値) 4(秒)"},
    {"shutter 0", SRat(0x9201, 0, 1), "シャッタースピード", "0.00(APEX値) 1(秒)"},
    {"shutter -1/2 truncates to 0", SRat(0x9201, -1, 2), "シャッタースピード", "-0.50(APEX値) 1(秒)"},
    {"shutter fraction", SRat(0x9201, 8965784, 1000000), "シャッタースピード", "8.97(APEX値) 1/ 256(秒)"},
    {"shutter zero denominator", SRat(0x9201, 7, 0), "シャッタースピード", ""},
    {"shutter INT_MIN / -1", SRat(0x9201, INT32_MIN, -1), "シャッタースピード", "2147483648.00(APEX値) 1/ inf(秒)"},
    {"aperture 5", Rat(0x9202, 5, 1), "絞り値", "5.7(APEX値)"},
    {"aperture 2.97 uses the whole part", Rat(0x9202, 297, 100), "絞り値", "2.0(APEX値)"},
    {"aperture 4.9", Rat(0x9202, 49, 10), "絞り値", "4.0(APEX値)"},
    {"aperture zero denominator", Rat(0x9202, 5, 0), "絞り値", ""},
    {"max aperture 3", Rat(0x9205, 3, 1), "レンズ最小F値", "F/2.83(APEX値)"},
    {"max aperture 4.9", Rat(0x9205, 49, 10), "レンズ最小F値", "F/4.00(APEX値)"},
    {"max aperture zero denominator", Rat(0x9205, 3, 0), "レンズ最小F値", ""},
    {"brightness 3.45", SRat(0x9203, 345, 100), "輝度値(BV)", "3.45(APEX値) 8"},
    {"brightness -2.5", SRat(0x9203, -25, 10), "輝度値(BV)", "-2.50(APEX値) 1/4"},
    {"brightness 7.3 has no level text", SRat(0x9203, 73, 10), "輝度値(BV)", "7.30(APEX値) "},
    {"brightness 5", SRat(0x9203, 5, 1), "輝度値(BV)", "5.00(APEX値) 30"},
    {"brightness -3", SRat(0x9203, -3, 1), "輝度値(BV)", "-3.00(APEX値) "},
    {"brightness zero denominator", SRat(0x9203, 1, 0), "輝度値(BV)", ""},
    {"bias 1/3", SRat(0x9204, 1, 3), "露光補正値", "+ 0.3(APEX値)"},
    {"bias -2/3", SRat(0x9204, -2, 3), "露光補正値", "-0.7(APEX値)"},
    {"bias 0/1", SRat(0x9204, 0, 1), "露光補正値", " 0.0(APEX値)"},
    {"bias 0/3", SRat(0x9204, 0, 3), "露光補正値", " 0.0(APEX値)"},
    {"bias 10", SRat(0x9204, 10, 1), "露光補正値", "+10.0(APEX値)"},
    {"bias zero denominator", SRat(0x9204, 1, 0), "露光補正値", ""},
    {"exposure 10/2500", Rat(0x829A, 10, 2500), "露出時間", "1/250 秒"},
    {"exposure 1/250", Rat(0x829A, 1, 250), "露出時間", "1/250 秒"},
    {"exposure 100/1000", Rat(0x829A, 100, 1000), "露出時間", "1/10 秒"},
    {"exposure 3/10 not reduced", Rat(0x829A, 3, 10), "露出時間", "3/10 秒"},
    {"exposure 0/100", Rat(0x829A, 0, 100), "露出時間", "0/1 秒"},
    {"exposure 0/0", Rat(0x829A, 0, 0), "露出時間", "0/0 秒"},
    {"f-number 28/10", Rat(0x829D, 28, 10), "Fナンバー", "F2.8"},
    {"f-number double precision", Rat(0x829D, 56, 10), "Fナンバー", "F5.6"},
    {"f-number zero denominator", Rat(0x829D, 28, 0), "Fナンバー", ""},
};

// Bias is a number four characters wide with "+" put before positive values only, hence "+ 0.3",
// "+10.0", "-0.7" and " 0.0". Exposure time stays a fraction and loses its common divisor: 10/2500
// becomes 1/250, 0/100 becomes 0/1, and 3/10 has none to lose. A zero denominator empties the APEX
// and F-number rows, but an exposure of 0/0 is shown as it stands. Brightness text exists only for
// some whole steps: 3.45 uses step 3 and gives "8", while 7.3 prints the number alone.
TEST(RenderExif, ApexAndExposureReaders) { RunCases(kApexCases); }

// The order of the two leading shorts differs by tag. For the conversion function and the spatial
// frequency the first is the columns, so 2 and 3 print as 3 rows by 2 columns; for the CFA pattern
// the first follows 縦, so 4 and 3 print as 縦4 x 横3. Square data such as 2 by 2 cannot tell the
// orders apart, which is why an uneven case stands beside it. Binary strings carry an explicit
// length because std::string built from a bare literal stops at the first NUL.
const Case kLayoutCases[] = {
    {"oecf", [](CExifBuilder& b) { b.Bytes(0x8828, kTypeUndefined, b.U16(2) + b.U16(3) + std::string(8, '\0')); },
     "光電変換関数", "(3行 x 2列)"},
    {"oecf inline 4 bytes", [](CExifBuilder& b) { b.Bytes(0x8828, kTypeUndefined, b.U16(4) + b.U16(5)); },
     "光電変換関数", "(5行 x 4列)"},
    {"oecf shorter than its layout", [](CExifBuilder& b) { b.Bytes(0x8828, kTypeUndefined, "ab"); }, "光電変換関数", ""},
    {"spatial frequency", [](CExifBuilder& b) { b.Bytes(0xA20C, kTypeUndefined, b.U16(6) + b.U16(7) + std::string(8, 'x')); },
     "空間周波数応答", "(7行x6列)"},
    {"cfa pattern", [](CExifBuilder& b) { b.Bytes(0xA302, kTypeUndefined, b.U16(2) + b.U16(2) + std::string("\0\1\1\2", 4)); },
     "CFAパターン", "(縦2 x 横2)"},
    {"cfa pattern first after 縦", [](CExifBuilder& b) { b.Bytes(0xA302, kTypeUndefined, b.U16(4) + b.U16(3) + std::string(12, '\0')); },
     "CFAパターン", "(縦4 x 横3)"},
    {"cfa pattern offset past the block", [](CExifBuilder& b) { b.Field(0xA302, kTypeUndefined, 8, 0xFFFFFFF0); },
     "CFAパターン", ""},
    {"subject area point", [](CExifBuilder& b) { b.Short(0x9214, {100, 200}); }, "被写体領域", "100, 200による点状の被写体位置"},
    {"subject area circle", [](CExifBuilder& b) { b.Short(0x9214, {100, 200, 30}); }, "被写体領域", "100, 200, 30による円状の被写体位置"},
    {"subject area rectangle", [](CExifBuilder& b) { b.Short(0x9214, {100, 200, 30, 40}); }, "被写体領域",
     "100, 200, 30, 40による長方形状の被写体位置"},
    {"subject area 5 shorts", [](CExifBuilder& b) { b.Short(0x9214, {1, 2, 3, 4, 5}); }, "被写体領域", "1, 2, 3, 4による長方形状の被写体位置"},
    {"subject area 1 short", [](CExifBuilder& b) { b.Short(0x9214, {100}); }, "被写体領域", ""},
    {"subject area offset past the block", [](CExifBuilder& b) { b.Field(0x9214, kTypeShort, 4, 0x7FFFFFFF); }, "被写体領域", ""},
    {"subject location", [](CExifBuilder& b) { b.Short(0xA214, {100, 200}); }, "被写体位置", "(100, 200)"},
    {"subject location wrong count", [](CExifBuilder& b) { b.Short(0xA214, {100}); }, "被写体位置", ""},
    {"components YCbCr", [](CExifBuilder& b) { b.Bytes(0x9101, kTypeUndefined, std::string("\1\2\3\0", 4)); },
     "各コンポーネントの意味", "YCbCr"},
    {"components RGB", [](CExifBuilder& b) { b.Bytes(0x9101, kTypeUndefined, std::string("\4\5\6\0", 4)); },
     "各コンポーネントの意味", "RGB"},
    {"components unknown code", [](CExifBuilder& b) { b.Bytes(0x9101, kTypeUndefined, std::string("\1\2\3\x09", 4)); },
     "各コンポーネントの意味", "YCbCr[9]"},
    {"lens specification", [](CExifBuilder& b) { b.Rational(0xA432, {{18, 1}, {55, 1}, {35, 10}, {56, 10}}); },
     "レンズの仕様情報", "最小焦点距離 18(mm) 最大焦点距離 55(mm) 最小焦点距離における最小F値 3.5 最大焦点距離における最小F値 5.6"},
    {"lens specification fractions", [](CExifBuilder& b) { b.Rational(0xA432, {{58, 10}, {2320, 100}, {28, 10}, {5, 1}}); },
     "レンズの仕様情報", "最小焦点距離 5.8(mm) 最大焦点距離 23.2(mm) 最小焦点距離における最小F値 2.8 最大焦点距離における最小F値 5"},
    {"lens specification unknowns", [](CExifBuilder& b) { b.Rational(0xA432, {{0, 0}, {55, 1}, {0, 0}, {0, 0}}); },
     "レンズの仕様情報", "不明 最大焦点距離 55(mm) 不明 不明"},
    {"lens specification offset past the block", [](CExifBuilder& b) { b.Field(0xA432, kTypeRational, 4, 0xFFFFFFF8); },
     "レンズの仕様情報", "不明 不明 不明 不明"},
};

// The count picks the subject area's shape: 2 is a point, 3 a circle, 4 a rectangle; 5 uses the
// first four and 1 gives nothing. Component code 0 adds no text and an unlisted code is shown in
// brackets, as in "YCbCr[9]". The bad offsets probe the bounds check: four rationals at 0xFFFFFFF8
// end at 0x18 if the sum wraps in 32 bits, and four shorts at 0x7FFFFFFF pass the largest signed
// int. Such a lens row still prints its four parts, each as unknown.
TEST(RenderExif, FixedLayoutReaders) { RunCases(kLayoutCases); }

// ISO 65535 swaps the tag's name and drops the "ISO-" prefix, while a count of 2 keeps the prefix
// with no number after it. Digital zoom reads as unused when either half of the fraction is 0. A
// scene type of 1 is accepted only without junk: the bytes 1, 0, 1 give the reserved text. In a
// quotient with a unit, 0/0 leaves the unit alone, leading space included.
const Case kSpecialCases[] = {
    {"iso 200", Sh(0x8827, 200), "ISOスピードレート", "ISO-200"},
    {"iso 65535 renames the tag", Sh(0x8827, 65535), "撮影感度", "65535"},
    {"iso with count 2", [](CExifBuilder& b) { b.Short(0x8827, {100, 200}); }, "ISOスピードレート", "ISO-"},
    {"digital zoom 1.5", Rat(0xA404, 3, 2), "デジタルズーム倍率", "1.5 倍"},
    {"digital zoom 0/100", Rat(0xA404, 0, 100), "デジタルズーム倍率", "デジタルズーム未使用"},
    {"digital zoom 100/0", Rat(0xA404, 100, 0), "デジタルズーム倍率", "デジタルズーム未使用"},
    {"35mm 50", Sh(0xA405, 50), "35mm換算レンズ焦点距離", "50 mm"},
    {"35mm 0", Sh(0xA405, 0), "35mm換算レンズ焦点距離", "不明"},
    {"scene type 1", [](CExifBuilder& b) { b.Bytes(0xA301, kTypeUndefined, "\x01"); }, "シーンタイプ", "直接撮影された画像"},
    {"scene type 2", [](CExifBuilder& b) { b.Bytes(0xA301, kTypeUndefined, "\x02"); }, "シーンタイプ", "予約"},
    {"scene type junk after 1", [](CExifBuilder& b) { b.Bytes(0xA301, kTypeUndefined, std::string("\1\0\1", 3)); },
     "シーンタイプ", "予約"},
    {"focal length", Rat(0x920A, 50, 1), "レンズ焦点距離", "50 mm"},
    {"focal length 0/0", Rat(0x920A, 0, 0), "レンズ焦点距離", " mm"},
    {"subject distance 0/0", Rat(0x9206, 0, 0), "被写体距離", " m"},
    {"subject distance infinity unsigned", Rat(0x9206, 4294967295u, 1), "被写体距離", "4294967295 m"},
    {"compressed bits 0/0", Rat(0x9102, 0, 0), "画像圧縮モード", " bit/pel"},
    {"compressed bits 4/1", Rat(0x9102, 4, 1), "画像圧縮モード", "4 bit/pel"},
    {"flash energy", Rat(0xA20B, 500, 10), "フラッシュ強度", "50 BCPS"},
    {"focal plane x", Rat(0xA20E, 3000000, 907), "焦点面の幅の解像度", "3307.61"},
    {"focal plane y", Rat(0xA20F, 3000000, 907), "焦点面の高さの解像度", "3307.61"},
    {"exposure index", Rat(0xA215, 400, 1), "露出インデックス", "400"},
    {"gamma", Rat(0xA500, 22, 10), "再生ガンマ", "2.2"},
    {"exif version", [](CExifBuilder& b) { b.Bytes(0x9000, kTypeUndefined, "0230"); }, "Exifバージョン", "0230"},
    {"flashpix version", [](CExifBuilder& b) { b.Bytes(0xA000, kTypeUndefined, "0100"); }, "対応フラッシュピックスバージョン", "0100"},
    {"date original", [](CExifBuilder& b) { b.Ascii(0x9003, "2008:05:30 15:56:01"); }, "原画像データの生成日時", "2008:05:30 15:56:01"},
    {"subsec inline", [](CExifBuilder& b) { b.Ascii(0x9291, "00"); }, "DateTimeOriginalのサブセック", "00"},
    {"lens model", [](CExifBuilder& b) { b.Ascii(0xA434, "EF-S18-55mm"); }, "レンズのモデル名", "EF-S18-55mm"},
    {"pixel x", [](CExifBuilder& b) { b.Long(0xA002, 3888); }, "実効画像幅", "3888 ピクセル"},
    {"pixel y short", Sh(0xA003, 2592), "実効画像高さ", "2592 ピクセル"},
    {"interop pointer", [](CExifBuilder& b) { b.Field(0xA005, kTypeLong, 1, 0); }, "互換性IFDへのポインタ", "0x0000"},
    {"standard output sensitivity", [](CExifBuilder& b) { b.Long(0x8831, 100); }, "標準出力感度", "100"},
    {"color space 1", Sh(0xA001, 1), "色空間情報", "sRGB"},
    {"color space 65535", Sh(0xA001, 65535), "色空間情報", "Uncalibrated"},
    {"focal plane unit 2", Sh(0xA210, 2), "焦点面解像度単位", "dpi(インチ)"},
    {"focal plane unit 3", Sh(0xA210, 3), "焦点面解像度単位", "dot/cm(センチメートル)"},
    {"user comment ascii", [](CExifBuilder& b) { b.Bytes(0x9286, kTypeUndefined, std::string("ASCII\0\0\0Hello", 13)); },
     "ユーザーコメント", "Hello"},
    {"user comment undefined code", [](CExifBuilder& b) { b.Bytes(0x9286, kTypeUndefined, std::string(8, '\0') + "Hi"); },
     "ユーザーコメント", "Hi"},
    {"user comment other code", [](CExifBuilder& b) { b.Bytes(0x9286, kTypeUndefined, std::string("UNICODE\0\0A", 10)); },
     "ユーザーコメント", "UNICODE"},
    {"user comment unicode", [](CExifBuilder& b) { b.Bytes(0x9286, kTypeUndefined, std::string("Unicode\0", 8) + b.U16(0x3042)); },
     "ユーザーコメント", "あ"},
    {"maker note", [](CExifBuilder& b) { b.Bytes(0x927C, kTypeUndefined, std::string("Maker\0\x01\x02\x03", 9)); },
     "メーカーノート", "Maker"},
};

// A user comment starts with an eight-byte character code. "ASCII" padded with NULs, or eight
// NULs, means the text follows; "Unicode" means 16-bit units in the file's byte order, so the test
// builds them with U16. The match is case-sensitive: "UNICODE" is not a known code, and the field
// is then shown from its start up to the first NUL. The maker note stops at its first NUL in the
// same way, so the binary bytes behind "Maker" stay hidden.
TEST(RenderExif, SpecialRulesAndQuotients) { RunCases(kSpecialCases); }

// A number without a text of its own must give 予約, both past the end of a list (program 9) and in
// a gap inside it (light 6, sensing 6, metering 7). Light 255 has its own text and 256 does not;
// reading only the low byte would turn 256 into 0 and show 不明. The file source is one UNDEFINED
// byte, not a SHORT, so it is built with Bytes.
const Case kEnumCases[] = {
    {"program 0", Sh(0x8822, 0), "露出プログラム", "未定義"},
    {"program 2", Sh(0x8822, 2), "露出プログラム", "ノーマルプログラム"},
    {"program 8", Sh(0x8822, 8), "露出プログラム", "ランドスケープモード(landscape撮影、背景はフォーカス合う)"},
    {"program 9", Sh(0x8822, 9), "露出プログラム", "予約"},
    {"sensitivity type 2", Sh(0x8830, 2), "感度種別", "推奨露光指数(REI)"},
    {"sensitivity type 7", Sh(0x8830, 7), "感度種別", "標準出力感度(SOS)および推奨露光指数(REI)およびISOスピード(ISO Speed)"},
    {"sensitivity type 8", Sh(0x8830, 8), "感度種別", "予約"},
    {"metering 5", Sh(0x9207, 5), "測光方式", "分割測光"},
    {"metering 255", Sh(0x9207, 255), "測光方式", "その他の測光方式"},
    {"metering 7", Sh(0x9207, 7), "測光方式", "予約"},
    {"light 0", Sh(0x9208, 0), "光源", "不明"},
    {"light 6", Sh(0x9208, 6), "光源", "予約"},
    {"light 12", Sh(0x9208, 12), "光源", "昼光色蛍光灯(D:5700-7100K)"},
    {"light 24", Sh(0x9208, 24), "光源", "ISOスタジオタングステン"},
    {"light 25", Sh(0x9208, 25), "光源", "予約"},
    {"light 255", Sh(0x9208, 255), "光源", "その他の光源"},
    {"light 256", Sh(0x9208, 256), "光源", "予約"},
    {"sensing 0", Sh(0xA217, 0), "センサー方式", "予約"},
    {"sensing 2", Sh(0xA217, 2), "センサー方式", "単板カラーセンサ"},
    {"sensing 6", Sh(0xA217, 6), "センサー方式", "予約"},
    {"sensing 8", Sh(0xA217, 8), "センサー方式", "色順次リニアセンサ"},
    {"file source 3", [](CExifBuilder& b) { b.Bytes(0xA300, kTypeUndefined, "\x03"); }, "ファイルソース", "DSC"},
    {"file source 4", [](CExifBuilder& b) { b.Bytes(0xA300, kTypeUndefined, "\x04"); }, "ファイルソース", "予約"},
    {"custom rendered 1", Sh(0xA401, 1), "個別画像処理", "特殊処理"},
    {"exposure mode 2", Sh(0xA402, 2), "露出モード", "オートブラケット"},
    {"white balance 1", Sh(0xA403, 1), "ホワイトバランス", "ホワイトバランスマニュアル"},
    {"white balance 2", Sh(0xA403, 2), "ホワイトバランス", "予約"},
    {"scene capture 3", Sh(0xA406, 3), "撮影シーンタイプ", "夜景"},
    {"gain control 4", Sh(0xA407, 4), "ゲイン制御", "強い減感"},
    {"contrast 2", Sh(0xA408, 2), "撮影コントラスト", "硬調"},
    {"saturation 1", Sh(0xA409, 1), "撮影彩度", "低彩度"},
    {"sharpness 3", Sh(0xA40A, 3), "撮影シャープネス", "予約"},
    {"distance range 2", Sh(0xA40C, 2), "被写体距離レンジ", "近景"},
};

TEST(RenderExif, Enumerations) { RunCases(kEnumCases); }

// The value is a set of bit fields, each giving one part of the sentence: bit 0 fired, bits 1-2
// return light, bits 3-4 mode, bit 5 no flash function, bit 6 red-eye reduction. 0x19 is 0011001
// in binary: fired, return 0, mode 3 (auto). 0x25 is 0100101: fired, return 2 (not detected), no
// flash function. Return 1 is the reserved one, reached by 0x02. The fields are read
// independently, so 0x08 says both "not fired" and "forced on".
TEST(RenderExif, FlashBits) {
  const struct {
    uint16_t v;
    const char* text;
  } kFlash[] = {
      {0x0000, "ストロボ発光せず、ストロボのリターン検出機能なし、モード不明、ストロボ機能有り、赤目軽減無し又は不明"},
      {0x0019, "ストロボ発光、ストロボのリターン検出機能なし、自動発光モード、ストロボ機能有り、赤目軽減無し又は不明"},
      {0x0041, "ストロボ発光、ストロボのリターン検出機能なし、モード不明、ストロボ機能有り、赤目軽減有り"},
      {0x0007, "ストロボ発光、ストロボのリターン検出、モード不明、ストロボ機能有り、赤目軽減無し又は不明"},
      {0x0002, "ストロボ発光せず、予約、モード不明、ストロボ機能有り、赤目軽減無し又は不明"},
      {0x0010, "ストロボ発光せず、ストロボのリターン検出機能なし、強制非発光モード、ストロボ機能有り、赤目軽減無し又は不明"},
      {0x0025, "ストロボ発光、ストロボのリターン検出されず、モード不明、ストロボ機能無し、赤目軽減無し又は不明"},
      {0x0008, "ストロボ発光せず、ストロボのリターン検出機能なし、強制発光モード、ストロボ機能有り、赤目軽減無し又は不明"},
  };
  for (bool be : {false, true})
    for (auto& f : kFlash) {
      Rendered r = RenderExif(be, Sh(0x9209, f.v));
      EXPECT_EQ(r.name, "フラッシュ");
      // The value is streamed in decimal, so a failure of 0x0019 is reported as 25.
      EXPECT_EQ(r.value, f.text) << f.v << (be ? " (MM)" : " (II)");
    }
}

// The Exif rows are part of the shared table: the same tag in the 0th IFD renders alike.
TEST(RenderExif, RowsServeEveryIfdButGps) {
  // GPS tags are numbered on their own, so the shared table must not be consulted there, even for
  // an id it contains.
  for (int ifd : {kIfd0, kIfdGps}) {
    CExifBuilder b;
    b.Ifd(ifd).Rational(0x829D, {{28, 10}});
    std::string jpeg = MakeJpeg(b.Block());
    CMyExif exif;
    ASSERT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "t.jpg"), ExifLoad::kLoaded);
    std::string texts[2];
    exif.GetTagText(ifd, 0, texts);
    // In the GPS IFD the tag is unknown by name, and its rational falls back to the plain "28 /
    // 10" form without division.
    EXPECT_EQ(texts[0], ifd == kIfd0 ? "Fナンバー" : "不明");
    EXPECT_EQ(texts[1], ifd == kIfd0 ? "F2.8" : "28 / 10");
  }
}

}  // namespace
