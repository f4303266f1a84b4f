// Tags of the Exif IFD (shooting conditions). The rows belong to the table shared by
// every IFD but GPS, so these tags render the same wherever they stand.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>

#include "engine/edit_rules.h"
#include "engine/exif_date.h"
#include "engine/tag_rules.h"
#include "platform/codepage.h"

namespace {

// ---- enumerations ----

constexpr EnumText kExposureProgram[] = {
    {0, "未定義"},
    {1, "マニュアル"},
    {2, "ノーマルプログラム"},
    {3, "絞り優先"},
    {4, "シャッター優先"},
    {5, "creativeプログラム(被写界深度方向にバイアス)"},
    {6, "actionプログラム(シャッタースピード高速側にバイアス)"},
    {7, "ポートレイトモード(クローズアップ撮影、背景はフォーカス外す)"},
    {8, "ランドスケープモード(landscape撮影、背景はフォーカス合う)"},
};

constexpr EnumText kSensitivityType[] = {
    {0, "不明"},
    {1, "標準出力感度(SOS)"},
    {2, "推奨露光指数(REI)"},
    {3, "ISOスピード(ISO Speed)"},
    {4, "標準出力感度(SOS)および推奨露光指数(REI)"},
    {5, "標準出力感度(SOS)およびISOスピード(ISO Speed)"},
    {6, "推奨露光指数(REI)およびISOスピード(ISO Speed)"},
    {7, "標準出力感度(SOS)および推奨露光指数(REI)およびISOスピード(ISO Speed)"},
};

constexpr EnumText kMeteringMode[] = {
    {0, "不明"},     {1, "平均"},     {2, "中央重点"}, {3, "スポット"}, {4, "マルチスポット"},
    {5, "分割測光"}, {6, "部分測光"}, {255, "その他の測光方式"},
};

constexpr EnumText kLightSource[] = {
    {0, "不明"},
    {1, "昼光"},
    {2, "蛍光灯"},
    {3, "タングステン(白熱灯)"},
    {4, "フラッシュ"},
    {9, "晴天"},
    {10, "曇天"},
    {11, "日陰"},
    {12, "昼光色蛍光灯(D:5700-7100K)"},
    {13, "昼白色蛍光灯(N:4600-5500K)"},
    {14, "白色蛍光灯(W:3800-4500K)"},
    {15, "温白色蛍光灯(WW:3250-3800K)"},
    {16, "電球色蛍光灯(L:2600-3250K)"},
    {17, "標準光 A"},
    {18, "標準光 B"},
    {19, "標準光 C"},
    {20, "D55"},
    {21, "D65"},
    {22, "D75"},
    {23, "D50"},
    {24, "ISOスタジオタングステン"},
    {255, "その他の光源"},
};

constexpr EnumText kSensingMethod[] = {
    {1, "未定義"},
    {2, "単板カラーセンサ"},
    {3, "2板カラーセンサ"},
    {4, "3板カラーセンサ"},
    {5, "色順次カラーセンサ"},
    {7, "3線リニアセンサ"},
    {8, "色順次リニアセンサ"},
};

constexpr EnumText kFileSource[] = {{0, "その他"}, {1, "透過型スキャナ"}, {2, "反射型スキャナ"}, {3, "DSC"}};
constexpr EnumText kColorSpace[] = {{1, "sRGB"}};
constexpr EnumText kResolutionUnit[] = {{2, "dpi(インチ)"}};
constexpr EnumText kCustomRendered[] = {{0, "通常処理"}, {1, "特殊処理"}};
constexpr EnumText kExposureMode[] = {{0, "露出自動"}, {1, "露出マニュアル"}, {2, "オートブラケット"}};
constexpr EnumText kWhiteBalance[] = {{0, "ホワイトバランス自動"}, {1, "ホワイトバランスマニュアル"}};
constexpr EnumText kSceneCaptureType[] = {{0, "標準"}, {1, "風景"}, {2, "人物"}, {3, "夜景"}};
constexpr EnumText kGainControl[] = {{0, "無し"}, {1, "弱い増感"}, {2, "強い増感"}, {3, "弱い減感"}, {4, "強い減感"}};
constexpr EnumText kContrast[] = {{0, "標準"}, {1, "軟調"}, {2, "硬調"}};
constexpr EnumText kSaturation[] = {{0, "標準"}, {1, "低彩度"}, {2, "高彩度"}};
constexpr EnumText kSharpness[] = {{0, "標準"}, {1, "弱い"}, {2, "強い"}};
constexpr EnumText kCompositeImage[] = {{0, "不明"}, {1, "合成画像ではない"}, {2, "一般合成画像"}, {3, "撮影時合成画像"}};
constexpr EnumText kSubjectDistanceRange[] = {{0, "不明"}, {1, "マクロ"}, {2, "近景"}, {3, "遠景"}};

// BrightnessValue: the whole APEX value as a light level in steps of one EV.
constexpr EnumText kBrightness[] = {{-2, "1/4"}, {-1, "1/2"}, {0, "1"}, {1, "2"},
                                    {2, "4"},    {3, "8"},    {4, "15"}, {5, "30"}};

// ComponentsConfiguration: what each of the four channels holds; 0 = channel absent.
constexpr const char* kComponents[] = {"", "Y", "Cb", "Cr", "R", "G", "B"};

// Flash: return light (bits 1-2) and firing mode (bits 3-4).
constexpr const char* kFlashReturn[] = {"、ストロボのリターン検出機能なし", "、予約", "、ストロボのリターン検出されず",
                                        "、ストロボのリターン検出"};
constexpr const char* kFlashMode[] = {"、モード不明", "、強制発光モード", "、強制非発光モード", "、自動発光モード"};

// ---- helpers ----

// Quotient of a signed rational truncated toward zero; 64-bit so that
// INT32_MIN / -1 cannot overflow.
int64_t SignedQuotient(int32_t n, int32_t d) { return static_cast<int64_t>(n) / d; }

float SingleQuotient(double n, double d) { return static_cast<float>(n / d); }

// √2 to the power of a whole APEX value (the F-number of an aperture value).
double ApexToFNumber(uint32_t a) { return std::pow(std::sqrt(2.0), static_cast<double>(a)); }

// The first two SHORTs of a fixed layout: at the offset when the entry is out of line
// (count > 4), else in the value field. False when the entry holds fewer than 4 bytes.
bool LayoutShortPair(const RenderCtx& ctx, uint16_t& a, uint16_t& b) {
  const uint64_t nBytes = static_cast<uint64_t>(UnitSize(ctx.e.wType)) * ctx.e.dwCount;
  if (nBytes < 4) return false;
  if (ctx.e.dwCount > 4) return ctx.rd.U16(ctx.dwOffset, a) && ctx.rd.U16(static_cast<uint64_t>(ctx.dwOffset) + 2, b);
  a = ctx.ShortValue(0);
  b = ctx.ShortValue(1);
  return true;
}

// ---- APEX and exposure readers ----

// Tv as stored, then the exposure time its whole part stands for: 2^-t seconds for
// t < 0, 1/2^t seconds for t > 0.
void RuleShutterSpeed(RenderCtx& ctx, const RuleArgs&) {
  ctx.value.clear();
  int32_t n, d;
  if (!ctx.SRational(ctx.dwOffset, n, d) || d == 0) return;
  const int64_t t = SignedQuotient(n, d);
  ctx.value = StrFormat("%4.2f(APEX値) ", static_cast<double>(SingleQuotient(n, d)));
  if (t < 0)
    ctx.value += StrFormat("%.0f(秒)", std::ldexp(1.0, static_cast<int>(std::max<int64_t>(t, -100000) * -1)));
  else if (t == 0)
    ctx.value += "1(秒)";
  else
    ctx.value += StrFormat("1/%4.0f(秒)", std::ldexp(1.0, static_cast<int>(std::min<int64_t>(t, 100000))));
}

// Av and MaxAv: only the whole APEX value counts.
void RuleAperture(RenderCtx& ctx, const RuleArgs& a) {
  ctx.value.clear();
  uint32_t n, d;
  if (!ctx.Rational(ctx.dwOffset, n, d) || d == 0) return;
  ctx.value = StrFormat(a.pszFormat, ApexToFNumber(n / d));
}

void RuleBrightness(RenderCtx& ctx, const RuleArgs&) {
  ctx.value.clear();
  int32_t n, d;
  if (!ctx.SRational(ctx.dwOffset, n, d) || d == 0) return;
  const int64_t b = SignedQuotient(n, d);
  ctx.value = StrFormat("%4.2f(APEX値) ", static_cast<double>(SingleQuotient(n, d)));
  if (b >= -2 && b <= 5) ctx.value += EnumLookup(kBrightness, static_cast<int>(b), "");
}

// A positive bias gets "+" in front of the whole text, padding included.
void RuleExposureBias(RenderCtx& ctx, const RuleArgs&) {
  ctx.value.clear();
  int32_t n, d;
  if (!ctx.SRational(ctx.dwOffset, n, d) || d == 0) return;
  const float f = SingleQuotient(n, d);
  ctx.value = StrFormat("%4.1f(APEX値)", static_cast<double>(f));
  if (f > 0) ctx.value = "+" + ctx.value;
}

// Shown as the stored fraction with common factors of ten removed, never divided.
void RuleExposureTime(RenderCtx& ctx, const RuleArgs&) {
  ctx.value.clear();
  uint32_t n, d;
  if (!ctx.Rational(ctx.dwOffset, n, d)) return;
  while (d != 0 && n % 10 == 0 && d % 10 == 0) {
    n /= 10;
    d /= 10;
  }
  ctx.value = StrFormat("%d/%d 秒", static_cast<int>(n), static_cast<int>(d));
}

void RuleFNumber(RenderCtx& ctx, const RuleArgs&) {
  ctx.value.clear();
  uint32_t n, d;
  if (!ctx.Rational(ctx.dwOffset, n, d) || d == 0) return;
  ctx.value = StrFormat("F%0.1f", static_cast<double>(n) / static_cast<double>(d));
}

// ---- fixed-layout readers ----

// OECF and SpatialFrequencyResponse begin with columns, rows (SHORTs); a.pszFormat
// takes rows, columns.
void RuleRowsColumns(RenderCtx& ctx, const RuleArgs& a) {
  uint16_t nColumns, nRows;
  ctx.value = LayoutShortPair(ctx, nColumns, nRows) ? StrFormat(a.pszFormat, nRows, nColumns) : std::string();
}

void RuleCfaPattern(RenderCtx& ctx, const RuleArgs&) {
  uint16_t a, b;
  ctx.value = LayoutShortPair(ctx, a, b) ? StrFormat("(縦%d x 横%d)", a, b) : std::string();
}

// Two SHORTs are a point (in the value field); three a circle and four a rectangle
// (at the offset). Longer entries show their first four SHORTs as the rectangle.
void RuleSubjectArea(RenderCtx& ctx, const RuleArgs&) {
  ctx.value.clear();
  const uint32_t nCount = ctx.e.dwCount;
  if (nCount == 2) {
    ctx.value = StrFormat("%d, %dによる点状の被写体位置", ctx.ShortValue(0), ctx.ShortValue(1));
    return;
  }
  if (nCount < 3) return;
  uint16_t v[4];
  const int nRead = nCount == 3 ? 3 : 4;
  for (int i = 0; i < nRead; ++i)
    if (!ctx.rd.U16(static_cast<uint64_t>(ctx.dwOffset) + 2u * i, v[i])) return;
  ctx.value = StrFormat("%d, %d", v[0], v[1]);
  if (nCount == 3)
    ctx.value += StrFormat(", %dによる円状の被写体位置", v[2]);
  else
    ctx.value += StrFormat(", %d, %dによる長方形状の被写体位置", v[2], v[3]);
}

void RuleSubjectLocation(RenderCtx& ctx, const RuleArgs&) {
  ctx.value = ctx.e.dwCount == 2 ? StrFormat("(%d, %d)", ctx.ShortValue(0), ctx.ShortValue(1)) : std::string();
}

// Four channel codes in stored order. Codes the table lacks show as "[code]".
void RuleComponents(RenderCtx& ctx, const RuleArgs&) {
  ctx.value.clear();
  uint8_t b[4];
  if (ctx.e.dwCount > 4) {
    const uint8_t* p = ctx.rd.Bytes(ctx.dwOffset, 4);
    if (!p) return;
    std::copy(p, p + 4, b);
  } else {
    for (int i = 0; i < 4; ++i) b[i] = ctx.FieldByte(i);
  }
  for (uint8_t c : b) ctx.value += c < std::size(kComponents) ? std::string(kComponents[c]) : StrFormat("[%d]", c);
}

// Four rationals: focal range and the smallest F-number at each end, to two decimals.
void RuleLensSpecification(RenderCtx& ctx, const RuleArgs&) {
  static constexpr const char* kPieces[] = {"最小焦点距離 %s(mm)", " 最大焦点距離 %s(mm)",
                                            " 最小焦点距離における最小F値 %s", " 最大焦点距離における最小F値 %s"};
  ctx.value.clear();
  for (int i = 0; i < 4; ++i) {
    uint32_t n, d;
    if (ctx.Rational(static_cast<uint64_t>(ctx.dwOffset) + 8u * i, n, d) && d != 0)
      ctx.value += StrFormat(kPieces[i], FormatUnsignedFraction(n, d).c_str());
    else
      ctx.value += i == 0 ? "不明" : " 不明";
  }
}

// ---- other special rules ----

// Two SHORTs: the source images taken for a composite, and those it was made of.
void RuleSourceImageCount(RenderCtx& ctx, const RuleArgs&) {
  uint16_t nTaken, nUsed;
  ctx.value = LayoutShortPair(ctx, nTaken, nUsed) ? StrFormat("元画像 %d 枚、使用 %d 枚", nTaken, nUsed) : std::string();
}

// Seven exposure times (RATIONAL), the number of sequences and of source images per
// sequence (SHORT), then the exposure time of each source image, all in the block's
// byte order inside an UNDEFINED value; shown as a list, seconds to two decimals.
void RuleCompositeExposureTimes(RenderCtx& ctx, const RuleArgs&) {
  ctx.value.clear();
  if (ctx.e.dwCount <= 4) return;
  const uint64_t nEnd = static_cast<uint64_t>(ctx.dwOffset) + ctx.e.dwCount;
  if (!ctx.rd.Bytes(ctx.dwOffset, ctx.e.dwCount)) return;
  for (uint64_t off = ctx.dwOffset, i = 0; off < nEnd; ++i) {
    std::string item;
    if (i == 7 || i == 8) {
      uint16_t v;
      if (off + 2 > nEnd || !ctx.rd.U16(off, v)) break;
      item = FormatInt(v);
      off += 2;
    } else {
      uint32_t n, d;
      if (off + 8 > nEnd || !ctx.Rational(off, n, d)) break;
      item = d != 0 ? FormatUnsignedFraction(n, d) : "-";
      off += 8;
    }
    if (!ctx.value.empty()) ctx.value += " ";
    ctx.value += item;
  }
}

// 65535 means "more than a SHORT holds": the tag is then named for the sensitivity
// itself and the number stands alone.
void RuleIsoSpeedRatings(RenderCtx& ctx, const RuleArgs&) {
  if (ctx.value == "65535")
    ctx.name = "撮影感度";
  else
    ctx.value = "ISO-" + ctx.value;
}

void RuleDigitalZoom(RenderCtx& ctx, const RuleArgs&) {
  ctx.value.clear();
  uint32_t n, d;
  if (!ctx.Rational(ctx.dwOffset, n, d)) return;
  ctx.value = (n == 0 || d == 0) ? std::string("デジタルズーム未使用")
                                 : StrFormat("%2.1f 倍", static_cast<double>(SingleQuotient(n, d)));
}

void RuleFocalLength35mm(RenderCtx& ctx, const RuleArgs&) {
  const uint16_t v = ctx.ShortValue();
  ctx.value = v == 0 ? std::string("不明") : StrFormat("%d mm", v);
}

void RuleSceneType(RenderCtx& ctx, const RuleArgs&) {
  const bool bDirect = ctx.FieldByte(0) == 1 && ctx.FieldByte(1) == 0 && ctx.FieldByte(2) == 0 && ctx.FieldByte(3) == 0;
  ctx.value = bDirect ? "直接撮影された画像" : "予約";
}

void RuleFlash(RenderCtx& ctx, const RuleArgs&) {
  const uint16_t v = ctx.ShortValue();
  ctx.value = (v & 0x01) ? "ストロボ発光" : "ストロボ発光せず";
  ctx.value += kFlashReturn[(v >> 1) & 3];
  ctx.value += kFlashMode[(v >> 3) & 3];
  ctx.value += (v & 0x20) ? "、ストロボ機能無し" : "、ストロボ機能有り";
  ctx.value += (v & 0x40) ? "、赤目軽減有り" : "、赤目軽減無し又は不明";
}

constexpr TagRow kRows[] = {
    {0x829A, "露出時間", Custom(RuleExposureTime)},
    {0x829D, "Fナンバー", Custom(RuleFNumber)},
    {0x8822, "露出プログラム", Enum(kExposureProgram, "予約")},
    {0x8824, "スペクトル感度", Text()},
    {0x8827, "ISOスピードレート", Custom(RuleIsoSpeedRatings)},
    {0x8828, "光電変換関数", Custom(RuleRowsColumns, {.pszFormat = "(%d行 x %d列)"})},
    {0x8830, "感度種別", Enum(kSensitivityType, "予約")},
    {0x8831, "標準出力感度", Generic()},
    {0x8832, "推奨露光指数", Generic()},
    {0x8833, "ISOスピード", Generic()},
    {0x8834, "ISOスピードラチチュードyyy", Generic()},
    {0x8835, "ISOスピードラチチュードzzz", Generic()},
    {0x9000, "Exifバージョン", Generic()},
    {0x9003, "原画像データの生成日時", Text()},
    {0x9004, "デジタルデータの作成日時", Text()},
    {0x9010, "ファイル変更日時のオフセット", Text()},
    {0x9011, "原画像データの生成日時のオフセット", Text()},
    {0x9012, "デジタルデータの作成日時のオフセット", Text()},
    {0x9101, "各コンポーネントの意味", Custom(RuleComponents)},
    {0x9102, "画像圧縮モード", DecimalQuotient(" bit/pel")},
    {0x9201, "シャッタースピード", Custom(RuleShutterSpeed)},
    {0x9202, "絞り値", Custom(RuleAperture, {.pszFormat = "%2.1f(APEX値)"})},
    {0x9203, "輝度値(BV)", Custom(RuleBrightness)},
    {0x9204, "露光補正値", Custom(RuleExposureBias)},
    {0x9205, "レンズ最小F値", Custom(RuleAperture, {.pszFormat = "F/%2.2f(APEX値)"})},
    {0x9206, "被写体距離", DecimalQuotient(" m")},
    {0x9207, "測光方式", Enum(kMeteringMode, "予約")},
    {0x9208, "光源", Enum(kLightSource, "予約")},
    {0x9209, "フラッシュ", Custom(RuleFlash)},
    {0x920A, "レンズ焦点距離", DecimalQuotient(" mm")},
    {0x9214, "被写体領域", Custom(RuleSubjectArea)},
    {0x927C, "メーカーノート", CharCode()},
    {0x9286, "ユーザーコメント", CharCode()},
    {0x9290, "DateTimeのサブセック", Text()},
    {0x9291, "DateTimeOriginalのサブセック", Text()},
    {0x9292, "DateTimeDigitizedのサブセック", Text()},
    {0x9400, "温度", SignedDecimalQuotient(" ℃")},
    {0x9401, "湿度", DecimalQuotient(" %")},
    {0x9402, "気圧", DecimalQuotient(" hPa")},
    {0x9403, "水深", SignedDecimalQuotient(" m")},
    {0x9404, "加速度", DecimalQuotient(" mGal")},
    {0x9405, "カメラの仰角", SignedDecimalQuotient("°")},
    {0xA000, "対応フラッシュピックスバージョン", Generic()},
    {0xA001, "色空間情報", Enum(kColorSpace, "Uncalibrated")},
    {0xA002, "実効画像幅", GenericSuffix(" ピクセル")},
    {0xA003, "実効画像高さ", GenericSuffix(" ピクセル")},
    {0xA004, "関連音声ファイル", Text()},
    {0xA005, "互換性IFDへのポインタ", Hex()},
    {0xA20B, "フラッシュ強度", DecimalQuotient(" BCPS")},
    {0xA20C, "空間周波数応答", Custom(RuleRowsColumns, {.pszFormat = "(%d行x%d列)"})},
    {0xA20E, "焦点面の幅の解像度", DecimalQuotient()},
    {0xA20F, "焦点面の高さの解像度", DecimalQuotient()},
    {0xA210, "焦点面解像度単位", Enum(kResolutionUnit, "dot/cm(センチメートル)")},
    {0xA214, "被写体位置", Custom(RuleSubjectLocation)},
    {0xA215, "露出インデックス", DecimalQuotient()},
    {0xA217, "センサー方式", Enum(kSensingMethod, "予約")},
    {0xA300, "ファイルソース", EnumByte(kFileSource, "予約")},
    {0xA301, "シーンタイプ", Custom(RuleSceneType)},
    {0xA302, "CFAパターン", Custom(RuleCfaPattern)},
    {0xA401, "個別画像処理", Enum(kCustomRendered, "予約")},
    {0xA402, "露出モード", Enum(kExposureMode, "予約")},
    {0xA403, "ホワイトバランス", Enum(kWhiteBalance, "予約")},
    {0xA404, "デジタルズーム倍率", Custom(RuleDigitalZoom)},
    {0xA405, "35mm換算レンズ焦点距離", Custom(RuleFocalLength35mm)},
    {0xA406, "撮影シーンタイプ", Enum(kSceneCaptureType, "予約")},
    {0xA407, "ゲイン制御", Enum(kGainControl, "予約")},
    {0xA408, "撮影コントラスト", Enum(kContrast, "予約")},
    {0xA409, "撮影彩度", Enum(kSaturation, "予約")},
    {0xA40A, "撮影シャープネス", Enum(kSharpness, "予約")},
    {0xA40B, "撮影条件記述情報", Text()},
    {0xA40C, "被写体距離レンジ", Enum(kSubjectDistanceRange, "予約")},
    {0xA420, "画像ユニーク画像ID", Text()},
    {0xA430, "カメラ所有者名", Text()},
    {0xA431, "カメラシリアル番号", Text()},
    {0xA432, "レンズの仕様情報", Custom(RuleLensSpecification)},
    {0xA433, "レンズのメーカ名", Text()},
    {0xA434, "レンズのモデル名", Text()},
    {0xA435, "レンズシリアル番号", Text()},
    {0xA436, "画像のタイトル", Text()},
    {0xA437, "撮影者", Text()},
    {0xA438, "画像編集者", Text()},
    {0xA439, "カメラのファームウェア", Text()},
    {0xA43A, "RAW現像ソフトウェア", Text()},
    {0xA43B, "画像編集ソフトウェア", Text()},
    {0xA43C, "メタデータ編集ソフトウェア", Text()},
    {0xA460, "合成画像", Enum(kCompositeImage, "予約")},
    {0xA461, "合成画像の元画像数", Custom(RuleSourceImageCount)},
    {0xA462, "合成画像の元画像の露出時間", Custom(RuleCompositeExposureTimes)},
    {0xA500, "再生ガンマ", DecimalQuotient()},
};

// ---- edit rules (the inverse of the rows above) ----

// A time-zone offset "+09:00" (blanks around it allowed) as ASCII and a NUL; anything
// else is no offset and nothing is written.
ConvertResult ConvertOffsetTime(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  const size_t nFirst = in.strText.find_first_not_of(' ');
  const std::string_view text = nFirst == std::string::npos
                                    ? std::string_view()
                                    : std::string_view(in.strText).substr(nFirst, in.strText.find_last_not_of(' ') + 1 - nFirst);
  std::string strOffset;
  if (!ParseTimeZoneOffset(text, strOffset)) return kConvertBadNumber;
  out = AsciiValue(wTag, strOffset);
  return kConvertOk;
}

// The comment's text as the rule above decodes it, whatever its character code.
bool SetupUserComment(RenderCtx& ctx, EditorSetup& setup) {
  RuleCharCode(ctx, {});
  setup.strText = ctx.value;
  return true;
}

// "ASCII" and three NULs (the character code), the text in the code page, a NUL.
ConvertResult ConvertUserComment(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  std::vector<uint8_t> b = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};
  std::string t = ToCodePage(in.strText);
  b.insert(b.end(), t.begin(), t.end());
  b.push_back(0);
  uint32_t n = static_cast<uint32_t>(b.size());
  PackEditedValue(wTag, kTypeUndefined, n, std::move(b), out);
  return kConvertOk;
}

constexpr EditRow kEditRows[] = {
    {0x9003, kEditorDate, {}, SetupDateTime, ConvertDateTime},        // DateTimeOriginal
    {0x9004, kEditorDate, {}, SetupDateTime, ConvertDateTime},        // DateTimeDigitized
    {0x9010, kEditorText, {}, SetupText, ConvertOffsetTime},          // OffsetTime
    {0x9011, kEditorText, {}, SetupText, ConvertOffsetTime},          // OffsetTimeOriginal
    {0x9012, kEditorText, {}, SetupText, ConvertOffsetTime},          // OffsetTimeDigitized
    {0x9286, kEditorText, {}, SetupUserComment, ConvertUserComment},  // UserComment
    {0xA210, kEditorChoice, kResolutionUnitItems, SetupResolutionUnit, ConvertResolutionUnit},  // FocalPlaneResolutionUnit
    // The Exif 3.0 texts, written like the Artist (and by -w).
    {0xA436, kEditorText, {}, SetupText, ConvertAsciiText, true},  // ImageTitle
    {0xA437, kEditorText, {}, SetupText, ConvertAsciiText, true},  // Photographer
    {0xA438, kEditorText, {}, SetupText, ConvertAsciiText, true},  // ImageEditor
    {0xA439, kEditorText, {}, SetupText, ConvertAsciiText, true},  // CameraFirmware
    {0xA43A, kEditorText, {}, SetupText, ConvertAsciiText, true},  // RAWDevelopingSoftware
    {0xA43B, kEditorText, {}, SetupText, ConvertAsciiText, true},  // ImageEditingSoftware
    {0xA43C, kEditorText, {}, SetupText, ConvertAsciiText, true},  // MetadataEditingSoftware
};

}  // namespace

std::span<const TagRow> ExifIfdRows() { return kRows; }
std::span<const EditRow> ExifIfdEditRows() { return kEditRows; }
