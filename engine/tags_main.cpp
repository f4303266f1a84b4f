// Tags of the 0th and 1st IFDs (TIFF image structure and the picture's description).
#include "engine/edit_rules.h"
#include "engine/tag_rules.h"
#include "platform/codepage.h"

namespace {

constexpr EnumText kCompression[] = {{1, "非圧縮"}};
constexpr EnumText kPhotometric[] = {{2, "RGB"}};
constexpr EnumText kPlanar[] = {{1, "点順次フォーマット"}};
constexpr EnumText kResolutionUnit[] = {{2, "dpi(インチ)"}};
constexpr EnumText kYCbCrPositioning[] = {{1, "中心"}};
constexpr EnumText kOrientation[] = {
    {1, "0行が上、0列が左"}, {2, "0行が上、0列が右"}, {3, "0行が下、0列が右"}, {4, "0行が下、0列が左"},
    {5, "0行が左、0列が上"}, {6, "0行が右、0列が上"}, {7, "0行が右、0列が下"}, {8, "0行が左、0列が下"},
};

// StripOffsets / StripByteCounts: two values shown as a pair. Two SHORTs lie in the
// value field; two LONGs lie at the offset. One value keeps the generic text.
void RuleStripPair(RenderCtx& ctx, const RuleArgs& a) {
  if (ctx.e.dwCount == 2) {
    if (ctx.e.wType == kTypeShort) {
      ctx.value = StrFormat("[%d, %d]", ctx.ShortValue(0), ctx.ShortValue(1));
    } else {
      uint32_t v0, v1;
      bool ok = ctx.rd.U32(ctx.dwOffset, v0) && ctx.rd.U32(static_cast<uint64_t>(ctx.dwOffset) + 4, v1);
      ctx.value = ok ? StrFormat("[%d, %d]", static_cast<int>(v0), static_cast<int>(v1)) : std::string();
    }
  } else if (ctx.e.dwCount != 1) {
    ctx.value.clear();
  }
  if (a.pszSuffix) ctx.value += a.pszSuffix;
}

// Orientation also tells the main window how to turn the picture.
void RuleOrientation(RenderCtx& ctx, const RuleArgs& a) {
  int n = ctx.ShortValue();
  ctx.exif.m_nOrientation = n;
  ctx.value = EnumLookup(kOrientation, n, "予約");
}

// The vertical subsampling factor (the second SHORT) tells 4:2:2 from 4:2:0.
void RuleYCbCrSubSampling(RenderCtx& ctx, const RuleArgs& a) {
  ctx.value = ctx.ShortValue(1) == 1 ? "YCbCr 4:2:2" : "YCbCr 4:2:0";
}

constexpr TagRow kRows[] = {
    {0x0100, "画像の幅", GenericSuffix(" ピクセル")},
    {0x0101, "画像の高さ", GenericSuffix(" ピクセル")},
    {0x0102, "画像のビットの深さ", Fixed("24 ビット")},
    {0x0103, "圧縮の種類", Enum(kCompression, "JPEG圧縮")},
    {0x0106, "画素構成", Enum(kPhotometric, "YCbCr")},
    {0x010E, "画像タイトル", Text()},
    {0x010F, "画像入力機器のメーカー名", Text()},
    {0x0110, "画像入力機器のモデル名", Text()},
    {0x0111, "ストリップのバイトオフセット", Custom(RuleStripPair)},
    {0x0112, "画像方向", Custom(RuleOrientation)},
    {0x0115, "コンポーネント数", Generic()},
    {0x0116, "1ストリップあたりの行の数", Generic()},
    {0x0117, "ストリップの総バイト数", Custom(RuleStripPair, {.pszSuffix = " バイト"})},
    {0x011A, "画像の幅の解像度", DecimalQuotient()},
    {0x011B, "画像の高さの解像度", DecimalQuotient()},
    {0x011C, "画像データの並び", Enum(kPlanar, "面順次フォーマット")},
    {0x0128, "画像の幅と高さの解像度単位", Enum(kResolutionUnit, "dot/cm(センチメートル)")},
    {0x012D, "再生階調カーブ特性", Fixed("画像の変換関数をテーブル形式で表現")},
    {0x0131, "ソフトウェア", Text()},
    {0x0132, "ファイル変更日時", Text()},
    {0x013B, "アーティスト", Text()},
    {0x013E, "参照白色点の色度座標値", RationalList(2, "%2.4f, ")},
    {0x013F, "原色の色度座標値", RationalList(6, "%2.4f, ")},
    {0x0201, "JPEGのSOIへのオフセット", Hex()},
    {0x0202, "JPEGデータのバイト数", GenericSuffix(" バイト")},
    {0x0211, "色変換マトリクス係数", RationalList(3, "%2.4f, ")},
    {0x0212, "YCCの画素構成(Cの間引き率)", Custom(RuleYCbCrSubSampling)},
    {0x0213, "YCCの画素構成(YとCの位置)", Enum(kYCbCrPositioning, "一致")},
    {0x0214, "参照黒色点値と参照白色点値", RationalList(6, "%d, ")},
    {0x8298, "撮影著作権者/編集著作権者", RightsHolder()},
    {0x8769, "Exifタグ", Hex()},
    {0x8825, "GPSタグ", Hex()},
    {0x9C9B, "タイトル", Utf16()},
    {0x9C9C, "コメント", Utf16()},
    {0x9C9D, "作成者", Utf16()},
    {0x9C9E, "キーワード", Utf16()},
    {0x9C9F, "表題", Utf16()},
};

// ---- edit rules (the inverse of the rows above) ----

// The whole number of dots per unit, as the rule above shows it.
bool SetupResolution(RenderCtx& ctx, EditorSetup& setup) {
  uint32_t n, d;
  setup.strText = ctx.Rational(ctx.dwOffset, n, d) && d != 0 ? FormatInt(static_cast<int>(n / d)) : std::string();
  return true;
}

// A whole number of dots per unit, at most 65535.
ConvertResult ConvertResolution(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  int64_t v = ReadDecimal(in.strText);
  if (v < 0 || v > 65535) return kConvertBadNumber;
  std::vector<uint8_t> b;
  AppendLE32(b, static_cast<uint32_t>(v));
  AppendLE32(b, 1);
  PackEditedValue(wTag, kTypeRational, 1, std::move(b), out);
  return kConvertOk;
}

bool SetupXpText(RenderCtx& ctx, EditorSetup& setup) {
  RuleUtf16(ctx, {});
  setup.strText = ctx.value;
  return true;
}

// The Windows XP tags: BYTE values holding little-endian UTF-16 and a 16-bit NUL.
ConvertResult ConvertXpText(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  std::vector<uint8_t> b;
  for (char16_t c : Utf8ToUtf16(in.strText)) AppendLE16(b, static_cast<uint16_t>(c));
  AppendLE16(b, 0);
  uint32_t n = static_cast<uint32_t>(b.size());
  PackEditedValue(wTag, kTypeByte, n, std::move(b), out);
  return kConvertOk;
}

constexpr EditRow kEditRows[] = {
    {0x010E, kEditorText, {}, SetupText, ConvertAsciiText, true},                // ImageDescription
    {0x010F, kEditorText, {}, SetupText, ConvertAsciiText, true},                // Make
    {0x0110, kEditorText, {}, SetupText, ConvertAsciiText, true},                // Model
    {0x011A, kEditorText, {}, SetupResolution, ConvertResolution},               // XResolution
    {0x011B, kEditorText, {}, SetupResolution, ConvertResolution},               // YResolution
    {0x0128, kEditorChoice, kResolutionUnitItems, SetupResolutionUnit, ConvertResolutionUnit},  // ResolutionUnit
    {0x0131, kEditorText, {}, SetupText, ConvertAsciiText, true},                // Software
    {0x0132, kEditorDate, {}, SetupDateTime, ConvertDateTime},                   // DateTime
    {0x013B, kEditorText, {}, SetupText, ConvertAsciiText, true},                // Artist
    {0x9C9B, kEditorText, {}, SetupXpText, ConvertXpText, true},                 // XPTitle
    {0x9C9C, kEditorText, {}, SetupXpText, ConvertXpText, true},                 // XPComment
    {0x9C9D, kEditorText, {}, SetupXpText, ConvertXpText, true},                 // XPAuthor
    {0x9C9E, kEditorText, {}, SetupXpText, ConvertXpText, true},                 // XPKeywords
    {0x9C9F, kEditorText, {}, SetupXpText, ConvertXpText, true},                 // XPSubject
};

}  // namespace

std::span<const TagRow> MainIfdRows() { return kRows; }
std::span<const EditRow> MainIfdEditRows() { return kEditRows; }
