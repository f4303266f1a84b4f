// The edit rules: which entry opens which editor with what, date reading, every
// conversion of an editor's value into the entry and bytes the engine stores, and the
// round trip of stored value, editor and conversion for every editable row.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/edit_rules.h"
#include "engine/tag_rules.h"
#include "platform/codepage.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies by iterator, so embedded NULs survive, but only if the caller builds the string with an
// explicit length. std::string("abc\0", 4) gives four bytes, while a plain literal would end at
// its first NUL and lose the terminator the cases compare.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Little-endian rationals.
Bytes R(std::initializer_list<std::pair<uint32_t, uint32_t>> v) {
  // Each pair becomes eight bytes, numerator first, with the lowest byte in front: {300, 1} gives
  // 2C 01 00 00 01 00 00 00.
  Bytes b;
  for (auto [n, d] : v)
    for (uint32_t x : {n, d})
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(x >> (8 * i)));
  return b;
}

// The value bytes as the engine will lay them out: the field's bytes when inline.
Bytes ValueBytes(const EditedValue& v) {
  // An empty data vector is the sign that the value sits in dwValue itself. The result is then
  // always four bytes, whatever the count, so expected inline bytes must be written with their
  // zero padding.
  if (!v.data.empty()) return v.data;
  uint8_t f[4];
  std::memcpy(f, &v.info.dwValue, 4);
  return Bytes(f, f + 4);
}

// The IFD where each editable tag of the cases below stands.
int IfdOf(uint16_t wTag) {
  // This is no general lookup. Whatever is not named here, the offset tags 0x9010 to 0x9012 and
  // 0xA437 included, is converted as an entry of the 0th IFD, so a new case has to fit one of
  // these three branches.
  if (wTag <= 0x001F) return kIfdGps;
  if (wTag == 0x9003 || wTag == 0x9004 || wTag == 0x9286 || wTag == 0xA210) return kIfdExif;
  return kIfd0;
}

// One conversion and its expected outcome. Refused cases stop after result; the remaining members
// are then zero or empty by aggregate initialization and are not compared.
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

// Runs the conversion alone, with no model loaded: an IFD, a tag and what the editor returned go
// in, and a result code with the type, count and bytes comes out. The table pairs accepted values
// with the nearest refused ones, such as 65535 and 65536 for a resolution.
TEST(TagEditTest, ConvertsEveryKindOfEditor) {
  // The two time values stand for the date picker and the time picker. Each carries a wrong other
  // half, midnight in the first and 1 January 2000 in the second, so the expected 2012:05:01
  // 12:34:56 appears only if the day comes from the first and the clock from the second.
  const EditorResult dateIn{"", 0, Local(2012, 5, 1, 0, 0, 0), Local(2000, 1, 1, 12, 34, 56)};
  // Here the date picker holds 23:00:00, yet 01:02:03 is expected, which shows that its clock part
  // is dropped. The year also takes the conversion before 1970, where ParseExifDate would give 0.
  const EditorResult oldDateIn{"", 0, Local(1950, 7, 8, 23, 0, 0), Local(1950, 7, 8, 1, 2, 3)};
  // Counts include the terminator, and four bytes is the most that stays inline: "abc" makes 4 and
  // stays, "EOS 40D" makes 8 and goes to data. A comment adds an eight-byte prefix, so "hi" is 8 +
  // 2 + 1 = 11. The XP tags use UTF-16 with a two-byte terminator, so one character makes 4 bytes
  // and two make 6. Altitudes with a decimal point become hundredths, cut and not rounded:
  // "120.456" gives 12045/100. "50000000.00" would need 5000000000 hundredths, more than 32 bits
  // hold.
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
      {"offset +09:00", 0x9011, {"+09:00"}, kConvertOk, kTypeAscii, 7, false, B(std::string("+09:00\0", 7))},
      {"offset with blanks", 0x9010, {" -05:30 "}, kConvertOk, kTypeAscii, 7, false, B(std::string("-05:30\0", 7))},
      {"offset -00:00 is +00:00", 0x9012, {"-00:00"}, kConvertOk, kTypeAscii, 7, false, B(std::string("+00:00\0", 7))},
      {"offset without sign", 0x9011, {"09:00"}, kConvertBadNumber},
      {"offset beyond 14 hours", 0x9011, {"+15:00"}, kConvertBadNumber},
      {"offset text", 0x9011, {"JST"}, kConvertBadNumber},
      {"Exif 3.0 photographer", 0xA437, {"Taro"}, kConvertOk, kTypeAscii, 5, false, B(std::string("Taro\0", 5))},
      {"altitude ref is not editable", 0x0005, {"0"}, kConvertNotEditable},
  };
  for (const ConvertCase& c : cases) {
    SCOPED_TRACE(c.what);
    EditedValue v;
    // Inline values shorter than four bytes must also clear the rest of the field: an empty Make
    // expects four zero bytes, so any leftover of this pattern fails the byte comparison.
    v.info.dwValue = 0xDEADBEEF;  // must be overwritten
    // A wrong result code ends the whole test, because the members compared below mean something
    // only after a successful conversion.
    ASSERT_EQ(ConvertEditorValue(IfdOf(c.tag), c.tag, c.in, v), c.result);
    if (c.result != kConvertOk) continue;
    EXPECT_EQ(v.info.wTag, c.tag);
    EXPECT_EQ(v.info.wType, c.type);
    EXPECT_EQ(v.info.dwCount, c.count);
    // Checks the storage choice by itself, since ValueBytes hides it: four bytes in data and four
    // bytes in the field would compare equal below.
    EXPECT_EQ(v.data.empty(), c.inlineValue);
    EXPECT_EQ(ValueBytes(v), c.bytes);
  }
}

// Bad dates fall into two groups. A year before 1970, a month or day out of range, or blank text
// still reads as ok with time value 0. An hour, minute or second out of range, or the year 99999,
// makes the parse fail.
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
    // The time value counts only for a successful parse; the 0 in the refused rows is a filler.
    if (c.ok) {
      EXPECT_EQ(d.t, c.t);
    }
  }
}

// A model holding one entry in IFD nIfd (and what the builder adds: pointers).
CMyExif ModelWith(int nIfd, uint16_t wTag, uint16_t wType, uint32_t nCount, const std::string& bytes) {
  // nCount is in units of the type, not bytes: a latitude of three rationals has count 3 and 24
  // bytes. The bytes go in raw, so the caller must lay them out in the builder's byte order, which
  // Le32 does for rationals.
  CExifBuilder b;
  b.Ifd(nIfd).Raw(wTag, wType, nCount, bytes);
  CMyExif exif;
  // EXPECT is used because the ASSERT macros return without a value and cannot stand in a function
  // that returns a model. After a failed load the caller still gets the model and usually stops at
  // its own check of the entry index.
  EXPECT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
  return exif;
}

// The index of the tag in the IFD, -1 when absent.
int EntryOf(const CMyExif& exif, int nIfd, uint16_t wTag) {
  for (int k = 0; k < exif.GetEntryCount(nIfd); ++k)
    if (exif.GetEntry(nIfd, k).wTag == wTag) return k;
  // Callers check the index with ASSERT_GE, so a missing entry ends the test before it is used.
  return -1;
}

// Makes rational bytes for ModelWith, which takes a string. One rational is two numbers in the
// list, so six numbers go with a count of 3.
std::string Le32(std::initializer_list<uint32_t> v) {
  std::string s;
  for (uint32_t x : v)
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(x >> (8 * i)));
  return s;
}

// The editor comes from the entry's IFD and tag and starts with its stored value:
// the hemisphere from the letter, the altitude from the rational, no unit to cut off.
TEST(TagEditTest, EditorOfEachEntry) {
  // The expected texts depend on this setting: the stored bytes 93 FA 96 7B read as 日本 only in
  // CP932.
  SetCodePage("CP932");
  // select is compared only for choice editors and text only for text editors; in other rows they
  // are fillers. Note the numbers of the altitude and resolution rows: 12345/1000 opens as
  // "12.35", rounded to two decimals, 3005/10 opens as "300" with the fraction dropped, and a zero
  // denominator opens an empty text. For the longitude letter, anything but E selects the second
  // item.
  struct Case {
    const char* what;
    int nIfd;
    uint16_t tag, type;
    uint32_t count;
    std::string bytes;
    int kind;
    int select;
    const char* text;
  } cases[] = {
      {"north", kIfdGps, 0x0001, kTypeAscii, 2, std::string("N\0", 2), kEditorChoice, 0, ""},
      {"south", kIfdGps, 0x0001, kTypeAscii, 2, std::string("S\0", 2), kEditorChoice, 1, ""},
      {"the Interoperability tag of the same id", kIfdInterop, 0x0001, kTypeAscii, 4, std::string("R98\0", 4),
       kEditorNone, 0, ""},
      {"east", kIfdGps, 0x0003, kTypeAscii, 2, std::string("E\0", 2), kEditorChoice, 0, ""},
      {"west", kIfdGps, 0x0003, kTypeAscii, 2, std::string("W\0", 2), kEditorChoice, 1, ""},
      {"any other letter", kIfdGps, 0x0003, kTypeAscii, 2, std::string("N\0", 2), kEditorChoice, 1, ""},
      {"latitude", kIfdGps, 0x0002, kTypeRational, 3, Le32({35, 1, 42, 1, 48, 1}), kEditorText, 0, "35度42分48秒"},
      {"Interoperability version, not a latitude", kIfdInterop, 0x0002, kTypeUndefined, 4, "0100", kEditorNone, 0,
       ""},
      {"altitude in hundredths", kIfdGps, 0x0006, kTypeRational, 1, Le32({3550, 100}), kEditorText, 0, "35.50"},
      {"altitude in metres", kIfdGps, 0x0006, kTypeRational, 1, Le32({8888, 1}), kEditorText, 0, "8888"},
      {"altitude below ten", kIfdGps, 0x0006, kTypeRational, 1, Le32({500, 100}), kEditorText, 0, "5.00"},
      {"altitude in thousandths, as shown", kIfdGps, 0x0006, kTypeRational, 1, Le32({12345, 1000}), kEditorText, 0,
       "12.35"},
      {"altitude of no denominator", kIfdGps, 0x0006, kTypeRational, 1, Le32({5, 0}), kEditorText, 0, ""},
      {"altitude reference", kIfdGps, 0x0005, kTypeByte, 1, std::string(1, '\0'), kEditorNone, 0, ""},
      {"Make", kIfd0, 0x010F, kTypeAscii, 6, std::string("Canon\0", 6), kEditorText, 0, "Canon"},
      {"Model in the code page", kIfd0, 0x0110, kTypeAscii, 5, std::string("\x93\xFA\x96\x7B\0", 5), kEditorText, 0,
       "日本"},
      {"a Make in the Exif IFD, as the rows are shared", kIfdExif, 0x010F, kTypeAscii, 3, std::string("ab\0", 3),
       kEditorText, 0, "ab"},
      {"resolution", kIfd0, 0x011A, kTypeRational, 1, Le32({72, 1}), kEditorText, 0, "72"},
      {"resolution in tenths", kIfd0, 0x011B, kTypeRational, 1, Le32({3005, 10}), kEditorText, 0, "300"},
      {"inches", kIfd0, 0x0128, kTypeShort, 1, std::string("\2\0", 2), kEditorChoice, 0, ""},
      {"centimetres", kIfd0, 0x0128, kTypeShort, 1, std::string("\3\0", 2), kEditorChoice, 1, ""},
      {"focal plane inches", kIfdExif, 0xA210, kTypeShort, 1, std::string("\2\0", 2), kEditorChoice, 0, ""},
      {"comment", kIfdExif, 0x9286, kTypeUndefined, 13, std::string("ASCII\0\0\0hello", 13), kEditorText, 0,
       "hello"},
      {"keywords", kIfd0, 0x9C9E, kTypeByte, 6, std::string("a\0\x42\x30\0\0", 6), kEditorText, 0, "aあ"},
      {"date", kIfd0, 0x0132, kTypeAscii, 20, std::string("2012:05:01 12:34:56\0", 20), kEditorDate, 0, ""},
      {"orientation", kIfd0, 0x0112, kTypeShort, 1, std::string("\1\0", 2), kEditorNone, 0, ""},
      {"a GPS id outside the GPS IFD", kIfd0, 0x0006, kTypeRational, 1, Le32({1, 1}), kEditorNone, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMyExif exif = ModelWith(c.nIfd, c.tag, c.type, c.count, c.bytes);
    // The position is looked up because the builder may add pointer entries of its own to the IFD.
    const int k = EntryOf(exif, c.nIfd, c.tag);
    ASSERT_GE(k, 0);
    EditorSetup e = SetupEditor(exif, c.nIfd, k);
    EXPECT_EQ(e.nKind, c.kind);
    if (c.kind == kEditorChoice) {
      // The size is asserted before the selection is compared, as nSelect is an index into these
      // two items.
      ASSERT_EQ(e.items.size(), 2u);
      EXPECT_EQ(e.nSelect, c.select);
    }
    if (c.kind == kEditorText) {
      EXPECT_EQ(e.strText, c.text);
    }
  }
  // The item texts are checked in order, since the index is what gets converted: item 0 becomes N,
  // E or 2, and item 1 becomes S, W or 3. Index 0 can be used directly here because the model
  // holds a single entry in that IFD.
  CMyExif exif = ModelWith(kIfdGps, 0x0001, kTypeAscii, 2, std::string("N\0", 2));
  EXPECT_EQ(SetupEditor(exif, kIfdGps, 0).items, (std::vector<std::string>{"北緯", "南緯"}));
  exif = ModelWith(kIfdGps, 0x0003, kTypeAscii, 2, std::string("E\0", 2));
  EXPECT_EQ(SetupEditor(exif, kIfdGps, 0).items, (std::vector<std::string>{"東経", "西経"}));
  exif = ModelWith(kIfd0, 0x0128, kTypeShort, 1, std::string("\2\0", 2));
  EXPECT_EQ(SetupEditor(exif, kIfd0, 0).items, (std::vector<std::string>{"dpi(インチ)", "dot/cm(センチメートル)"}));
  EXPECT_EQ(SetupEditor(exif, kIfd0, 5).nKind, kEditorNone);  // no such entry
}

// Carries the two groups of bad dates on to the editor: a date before 1970 still opens the date
// editor, at time value 0 and without an error, while hour 25 opens no editor and reports one.
TEST(TagEditTest, DateEditorStartsWithTheParsedMoment) {
  struct {
    const char* text;
    int kind;
    bool bError;
    time_t t;
  } cases[] = {
      {"2012:05:01 12:34:56", kEditorDate, false, Local(2012, 5, 1, 12, 34, 56)},
      {"1969:12:31 00:00:00", kEditorDate, false, 0},
      {"2012:05:01 25:00:00", kEditorNone, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The added NUL makes the 19 characters of the date up to the count of 20.
    CMyExif exif = ModelWith(kIfdExif, 0x9003, kTypeAscii, 20, std::string(c.text) + std::string(1, '\0'));
    // Starts as the opposite of the expected flag, so the check passes only if SetupEditor writes
    // it in both outcomes, success included.
    bool bError = !c.bError;
    EditorSetup e = SetupEditor(exif, kIfdExif, 0, &bError);
    EXPECT_EQ(e.nKind, c.kind);
    EXPECT_EQ(bError, c.bError);
    EXPECT_EQ(e.tDate, c.t);
  }
}

// Every editable row, for a table of values: the bytes a conversion makes, stored and
// rendered, set the editor up so that converting what it starts with gives the same
// bytes back (leaving an editor as it opened changes nothing).
TEST(TagEditTest, StoredValueEditorAndConversionRoundTrip) {
  // Both directions go through the code page, and the Japanese titles survive the trip only if it
  // can hold them.
  SetCodePage("CP932");
  auto text = [](const char* s) { return EditorResult{s}; };
  auto choice = [](int n) { return EditorResult{"", n}; };
  auto date = [](int y, int mo, int d, int h, int mi, int s) {
    // Keeps day and clock in separate time values, as the two pickers deliver them.
    return EditorResult{"", 0, Local(y, mo, d, 0, 0, 0), Local(2000, 1, 1, h, mi, s)};
  };
  // Covers both kinds of storage: "", "x" and "abc" fit the four-byte field with their terminator,
  // "Canon" needs 6 bytes, and the Japanese title needs 17, two for each of its eight characters
  // and one for the NUL.
  const std::vector<EditorResult> asciiValues = {text("Canon"), text(""), text("abc"), text("日本語のタイトル"),
                                                 text("x")};
  const std::vector<EditorResult> xpValues = {text("あ"), text("タイトル"), text("ab"), text("")};
  const std::vector<EditorResult> resolutionValues = {text("72"), text("300"), text("0"), text("65535")};
  const std::vector<EditorResult> choiceValues = {choice(0), choice(1)};
  // The 2040 value lies past the range of a signed 32-bit time value, which ends in January 2038,
  // and falls on a leap day.
  const std::vector<EditorResult> dateValues = {date(2012, 5, 1, 12, 34, 56), date(1999, 12, 31, 23, 59, 59),
                                                date(2040, 2, 29, 0, 0, 1)};
  // The last value leaves out the seconds. They are stored as 0/1, so the editor must open with
  // something that converts to zero seconds again.
  const std::vector<EditorResult> degreeValues = {text("35度40分12秒"), text("0度0分0秒"), text("139度45分")};
  // The typed text need not come back, only the bytes: "120.456" is stored as 12045/100, and what
  // the editor shows for that must give 12045/100 again. A whole "35" is stored as 35/1 and has to
  // keep the denominator 1.
  const std::vector<EditorResult> altitudeValues = {text("35"), text("35.5"), text("120.456"), text(".5"),
                                                    text("0")};
  const std::vector<EditorResult> commentValues = {text("hello"), text(""), text("日本")};
  const std::vector<EditorResult> offsetValues = {text("+09:00"), text("-05:30"), text("+00:00")};
  // The rows come from the engine's own tables, so a new editable row is tested without being
  // listed here.
  struct Table {
    int nIfd;
    std::span<const EditRow> rows;
  } tables[] = {{kIfd0, MainIfdEditRows()}, {kIfdExif, ExifIfdEditRows()}, {kIfdGps, GpsIfdEditRows()}};
  int nRows = 0;
  for (const Table& t : tables) {
    for (const EditRow& row : t.rows) {
      SCOPED_TRACE(testing::Message() << "IFD " << t.nIfd << " tag 0x" << std::hex << row.wTag);
      ++nRows;
      // The kind is looked at first, then the tag, and all remaining rows get the plain texts. A
      // new row that accepts only a special format needs its own branch, or its conversion is
      // refused and the assertion below stops the test.
      const std::vector<EditorResult>* values = nullptr;
      if (row.nKind == kEditorChoice) values = &choiceValues;
      else if (row.nKind == kEditorDate) values = &dateValues;
      else if (row.wTag >= 0x9C9B && row.wTag <= 0x9C9F) values = &xpValues;
      else if (row.wTag == 0x011A || row.wTag == 0x011B) values = &resolutionValues;
      else if (row.wTag == 0x0002 || row.wTag == 0x0004) values = &degreeValues;
      else if (row.wTag == 0x0006) values = &altitudeValues;
      else if (row.wTag == 0x9286) values = &commentValues;
      else if (row.wTag >= 0x9010 && row.wTag <= 0x9012) values = &offsetValues;
      else values = &asciiValues;
      for (const EditorResult& in : *values) {
        SCOPED_TRACE(in.strText + " / " + std::to_string(in.nChoice));
        EditedValue first;
        ASSERT_EQ(ConvertEditorValue(t.nIfd, row.wTag, in, first), kConvertOk);
        // An inline value is handed over as the whole four-byte field, even when the count is
        // lower; the count passed along with it says how much of it belongs to the value.
        const std::string stored = first.data.empty()
                                       ? std::string(reinterpret_cast<const char*>(&first.info.dwValue), 4)
                                       : std::string(first.data.begin(), first.data.end());
        CMyExif exif = ModelWith(t.nIfd, row.wTag, first.info.wType, first.info.dwCount, stored);
        const int k = EntryOf(exif, t.nIfd, row.wTag);
        ASSERT_GE(k, 0);
        std::string texts[2];
        // The rendered text serves only the failure messages below; the editor is set up from the
        // model itself.
        exif.GetTagText(t.nIfd, k, texts);  // rendered as every list shows it
        const EditorSetup setup = SetupEditor(exif, t.nIfd, k);
        ASSERT_EQ(setup.nKind, row.nKind) << texts[1];
        // The editor holds one moment, passed here as both picker values. That works because the
        // conversion takes only the day from the first and only the clock from the second.
        EditorResult again{setup.strText, setup.nSelect, setup.tDate, setup.tDate};
        EditedValue second;
        ASSERT_EQ(ConvertEditorValue(t.nIfd, row.wTag, again, second), kConvertOk);
        EXPECT_EQ(second.info.wType, first.info.wType);
        EXPECT_EQ(second.info.dwCount, first.info.dwCount);
        // For values outside the field this also requires the conversion to leave the same dwValue
        // each time.
        EXPECT_EQ(second.info.dwValue, first.info.dwValue);
        EXPECT_EQ(second.data, first.data) << "rendered " << texts[1];
      }
    }
  }
  // Guards against a table that comes back short or empty, which the loops would pass over without
  // a failure. Adding or removing an editable row means changing this number.
  EXPECT_EQ(nRows, 33);  // 23 and the three offsets and seven Exif 3.0 texts
}

// Reading skips leading blanks and tabs, takes an optional sign and stops at the first character
// that is not a digit, so "\t12 34" gives 12. Text without digits gives 0, and a number too large
// for 64 bits stops at the limit of its sign and does not wrap.
TEST(TagEditTest, Decimals) {
  struct Case {
    const char* text;
    int64_t v;
  } cases[] = {{"42", 42}, {"  -7x", -7}, {"+3", 3}, {"abc", 0}, {"", 0}, {"\t12 34", 12},
               {"99999999999999999999", INT64_MAX}, {"-99999999999999999999", INT64_MIN}};
  for (const Case& c : cases) EXPECT_EQ(ReadDecimal(c.text), c.v) << c.text;
}

}  // namespace
