/*
 * Turns a stored entry into the starting state of an editor, and the editor's result back into an
 * entry record with its value bytes. SetupEditor and ConvertEditorValue both find a row with
 * FindEditRow and call its function pointers; several of the functions those pointers can name are
 * defined here for the tag tables to share. The convert rules here all end in PackEditedValue,
 * which chooses between the four-byte field and separate data. Nothing is remembered between the
 * two directions, so the caller passes IFD and tag again.
 */
#include "engine/edit_rules.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "engine/byte_reader.h"
#include "engine/exif_format.h"
#include "engine/tag_rules.h"
#include "platform/codepage.h"
#include "platform/str_format.h"

const char* const kResolutionUnitItems[2] = {"dpi(インチ)", "dot/cm(センチメートル)"};

namespace {

int ClampToInt(int64_t v) {
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

std::vector<uint8_t> CodePageText(const std::string& s) {
  const std::string t = ToCodePage(s);
  std::vector<uint8_t> b(t.begin(), t.end());
  b.push_back(0);
  return b;
}

}  // namespace

void PackEditedValue(uint16_t wTag, uint16_t wType, uint32_t dwCount, std::vector<uint8_t> bytes, EditedValue& out) {
  out.info = EXIFINFO{wTag, wType, dwCount, 0};
  out.data.clear();
  // Type and count decide this, not bytes.size(), so the caller's count must match the bytes it
  // passes.
  if (IsInlineValue(wType, dwCount)) {
    uint8_t field[4] = {0, 0, 0, 0};
    std::memcpy(field, bytes.data(), bytes.size() < 4 ? bytes.size() : 4);
    std::memcpy(&out.info.dwValue, field, 4);
  } else {
    out.data = std::move(bytes);
  }
}

EditedValue AsciiValue(uint16_t wTag, const std::string& strText) {
  EditedValue v;
  std::vector<uint8_t> b = CodePageText(strText);
  // The NUL counts: "abc" gives 4 bytes and stays in the field, "abcd" gives 5 and travels as
  // data.
  const uint32_t n = static_cast<uint32_t>(b.size());
  PackEditedValue(wTag, kTypeAscii, n, std::move(b), v);
  return v;
}

// ---- the rules the tables share ----

bool SetupText(RenderCtx& ctx, EditorSetup& setup) {
  setup.strText = ctx.TextValue();
  return true;
}

bool TextAsUtf8(const EditorResult& in) {
  return in.wStoredType == kTypeUtf8 || (in.bNewTextsUtf8 && !IsPlainAscii(in.strText));
}

// The code page and a NUL in an ASCII entry, or UTF-8 and a NUL in an entry of the
// UTF-8 type.
ConvertResult ConvertAsciiText(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  if (!TextAsUtf8(in)) {
    out = AsciiValue(wTag, in.strText);
    return kConvertOk;
  }
  // The editor's text is already UTF-8 and is copied unconverted. The count is in bytes, not
  // characters: "é" becomes C3 A9 00, count 3.
  std::vector<uint8_t> b(in.strText.begin(), in.strText.end());
  b.push_back(0);
  const uint32_t n = static_cast<uint32_t>(b.size());
  PackEditedValue(wTag, kTypeUtf8, n, std::move(b), out);
  return kConvertOk;
}

// An impossible time of day opens no editor; a date out of range opens the pickers at
// time value 0, for the user to pick another.
bool SetupDateTime(RenderCtx& ctx, EditorSetup& setup) {
  const ParsedDate d = ParseExifDate(ctx.TextValue());
  setup.tDate = d.t;
  return d.bOk;
}

// "%04d:%02d:%02d %02d:%02d:%02d" from the date of one picker and the time of the other.
ConvertResult ConvertDateTime(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  out = AsciiValue(wTag, FormatExifDateTime(in.tDate, in.tTime));
  return kConvertOk;
}

bool SetupResolutionUnit(RenderCtx& ctx, EditorSetup& setup) {
  setup.nSelect = ctx.ShortValue() == 2 ? 0 : 1;
  return true;
}

ConvertResult ConvertResolutionUnit(uint16_t wTag, const EditorResult& in, EditedValue& out) {
  std::vector<uint8_t> b;
  // Item 0 writes 2 and any other choice writes 3, so no other unit can be stored.
  AppendLE16(b, static_cast<uint16_t>((in.nChoice == 0 ? 0 : 1) + 2));
  PackEditedValue(wTag, kTypeShort, 1, std::move(b), out);
  return kConvertOk;
}

// ---- finding a row ----

namespace {

const EditRow* FindIn(std::span<const EditRow> rows, uint16_t wTag) {
  for (const EditRow& r : rows)
    if (r.wTag == wTag) return &r;
  return nullptr;
}

}  // namespace

const EditRow* FindEditRow(int nIfd, uint16_t wTag) {
  if (nIfd == kIfdGps) return FindIn(GpsIfdEditRows(), wTag);
  if (nIfd < 0 || nIfd >= kIfdCount) return nullptr;
  // The main table is searched first, so its row wins if both tables hold the tag.
  if (const EditRow* r = FindIn(MainIfdEditRows(), wTag)) return r;
  return FindIn(ExifIfdEditRows(), wTag);
}

bool IsCommandLineTag(uint16_t wTag) {
  // Asking for the 0th IFD searches the main and the Exif rows, so the Exif texts are found as
  // well.
  const EditRow* r = FindEditRow(kIfd0, wTag);
  return r && r->bCommandLine;
}

// A tag without an Exif row gives the 0th IFD, even an unknown one, so the answer means something
// only for tags that IsCommandLineTag accepts.
int CommandLineTagIfd(uint16_t wTag) { return FindIn(ExifIfdEditRows(), wTag) ? kIfdExif : kIfd0; }

EditorSetup SetupEditor(CMyExif& exif, int nIfd, int nEntry, bool* pbDateError) {
  if (pbDateError) *pbDateError = false;
  EditorSetup setup;
  // GetEntryCount and GetEntry index their arrays unchecked, so the range tests must come first,
  // in this order.
  if (exif.IsEmpty() || nIfd < 0 || nIfd >= kIfdCount || nEntry < 0 || nEntry >= exif.GetEntryCount(nIfd))
    return setup;
  const EXIFINFO& e = exif.GetEntry(nIfd, nEntry);
  const EditRow* row = FindEditRow(nIfd, e.wTag);
  if (!row) return setup;
  CBlockReader rd(exif.GetBlock(), exif.GetBlockSize(), exif.IsBigEndian());
  std::string name, value;
  RenderCtx ctx{exif, rd, e, nIfd, rd.FieldU32(e.dwValue), name, value};
  // Must run before the row's setup function, which may read the generic text.
  SetGenericValue(ctx);
  if (!row->setup(ctx, setup)) {
    if (pbDateError && row->nKind == kEditorDate) *pbDateError = true;
    // A fresh object drops whatever the failed rule had already filled in and leaves nKind at
    // kEditorNone.
    return EditorSetup();
  }
  for (const char* item : row->items) setup.items.push_back(item);
  setup.nKind = row->nKind;
  return setup;
}

ConvertResult ConvertEditorValue(int nIfd, uint16_t wTag, const EditorResult& in, EditedValue& out) {
  const EditRow* row = FindEditRow(nIfd, wTag);
  if (!row) return kConvertNotEditable;
  return row->convert(wTag, in, out);
}

// ---- reading texts ----

int64_t ReadDecimal(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = (s[i++] == '-');
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    int d = s[i] - '0';
    // Tests before multiplying, because signed overflow is undefined. With v = 922337203685477580,
    // a next digit 7 still fits and gives INT64_MAX, while 8 saturates.
    if (v > (INT64_MAX - d) / 10) return neg ? INT64_MIN : INT64_MAX;
    v = v * 10 + d;
  }
  return neg ? -v : v;
}

ParsedDate ParseExifDate(const std::string& strValue) {
  std::string s = strValue;
  // With spaces turned into colons, one separator splits date and time: "2024:05:06 07:08:09"
  // gives six fields.
  for (char& c : s)
    if (c == ' ') c = ':';
  s += ':';
  int64_t f[6] = {0, 0, 0, 0, 0, 0};
  size_t pos = 0;
  // Needs at least one character besides the closing colon. "2024:05:06" stops after three fields,
  // and the time stays 00:00:00.
  for (int n = 0; n < 6 && s.size() - pos >= 2; ++n) {
    size_t colon = s.find(':', pos);  // always found: the text ends with ":"
    f[n] = ReadDecimal(std::string_view(s).substr(pos, colon - pos));
    pos = colon + 1;
  }
  ParsedDate r;
  // Comes before the time check, so a blank or zeroed date returns bOk true and t 0 whatever its
  // time says.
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
  // Lets mktime work out whether daylight saving time applies at that local moment.
  tm.tm_isdst = -1;
  // -1 is also the valid moment one second before the epoch, so errno tells failure apart and must
  // be cleared first.
  errno = 0;
  time_t t = mktime(&tm);
  if (t == static_cast<time_t>(-1) && errno != 0) {
    r.bOk = false;
    return r;
  }
  r.t = t;
  return r;
}
