// The list editor without windows: editor choice, date reading and every conversion of
// an editor's value into the entry and bytes the engine stores.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/edit_rules.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Little-endian rationals.
Bytes R(std::initializer_list<std::pair<uint32_t, uint32_t>> v) {
  Bytes b;
  for (auto [n, d] : v)
    for (uint32_t x : {n, d})
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(x >> (8 * i)));
  return b;
}

// The value bytes as the engine will lay them out: the field's bytes when inline.
Bytes ValueBytes(const EditedValue& v) {
  if (!v.data.empty()) return v.data;
  uint8_t f[4];
  std::memcpy(f, &v.info.dwValue, 4);
  return Bytes(f, f + 4);
}

time_t Local(int y, int mo, int d, int h, int mi, int s) {
  struct tm tm {};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  tm.tm_isdst = -1;
  return mktime(&tm);
}

struct ConvertCase {
  const char* what;
  uint16_t tag;
  EditorResult in;
  ConvertResult result;
  uint16_t type;
  uint32_t count;
  bool inlineValue;
  Bytes bytes;  // field bytes (4, zero-padded) when inline, else the data
};

TEST(TagEditTest, ConvertsEveryKindOfEditor) {
  const EditorResult dateIn{"", 0, Local(2012, 5, 1, 0, 0, 0), Local(2000, 1, 1, 12, 34, 56)};
  const EditorResult oldDateIn{"", 0, Local(1950, 7, 8, 23, 0, 0), Local(1950, 7, 8, 1, 2, 3)};
  const ConvertCase cases[] = {
      {"Make abc is inline", 0x010F, {"abc"}, kConvertOk, kTypeAscii, 4, true, B(std::string("abc\0", 4))},
      {"Make empty", 0x010F, {""}, kConvertOk, kTypeAscii, 1, true, Bytes{0, 0, 0, 0}},
      {"Model long", 0x0110, {"EOS 40D"}, kConvertOk, kTypeAscii, 8, false, B(std::string("EOS 40D\0", 8))},
      {"Artist in the code page", 0x013B, {"日本"}, kConvertOk, kTypeAscii, 5, false,
       Bytes{0x93, 0xFA, 0x96, 0x7B, 0x00}},
      {"Software unmappable", 0x0131, {"a\xF0\x9F\x98\x80"}, kConvertOk, kTypeAscii, 3, true, B(std::string("a?\0\0", 4))},
      {"UserComment", 0x9286, {"hi"}, kConvertOk, kTypeUndefined, 11, false, B(std::string("ASCII\0\0\0hi\0", 11))},
      {"UserComment empty", 0x9286, {""}, kConvertOk, kTypeUndefined, 9, false, B(std::string("ASCII\0\0\0\0", 9))},
      {"XPTitle one character", 0x9C9B, {"あ"}, kConvertOk, kTypeByte, 4, true, Bytes{0x42, 0x30, 0, 0}},
      {"XPSubject two", 0x9C9F, {"ab"}, kConvertOk, kTypeByte, 6, false, Bytes{'a', 0, 'b', 0, 0, 0}},
      {"XPAuthor surrogate pair", 0x9C9D, {"\xF0\x9F\x98\x80"}, kConvertOk, kTypeByte, 6, false,
       Bytes{0x3D, 0xD8, 0x00, 0xDE, 0, 0}},
      {"XResolution", 0x011A, {"300"}, kConvertOk, kTypeRational, 1, false, R({{300, 1}})},
      {"YResolution limit", 0x011B, {" 65535dpi"}, kConvertOk, kTypeRational, 1, false, R({{65535, 1}})},
      {"YResolution text", 0x011B, {"abc"}, kConvertOk, kTypeRational, 1, false, R({{0, 1}})},
      {"XResolution too big", 0x011A, {"65536"}, kConvertBadNumber},
      {"XResolution negative", 0x011A, {"-1"}, kConvertBadNumber},
      {"XResolution huge", 0x011A, {"99999999999999999999999"}, kConvertBadNumber},
      {"altitude whole", 0x0006, {"120"}, kConvertOk, kTypeRational, 1, false, R({{120, 1}})},
      {"altitude three decimals", 0x0006, {"120.456"}, kConvertOk, kTypeRational, 1, false, R({{12045, 100}})},
      {"altitude one decimal", 0x0006, {"35.5"}, kConvertOk, kTypeRational, 1, false, R({{3550, 100}})},
      {"altitude leading zero decimal", 0x0006, {"35.05"}, kConvertOk, kTypeRational, 1, false, R({{3505, 100}})},
      {"altitude no whole part", 0x0006, {".5"}, kConvertOk, kTypeRational, 1, false, R({{50, 100}})},
      {"altitude text", 0x0006, {"abc"}, kConvertOk, kTypeRational, 1, false, R({{0, 1}})},
      {"altitude negative", 0x0006, {"-5"}, kConvertBadNumber},
      {"altitude too big", 0x0006, {"50000000.00"}, kConvertBadNumber},
      {"latitude degrees only", 0x0002, {"35度"}, kConvertOk, kTypeRational, 3, false, R({{35, 1}, {0, 1}, {0, 1}})},
      {"latitude full, fraction lost", 0x0002, {"35度40分12.5秒"}, kConvertOk, kTypeRational, 3, false,
       R({{35, 1}, {40, 1}, {12, 1}})},
      {"longitude minutes only", 0x0004, {"40分"}, kConvertOk, kTypeRational, 3, false, R({{0, 1}, {40, 1}, {0, 1}})},
      {"longitude no separator", 0x0004, {"139"}, kConvertOk, kTypeRational, 3, false, R({{0, 1}, {0, 1}, {0, 1}})},
      {"latitude negative", 0x0002, {"-35度"}, kConvertBadNumber},
      {"north", 0x0001, {"", 0}, kConvertOk, kTypeAscii, 2, true, Bytes{'N', 0, 0, 0}},
      {"south", 0x0001, {"", 1}, kConvertOk, kTypeAscii, 2, true, Bytes{'S', 0, 0, 0}},
      {"east", 0x0003, {"", 0}, kConvertOk, kTypeAscii, 2, true, Bytes{'E', 0, 0, 0}},
      {"west", 0x0003, {"", 1}, kConvertOk, kTypeAscii, 2, true, Bytes{'W', 0, 0, 0}},
      {"inches", 0x0128, {"", 0}, kConvertOk, kTypeShort, 1, true, Bytes{2, 0, 0, 0}},
      {"centimetres", 0x0128, {"", 1}, kConvertOk, kTypeShort, 1, true, Bytes{3, 0, 0, 0}},
      {"focal plane centimetres", 0xA210, {"", 1}, kConvertOk, kTypeShort, 1, true, Bytes{3, 0, 0, 0}},
      {"DateTime from both pickers", 0x0132, dateIn, kConvertOk, kTypeAscii, 20, false,
       B(std::string("2012:05:01 12:34:56\0", 20))},
      {"DateTimeOriginal before 1970", 0x9003, oldDateIn, kConvertOk, kTypeAscii, 20, false,
       B(std::string("1950:07:08 01:02:03\0", 20))},
      {"DateTimeDigitized", 0x9004, dateIn, kConvertOk, kTypeAscii, 20, false,
       B(std::string("2012:05:01 12:34:56\0", 20))},
      {"altitude ref is not editable", 0x0005, {"0"}, kConvertNotEditable},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.what);
    EditedValue v;
    v.info.dwValue = 0xDEADBEEF;  // must be overwritten
    ASSERT_EQ(ConvertEditorValue(c.tag, c.in, v), c.result);
    if (c.result != kConvertOk) continue;
    EXPECT_EQ(v.info.wTag, c.tag);
    EXPECT_EQ(v.info.wType, c.type);
    EXPECT_EQ(v.info.dwCount, c.count);
    EXPECT_EQ(v.data.empty(), c.inlineValue);
    EXPECT_EQ(ValueBytes(v), c.bytes);
  }
}

TEST(TagEditTest, ParseExifDate) {
  struct Case {
    const char* text;
    bool ok;
    time_t t;
  } cases[] = {
      {"2012:05:01 12:34:56", true, Local(2012, 5, 1, 12, 34, 56)},
      {"2012:05:01 12:34:56:99:88", true, Local(2012, 5, 1, 12, 34, 56)},  // fields after the sixth ignored
      {"2012 05 01", true, Local(2012, 5, 1, 0, 0, 0)},                      // spaces separate too
      {"2012:05:01", true, Local(2012, 5, 1, 0, 0, 0)},                      // missing time is midnight
      {"1970:01:01 09:00:00", true, Local(1970, 1, 1, 9, 0, 0)},
      {"1969:12:31 00:00:00", true, 0},  // before 1970: time value 0
      {"2012:13:01 00:00:00", true, 0},
      {"2012:00:01 00:00:00", true, 0},
      {"2012:05:00 00:00:00", true, 0},
      {"2012:05:32 00:00:00", true, 0},
      {"", true, 0},
      {"    :  :     :  :  ", true, 0},  // the blank date some cameras write
      {"2012:05:01 25:00:00", false, 0},
      {"2012:05:01 12:60:00", false, 0},
      {"2012:05:01 12:00:-1", false, 0},
      {"99999:05:01 12:00:00", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedDate d = ParseExifDate(c.text);
    EXPECT_EQ(d.bOk, c.ok);
    if (c.ok) {
      EXPECT_EQ(d.t, c.t);
    }
  }
}

TEST(TagEditTest, EditorOfEachRow) {
  struct Case {
    uint16_t tag;
    const char* value;
    int kind;
    int select;
    const char* text;
  } cases[] = {
      {0x0001, "北緯", kEditorChoice, 0, ""},
      {0x0001, "南緯", kEditorChoice, 1, ""},
      {0x0001, "R98", kEditorNone, 0, ""},  // the Interoperability tag with the same id
      {0x0003, "東経", kEditorChoice, 0, ""},
      {0x0003, "西経", kEditorChoice, 1, ""},
      {0x0003, "北緯", kEditorChoice, 1, ""},  // any hemisphere text other than item 0
      {0x0002, "35度42分48秒", kEditorText, 0, "35度42分48秒"},
      {0x0002, "R98", kEditorText, 0, "R98"},  // the Interoperability 0x0002 opens the edit box
      {0x0006, "35.50 メートル", kEditorText, 0, "35.50"},
      {0x0006, "8888", kEditorText, 0, "8888"},
      {0x0006, " 5.00 メートル", kEditorText, 0, "5.00"},  // the renderer's padding
      {0x0005, "海抜", kEditorNone, 0, ""},
      {0x010F, "Canon", kEditorText, 0, "Canon"},
      {0x011A, "72", kEditorText, 0, "72"},
      {0x0128, "dpi(インチ)", kEditorChoice, 0, ""},
      {0x0128, "dot/cm(センチメートル)", kEditorChoice, 1, ""},
      {0xA210, "dpi(インチ)", kEditorChoice, 0, ""},
      {0x9286, "hello", kEditorText, 0, "hello"},
      {0x9C9E, "キーワード", kEditorText, 0, "キーワード"},
      {0x0132, "2012:05:01 12:34:56", kEditorDate, 0, ""},
      {0x0112, "左上", kEditorNone, 0, ""},
      {0x0000, "", kEditorNone, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.tag << " " << c.value);
    EditorSetup e = SetupEditor(c.tag, c.value);
    EXPECT_EQ(e.nKind, c.kind);
    if (c.kind == kEditorChoice) {
      ASSERT_EQ(e.items.size(), 2u);
      EXPECT_EQ(e.nSelect, c.select);
    }
    if (c.kind == kEditorText) {
      EXPECT_EQ(e.strText, c.text);
    }
  }
  EXPECT_EQ(EditorKindOfTag(0x0001), kEditorChoice);  // the text decides for the references
  EXPECT_EQ(SetupEditor(0x0001, "北緯").items, (std::vector<std::string>{"北緯", "南緯"}));
  EXPECT_EQ(SetupEditor(0x0003, "東経").items, (std::vector<std::string>{"東経", "西経"}));
  EXPECT_EQ(SetupEditor(0x0128, "").items, (std::vector<std::string>{"dpi(インチ)", "dot/cm(センチメートル)"}));
}

TEST(TagEditTest, DateEditorStartsWithTheParsedMoment) {
  bool bError = true;
  EditorSetup e = SetupEditor(0x9003, "2012:05:01 12:34:56", &bError);
  EXPECT_FALSE(bError);
  EXPECT_EQ(e.tDate, Local(2012, 5, 1, 12, 34, 56));
  e = SetupEditor(0x0132, "1969:12:31 00:00:00", &bError);
  EXPECT_EQ(e.nKind, kEditorDate);
  EXPECT_EQ(e.tDate, 0);
  e = SetupEditor(0x0132, "2012:05:01 25:00:00", &bError);
  EXPECT_EQ(e.nKind, kEditorNone);
  EXPECT_TRUE(bError);
}

TEST(TagEditTest, Decimals) {
  struct Case {
    const char* text;
    int64_t v;
  } cases[] = {{"42", 42}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"\t12 34", 12},
               {"99999999999999999999", INT64_MAX}, {"-99999999999999999999", INT64_MIN}};
  for (const Case& c : cases) EXPECT_EQ(ReadDecimal(c.text), c.v) << c.text;
}

}  // namespace
