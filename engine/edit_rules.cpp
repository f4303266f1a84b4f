#include "engine/edit_rules.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <algorithm>
#include <span>

#include "platform/str_format.h"
#include "engine/byte_reader.h"
#include "engine/exif_format.h"
#include "platform/codepage.h"
#include "platform/utf8.h"

namespace {

// ---- the drop-down choices ----
const char* const kLatitudeRefItems[] = {"北緯", "南緯"};
const char* const kLongitudeRefItems[] = {"東経", "西経"};
const char* const kResolutionUnitItems[] = {"dpi(インチ)", "dot/cm(センチメートル)"};

using Bytes = std::vector<uint8_t>;
using ConvertFn = ConvertResult (*)(uint16_t wTag, const EditorResult& in, EditedValue& out);

// Everything goes to the engine little-endian.
void PutRational(Bytes& b, uint32_t n, uint32_t d) {
  AppendLE32(b, n);
  AppendLE32(b, d);
}

// Fills the entry: values that fit in four bytes stand left-justified in the value field
// (the rest zero), longer ones travel as data bytes.
void Pack(uint16_t wTag, uint16_t wType, uint32_t dwCount, Bytes bytes, EditedValue& out) {
  out.info = EXIFINFO{wTag, wType, dwCount, 0};
  out.data.clear();
  if (IsInlineValue(wType, dwCount)) {
    uint8_t field[4] = {0, 0, 0, 0};
    std::memcpy(field, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
    std::memcpy(&out.info.dwValue, field, 4);
  } else {
    out.data = std::move(bytes);
  }
}

Bytes TextBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// A number that must fit a RATIONAL's unsigned 32-bit numerator.
bool FitsUnsigned32(int64_t v) { return v >= 0 && v <= static_cast<int64_t>(UINT32_MAX); }

// The first n characters (not bytes) of a UTF-8 text.
std::string FirstChars(const std::string& s, size_t n) {
  size_t i = 0;
  for (; i < s.size() && n > 0; --n) i += DecodeUtf8At(s, i).nLen;
  return s.substr(0, i);
}

// ---- the conversions, one per kind of tag ----

// Texts in the code page and a NUL: ImageDescription, Make, Model, Software, Artist.
ConvertResult ConvertAsciiText(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  Bytes b = TextBytes(ToCodePage(in.strText));
  b.push_back(0);
  uint32_t n = static_cast<uint32_t>(b.size());
  Pack(wTag, kTypeAscii, n, std::move(b), out);
  return kConvertOk;
}

// "%04d:%02d:%02d %02d:%02d:%02d" from the date of one picker and the time of the other.
ConvertResult ConvertDateTime(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  Bytes b = TextBytes(ToCodePage(FormatExifDateTime(in.tDate, in.tTime)));
  b.push_back(0);
  uint32_t n = static_cast<uint32_t>(b.size());
  Pack(wTag, kTypeAscii, n, std::move(b), out);
  return kConvertOk;
}

// Item 0 is 2 (inches), item 1 is 3 (centimetres).
ConvertResult ConvertResolutionUnit(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  Bytes b;
  AppendLE16(b, static_cast<uint16_t>((in.nChoice == 0 ? 0 : 1) + 2));
  Pack(wTag, kTypeShort, 1, std::move(b), out);
  return kConvertOk;
}

// One letter and a NUL: "N"/"S" for the latitude, "E"/"W" for the longitude.
ConvertResult ConvertGpsRef(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  const char* letters = (wTag == 0x0001) ? "NS" : "EW";
  Bytes b = {static_cast<uint8_t>(letters[in.nChoice == 0 ? 0 : 1]), 0};
  Pack(wTag, kTypeAscii, 2, std::move(b), out);
  return kConvertOk;
}

// A whole number of dots per unit, at most 65535.
ConvertResult ConvertResolution(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  int64_t v = ReadDecimal(in.strText);
  if (v < 0 || v > 65535) return kConvertBadNumber;
  Bytes b;
  PutRational(b, static_cast<uint32_t>(v), 1);
  Pack(wTag, kTypeRational, 1, std::move(b), out);
  return kConvertOk;
}

// "ASCII" and three NULs (the character code), the text in the code page, a NUL.
ConvertResult ConvertUserComment(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  Bytes b = {'A', 'S', 'C', 'I', 'I', 0, 0, 0};
  std::string t = ToCodePage(in.strText);
  b.insert(b.end(), t.begin(), t.end());
  b.push_back(0);
  uint32_t n = static_cast<uint32_t>(b.size());
  Pack(wTag, kTypeUndefined, n, std::move(b), out);
  return kConvertOk;
}

// The Windows XP tags: BYTE values holding little-endian UTF-16 and a 16-bit NUL.
ConvertResult ConvertXpText(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  Bytes b;
  for (char16_t c : Utf8ToUtf16(in.strText)) AppendLE16(b, static_cast<uint16_t>(c));
  AppendLE16(b, 0);
  uint32_t n = static_cast<uint32_t>(b.size());
  Pack(wTag, kTypeByte, n, std::move(b), out);
  return kConvertOk;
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
  Bytes b;
  PutRational(b, static_cast<uint32_t>(num), den);
  Pack(wTag, kTypeRational, 1, std::move(b), out);
  return kConvertOk;
}

// Degrees, minutes and seconds as whole numbers: 35度40分12.5秒 gives 35/1, 40/1, 12/1.
// A separator that is missing gives 0 for its number and leaves the text as it is.
ConvertResult ConvertDegrees(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  static const char* const kSeparators[3] = {"度", "分", "秒"};
  std::string rest = in.strText;
  Bytes b;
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
  Pack(wTag, kTypeRational, 3, std::move(b), out);
  return kConvertOk;
}

// ---- the editable tags ----
struct EditableTag {
  uint16_t wTag;
  int nKind;
  std::span<const char* const> items;  // drop-down choices
  ConvertFn convert;
  bool bCommandLine = false;  // a 0th-IFD text the command line's -w may write
};

const EditableTag kEditableTags[] = {
    {0x0001, kEditorChoice, kLatitudeRefItems, ConvertGpsRef},         // GPSLatitudeRef
    {0x0002, kEditorText, {}, ConvertDegrees},                         // GPSLatitude
    {0x0003, kEditorChoice, kLongitudeRefItems, ConvertGpsRef},        // GPSLongitudeRef
    {0x0004, kEditorText, {}, ConvertDegrees},                         // GPSLongitude
    {0x0006, kEditorText, {}, ConvertAltitude},                        // GPSAltitude
    {0x010E, kEditorText, {}, ConvertAsciiText, true},                     // ImageDescription
    {0x010F, kEditorText, {}, ConvertAsciiText, true},                     // Make
    {0x0110, kEditorText, {}, ConvertAsciiText, true},                     // Model
    {0x011A, kEditorText, {}, ConvertResolution},                      // XResolution
    {0x011B, kEditorText, {}, ConvertResolution},                      // YResolution
    {0x0128, kEditorChoice, kResolutionUnitItems, ConvertResolutionUnit},  // ResolutionUnit
    {0x0131, kEditorText, {}, ConvertAsciiText, true},                     // Software
    {0x0132, kEditorDate, {}, ConvertDateTime},                        // DateTime
    {0x013B, kEditorText, {}, ConvertAsciiText, true},                     // Artist
    {0x9003, kEditorDate, {}, ConvertDateTime},                        // DateTimeOriginal
    {0x9004, kEditorDate, {}, ConvertDateTime},                        // DateTimeDigitized
    {0x9286, kEditorText, {}, ConvertUserComment},                     // UserComment
    {0x9C9B, kEditorText, {}, ConvertXpText, true},                        // XPTitle
    {0x9C9C, kEditorText, {}, ConvertXpText, true},                        // XPComment
    {0x9C9D, kEditorText, {}, ConvertXpText, true},                        // XPAuthor
    {0x9C9E, kEditorText, {}, ConvertXpText, true},                        // XPKeywords
    {0x9C9F, kEditorText, {}, ConvertXpText, true},                        // XPSubject
    {0xA210, kEditorChoice, kResolutionUnitItems, ConvertResolutionUnit},  // FocalPlaneResolutionUnit
};

const EditableTag* FindEditable(uint16_t wTag) {
  for (const EditableTag& t : kEditableTags)
    if (t.wTag == wTag) return &t;
  return nullptr;
}

int ClampToInt(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

bool IsCommandLineTag(uint16_t wTag) {
  const EditableTag* t = FindEditable(wTag);
  return t && t->bCommandLine;
}

int EditorKindOfTag(uint16_t wTag) {
  const EditableTag* t = FindEditable(wTag);
  return t ? t->nKind : kEditorNone;
}

int64_t ReadDecimal(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = (s[i++] == '-');
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    int d = s[i] - '0';
    if (v > (INT64_MAX - d) / 10) return neg ? INT64_MIN : INT64_MAX;
    v = v * 10 + d;
  }
  return neg ? -v : v;
}

ParsedDate ParseExifDate(const std::string& strValue) {
  std::string s = strValue;
  for (char& c : s)
    if (c == ' ') c = ':';
  s += ':';
  int64_t f[6] = {0, 0, 0, 0, 0, 0};
  size_t pos = 0;
  for (int n = 0; n < 6 && s.size() - pos >= 2; ++n) {
    size_t colon = s.find(':', pos);  // always found: the text ends with ":"
    f[n] = ReadDecimal(std::string_view(s).substr(pos, colon - pos));
    pos = colon + 1;
  }
  ParsedDate r;
  if (!(f[0] > 1969 && f[1] >= 1 && f[1] <= 12 && f[2] >= 1 && f[2] <= 31)) return r;
  if (f[3] < 0 || f[3] > 23 || f[4] < 0 || f[4] > 59 || f[5] < 0 || f[5] > 59 || f[0] > 9999) {
    r.bOk = false;  // four-digit years only: the Exif text has room for no more
    return r;
  }
  struct tm tm {};
  tm.tm_year = ClampToInt(f[0]) - 1900;
  tm.tm_mon = ClampToInt(f[1]) - 1;
  tm.tm_mday = ClampToInt(f[2]);
  tm.tm_hour = ClampToInt(f[3]);
  tm.tm_min = ClampToInt(f[4]);
  tm.tm_sec = ClampToInt(f[5]);
  tm.tm_isdst = -1;
  errno = 0;
  time_t t = mktime(&tm);
  if (t == static_cast<time_t>(-1) && errno != 0) {
    r.bOk = false;
    return r;
  }
  r.t = t;
  return r;
}

EditorSetup SetupEditor(uint16_t wTag, const std::string& strValue, bool* pbDateError) {
  if (pbDateError) *pbDateError = false;
  EditorSetup e;
  const EditableTag* t = FindEditable(wTag);
  if (!t) return e;
  switch (t->nKind) {
    case kEditorChoice:
      // An Interoperability 0x0001 ("R98") shares the id of GPSLatitudeRef: only a
      // hemisphere text opens the drop-down.
      if ((wTag == 0x0001 || wTag == 0x0003) && strValue.find("緯") == std::string::npos &&
          strValue.find("経") == std::string::npos)
        return e;
      for (const char* item : t->items) e.items.push_back(item);
      e.nSelect = (strValue == t->items[0]) ? 0 : 1;
      break;
    case kEditorDate: {
      ParsedDate d = ParseExifDate(strValue);
      if (!d.bOk) {
        if (pbDateError) *pbDateError = true;
        return e;
      }
      e.tDate = d.t;
      break;
    }
    default:
      // The altitude text carries its unit after a space ("35.50 メートル"); the
      // renderer pads numbers below 10 with a leading space (" 5.00 メートル").
      if (wTag == 0x0006) {
        std::string s = strValue.substr(std::min(strValue.find_first_not_of(' '), strValue.size()));
        e.strText = s.substr(0, s.find(' '));
      } else {
        e.strText = strValue;
      }
      break;
  }
  e.nKind = t->nKind;
  return e;
}

ConvertResult ConvertEditorValue(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  const EditableTag* t = FindEditable(wTag);
  if (!t) return kConvertNotEditable;
  return t->convert(wTag, in, out);
}
