// Tags of the GPS IFD (ids 0..31), a table of its own. The renderer trims every GPS
// value text after its rule has run.
#include <cinttypes>
#include <cstdint>

#include "engine/tag_rules.h"

namespace {

// Reference tags hold one letter (ASCII, count 2); each table is keyed by the letter.
constexpr EnumText kLatitudeRef[] = {{'N', "北緯"}};
constexpr EnumText kLongitudeRef[] = {{'E', "東経"}};
constexpr EnumText kDirectionRef[] = {{'T', "真方位"}};
constexpr EnumText kStatus[] = {{'A', "測位中"}};
constexpr EnumText kMeasureMode[] = {{'2', "2次元測位中"}};
constexpr EnumText kSpeedRef[] = {{'N', "ノット"}, {'K', "キロメータ/時"}, {'M', "マイル/時"}};
constexpr EnumText kDistanceRef[] = {{'K', "キロメートル"}, {'M', "マイル"}, {'N', "海里"}};
constexpr EnumText kAltitudeRef[] = {{0, "海抜基準"}, {1, "海抜基準(負値)"}};
constexpr EnumText kDifferential[] = {{0, "単独測位"}};

// The generic text compared, case-sensitively, with single letters; anything else
// (empty, longer, lower case) takes pszOther.
void RuleRefLetter(RenderCtx& ctx, const RuleArgs& a) {
  const std::string& s = ctx.value;
  ctx.value = s.size() == 1 ? EnumLookup(a.table, static_cast<unsigned char>(s[0]), a.pszOther) : a.pszOther;
}
constexpr TagRule RefLetter(std::span<const EnumText> t, const char* pszOther) {
  return {RuleRefLetter, {.table = t, .pszOther = pszOther}};
}

void RuleVersionId(RenderCtx& ctx, const RuleArgs&) {
  ctx.value = StrFormat("バージョン %d.%d", ctx.FieldByte(0), ctx.FieldByte(1));
}

// Degrees/minutes/seconds or hours/minutes/seconds: three RATIONALs at the offset.
// A rational outside the block reads as 0/0, so it is left out like a zero denominator.
struct CTriple {
  uint32_t n[3] = {0, 0, 0};
  uint32_t d[3] = {0, 0, 0};
};

CTriple ReadTriple(const RenderCtx& ctx) {
  CTriple t;
  for (int i = 0; i < 3; ++i)
    if (!ctx.Rational(static_cast<uint64_t>(ctx.dwOffset) + 8u * i, t.n[i], t.d[i])) t.n[i] = t.d[i] = 0;
  return t;
}

std::string CoordinateText(const CTriple& t) {
  std::string s;
  if (t.d[0] != 0) s = StrFormat("%d度", static_cast<int>(t.n[0] / t.d[0]));
  if (t.d[1] == 100) {
    // Minutes in hundredths; the seconds are not shown then.
    s += StrFormat("%d.%02d分", static_cast<int>(t.n[1] / 100), static_cast<int>(t.n[1] % 100));
    return s;
  }
  if (t.d[1] != 0) s += StrFormat("%d分", static_cast<int>(t.n[1] / t.d[1]));
  if (t.d[2] != 0) s += StrFormat("%d秒", static_cast<int>(t.n[2] / t.d[2]));
  return s;
}

// Decimal degrees with six decimals, no sign, for the map command. All steps run in
// 64-bit unsigned arithmetic (34576000/1000000 minutes must not overflow). Minutes or
// seconds of 60 and more carry into the degrees instead of making a seventh decimal.
// Without a degree value there is no position: the text is emptied.
std::string DecimalDegrees(const CTriple& t) {
  if (t.d[0] == 0) return std::string();
  const uint64_t nDeg = t.n[0] / t.d[0];
  uint64_t nMillionths = 0;
  bool bFraction = true;
  if (t.d[1] == 100) {
    nMillionths = static_cast<uint64_t>(t.n[1]) * 1000 / 6;
  } else {
    const uint64_t f = t.d[1] != 0 ? static_cast<uint64_t>(t.n[1]) * 100000 / (static_cast<uint64_t>(t.d[1]) * 6) : 0;
    if (t.d[2] != 0)
      nMillionths = static_cast<uint64_t>(t.n[2]) * 10000 / (static_cast<uint64_t>(t.d[2]) * 36) + f;
    else
      bFraction = false;  // no seconds: only the whole degrees
  }
  if (!bFraction) return StrFormat("%" PRIu64, nDeg);
  const uint64_t nTotal = nDeg * 1000000 + nMillionths;
  return StrFormat("%" PRIu64 ".%06" PRIu64, nTotal / 1000000, nTotal % 1000000);
}

void RuleCoordinate(RenderCtx& ctx, const RuleArgs&) { ctx.value = CoordinateText(ReadTriple(ctx)); }

void RuleLatitude(RenderCtx& ctx, const RuleArgs&) {
  const CTriple t = ReadTriple(ctx);
  ctx.value = CoordinateText(t);
  ctx.exif.m_strLatitude = DecimalDegrees(t);
}

void RuleLongitude(RenderCtx& ctx, const RuleArgs&) {
  const CTriple t = ReadTriple(ctx);
  ctx.value = CoordinateText(t);
  ctx.exif.m_strLongitude = DecimalDegrees(t);
}

void RuleTimeStamp(RenderCtx& ctx, const RuleArgs&) {
  static constexpr const char* kUnits[] = {"%d時", "%d分", "%d秒"};
  const CTriple t = ReadTriple(ctx);
  ctx.value.clear();
  for (int i = 0; i < 3; ++i)
    if (t.d[i] != 0) ctx.value += StrFormat(kUnits[i], static_cast<int>(t.n[i] / t.d[i]));
}

constexpr TagRow kRows[] = {
    {0, "GPSタグのバージョン", Custom(RuleVersionId)},
    {1, "北緯(N)or南緯(S)", RefLetter(kLatitudeRef, "南緯")},
    {2, "緯度", Custom(RuleLatitude)},
    {3, "東経(E)or西経(W)", RefLetter(kLongitudeRef, "西経")},
    {4, "経度", Custom(RuleLongitude)},
    {5, "高度の基準", EnumByte(kAltitudeRef, "予約")},
    {6, "高度", FloatQuotient("%5.2f メートル")},
    {7, "GPS時間(原子時計の時間)", Custom(RuleTimeStamp)},
    {8, "測位に使った衛星信号", Text()},
    {9, "GPS受信機の状態", RefLetter(kStatus, "未測位(中断中)")},
    {10, "GPSの測位方法", RefLetter(kMeasureMode, "3次元測位中")},
    {11, "測位の信頼性", DecimalQuotient()},
    {12, "速度の単位", RefLetter(kSpeedRef, "予約")},
    {13, "速度", DecimalQuotient()},
    {14, "進行方向の単位", RefLetter(kDirectionRef, "磁気方位")},
    {15, "進行方向", FloatQuotient("%3.2f")},
    {16, "撮影した画像方向の単位", RefLetter(kDirectionRef, "磁気方位")},
    {17, "撮影した画像の方向", FloatQuotient("%3.2f")},
    {18, "測位に用いた地図データ", Text()},
    {19, "目的地の北緯(N)or南緯(S)", RefLetter(kLatitudeRef, "南緯")},
    {20, "目的地の緯度", Custom(RuleCoordinate)},
    {21, "目的地の東経(E)or西経(W)", RefLetter(kLongitudeRef, "西経")},
    {22, "目的地の経度", Custom(RuleCoordinate)},
    {23, "目的地の方角の単位", RefLetter(kDirectionRef, "磁気方位")},
    {24, "目的地の方角", FloatQuotient("%3.2f")},
    {25, "目的地までの距離の単位", RefLetter(kDistanceRef, "予約")},
    {26, "目的地までの距離", DecimalQuotient()},
    {27, "測位方式の名称", CharCodeGps()},
    {28, "測位地点の名称", CharCodeGps()},
    {29, "GPS日付", Text()},
    {30, "GPS補正測位", Enum(kDifferential, "Differential補正測位")},
    {31, "水平方向測位誤差", DecimalQuotient(" メートル")},
};

}  // namespace

std::span<const TagRow> GpsIfdRows() { return kRows; }
