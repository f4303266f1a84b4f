// Tags of the GPS IFD (ids 0..31), a table of its own. The renderer trims every GPS
// value text after its rule has run.
#include <cinttypes>
#include <cstdint>

#include <climits>
#include <cstring>

#include "engine/edit_rules.h"
#include "engine/tag_rules.h"
#include "platform/utf8.h"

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

// ---- edit rules (the inverse of the rows above) ----

// Everything goes to the engine little-endian.
void PutRational(std::vector<uint8_t>& b, uint32_t n, uint32_t d) {
  AppendLE32(b, n);
  AppendLE32(b, d);
}

const char* const kLatitudeRefItems[] = {"北緯", "南緯"};
const char* const kLongitudeRefItems[] = {"東経", "西経"};

// Item 0 for the letter the reference rule shows as 北緯 or 東経, item 1 for anything else.
bool SetupGpsRef(RenderCtx& ctx, EditorSetup& setup) {
  const char cFirst = ctx.e.wTag == 0x0001 ? 'N' : 'E';
  setup.nSelect = ctx.value.size() == 1 && ctx.value[0] == cFirst ? 0 : 1;
  return true;
}

// One letter and a NUL: "N"/"S" for the latitude, "E"/"W" for the longitude.
ConvertResult ConvertGpsRef(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  const char* letters = (wTag == 0x0001) ? "NS" : "EW";
  std::vector<uint8_t> b = {static_cast<uint8_t>(letters[in.nChoice == 0 ? 0 : 1]), 0};
  PackEditedValue(wTag, kTypeAscii, 2, std::move(b), out);
  return kConvertOk;
}

// The coordinate as the rule above shows it; its whole numbers are what the
// conversion below reads back.
bool SetupDegrees(RenderCtx& ctx, EditorSetup& setup) {
  setup.strText = CoordinateText(ReadTriple(ctx));
  return true;
}

// Degrees, minutes and seconds as whole numbers: 35度40分12.5秒 gives 35/1, 40/1, 12/1.
// A separator that is missing gives 0 for its number and leaves the text as it is.
ConvertResult ConvertDegrees(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  static const char* const kSeparators[3] = {"度", "分", "秒"};
  std::string rest = in.strText;
  std::vector<uint8_t> b;
  for (const char* sep : kSeparators) {
    int64_t v = 0;
    size_t at = rest.find(sep);
    if (at != std::string::npos) {
      v = ReadDecimal(std::string_view(rest).substr(0, at));
      rest = rest.substr(at + std::strlen(sep));
    }
    // RATIONAL numerators are unsigned: the hemisphere is the reference tag's business.
    if (!FitsUnsigned32(v)) return kConvertBadNumber;
    PutRational(b, static_cast<uint32_t>(v), 1);
  }
  PackEditedValue(wTag, kTypeRational, 3, std::move(b), out);
  return kConvertOk;
}

// The first n characters (not bytes) of a UTF-8 text.
std::string FirstChars(const std::string& s, size_t n) {
  size_t i = 0;
  for (; i < s.size() && n > 0; --n) i += DecodeUtf8At(s, i).nLen;
  return s.substr(0, i);
}

// The metres without the rule's unit and padding: whole metres as a whole number and
// hundredths with two decimals, exactly, so that the conversion below gives the same
// rational back; any other denominator as the rule rounds it.
bool SetupAltitude(RenderCtx& ctx, EditorSetup& setup) {
  uint32_t n, d;
  if (!ctx.Rational(ctx.dwOffset, n, d) || d == 0)
    setup.strText.clear();
  else if (d == 1)
    setup.strText = StrFormat("%u", n);
  else if (d == 100)
    setup.strText = StrFormat("%u.%02u", n / 100, n % 100);
  else
    setup.strText = StrFormat("%.2f", static_cast<double>(static_cast<float>(static_cast<double>(n) / d)));
  return true;
}

// Metres with at most two decimals: 35 gives 35/1, 35.5 gives 3550/100, 120.456 gives
// 12045/100 (further decimals are dropped, not rounded).
ConvertResult ConvertAltitude(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  const std::string& s = in.strText;
  int64_t num = 0;
  uint32_t den = 1;
  size_t dot = s.find('.');
  if (dot == std::string::npos) {
    num = ReadDecimal(s);
  } else {
    int64_t whole = ReadDecimal(std::string_view(s).substr(0, dot));
    int64_t hundredths = ReadDecimal(FirstChars(s.substr(dot + 1) + "00", 2));
    if (whole > INT64_MAX / 200 || whole < INT64_MIN / 200) return kConvertBadNumber;
    num = whole * 100 + hundredths;
    den = 100;
  }
  // The altitude is unsigned (below sea level is told by GPSAltitudeRef): a negative or
  // oversized number would be stored as a wrapped, wrong value.
  if (!FitsUnsigned32(num)) return kConvertBadNumber;
  std::vector<uint8_t> b;
  PutRational(b, static_cast<uint32_t>(num), den);
  PackEditedValue(wTag, kTypeRational, 1, std::move(b), out);
  return kConvertOk;
}

constexpr EditRow kEditRows[] = {
    {0x0001, kEditorChoice, kLatitudeRefItems, SetupGpsRef, ConvertGpsRef},   // GPSLatitudeRef
    {0x0002, kEditorText, {}, SetupDegrees, ConvertDegrees},                  // GPSLatitude
    {0x0003, kEditorChoice, kLongitudeRefItems, SetupGpsRef, ConvertGpsRef},  // GPSLongitudeRef
    {0x0004, kEditorText, {}, SetupDegrees, ConvertDegrees},                  // GPSLongitude
    {0x0006, kEditorText, {}, SetupAltitude, ConvertAltitude},                // GPSAltitude
};

}  // namespace

std::span<const TagRow> GpsIfdRows() { return kRows; }
std::span<const EditRow> GpsIfdEditRows() { return kEditRows; }
