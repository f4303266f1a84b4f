// The renderer's vocabulary: tables of {tag id, name text, rule} rows and the rules,
// small named functions that turn one entry into its value text.
//
// Before a rule runs, ctx.value holds the generic value text (inline text, single
// SHORT or single LONG as "%d"); the rule replaces or extends it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "platform/str_format.h"

struct RenderCtx {
  CMyExif& exif;
  const CBlockReader& rd;
  const EXIFINFO& e;
  int nIfd;
  uint32_t dwOffset;  // the value field as a number in block order (the offset, when out of line)
  std::string& name;
  std::string& value;

  // First SHORT of the value field, in the block's byte order.
  uint16_t ShortValue() const { return rd.FieldU16(e.dwValue, 0); }
  uint16_t ShortValue(int i) const { return rd.FieldU16(e.dwValue, i); }
  // The value field as a 32-bit number in the block's byte order.
  uint32_t LongValue() const { return rd.FieldU32(e.dwValue); }
  // First byte of the value field.
  uint8_t ByteValue() const { return static_cast<uint8_t>(e.dwValue & 0xFF); }
  // The i-th byte of the value field, in stored order.
  uint8_t FieldByte(int i) const { return static_cast<uint8_t>((e.dwValue >> (8 * i)) & 0xFF); }
  // Unsigned / signed rational at a block offset; false when it lies outside the block.
  bool Rational(uint64_t off, uint32_t& n, uint32_t& d) const { return rd.U32(off, n) && rd.U32(off + 4, d); }
  bool SRational(uint64_t off, int32_t& n, int32_t& d) const { return rd.S32(off, n) && rd.S32(off + 4, d); }
  // Byte text of at most nLen bytes at off, up to the first NUL, decoded from the code
  // page (kept as UTF-8 for an entry of the UTF-8 type); "" when the bytes do not lie
  // inside the block.
  std::string TextAt(uint64_t off, uint64_t nLen) const;
  // Stored text bytes as UTF-8: the entry's own UTF-8, or decoded from the code page.
  std::string DecodeText(std::string_view bytes) const;
  // The text rule: inline text when count <= 4, else the count bytes at the offset.
  std::string TextValue() const;
};

// The generic value text into ctx.value: inline text, a single SHORT or a single LONG
// as "%d"; nothing for any other entry.
void SetGenericValue(RenderCtx& ctx);

struct EnumText {
  int nValue;
  const char* pszText;
};

struct RuleArgs {
  const char* pszFormat = nullptr;  // printf format of the rule
  const char* pszSuffix = nullptr;  // appended in every case
  int n = 0;                        // element count (rational lists)
  std::span<const EnumText> table;  // enumeration texts
  const char* pszOther = nullptr;   // enumeration text for any other value
};

using RuleFn = void (*)(RenderCtx& ctx, const RuleArgs& args);

struct TagRule {
  RuleFn fn = nullptr;  // nullptr: the generic value text stays
  RuleArgs args;
};

struct TagRow {
  uint16_t wTag;
  const char* pszName;
  TagRule rule;
};

// ---- the rules shared by every table ----
void RuleSuffixOnly(RenderCtx& ctx, const RuleArgs& a);
void RuleText(RenderCtx& ctx, const RuleArgs& a);
// Numerator / denominator of a rational, unsigned (RATIONAL) or signed (SRATIONAL), to
// at most two decimals; empty when the denominator is 0. The suffix is appended always.
void RuleDecimalQuotient(RenderCtx& ctx, const RuleArgs& a);
void RuleSignedDecimalQuotient(RenderCtx& ctx, const RuleArgs& a);
void RuleFloatQuotient(RenderCtx& ctx, const RuleArgs& a);
void RuleRationalList(RenderCtx& ctx, const RuleArgs& a);
void RuleHex(RenderCtx& ctx, const RuleArgs& a);
void RuleUtf16(RenderCtx& ctx, const RuleArgs& a);
void RuleCharCode(RenderCtx& ctx, const RuleArgs& a);
void RuleCharCodeGps(RenderCtx& ctx, const RuleArgs& a);
void RuleRightsHolder(RenderCtx& ctx, const RuleArgs& a);
void RuleEnumShort(RenderCtx& ctx, const RuleArgs& a);
void RuleEnumByte(RenderCtx& ctx, const RuleArgs& a);
void RuleFixedText(RenderCtx& ctx, const RuleArgs& a);
// The unlisted-tag rule (name "不明").
void RuleUnlisted(RenderCtx& ctx);

// v printed with "%.2f", then trailing zeros and a trailing point dropped: 72 -> "72",
// 5.8 -> "5.8", 21.3125 -> "21.31".
std::string FormatDecimal2(double v);
// n / d (d != 0) as FormatDecimal2 prints it, from the unsigned values.
std::string FormatUnsignedFraction(uint32_t n, uint32_t d);

// Stored UTF-8 bytes as text: malformed sequences become U+FFFD.
std::string StoredUtf8Text(std::string_view s);

// Looks up nValue in the table; pszOther (or "") when absent.
const char* EnumLookup(std::span<const EnumText> table, int nValue, const char* pszOther);

// ---- rule builders for table rows ----
constexpr TagRule Generic() { return {}; }
constexpr TagRule GenericSuffix(const char* s) { return {RuleSuffixOnly, {.pszSuffix = s}}; }
constexpr TagRule Text() { return {RuleText, {}}; }
constexpr TagRule DecimalQuotient(const char* s = nullptr) { return {RuleDecimalQuotient, {.pszSuffix = s}}; }
constexpr TagRule SignedDecimalQuotient(const char* s = nullptr) { return {RuleSignedDecimalQuotient, {.pszSuffix = s}}; }
constexpr TagRule FloatQuotient(const char* f, const char* s = nullptr) {
  return {RuleFloatQuotient, {.pszFormat = f, .pszSuffix = s}};
}
constexpr TagRule RationalList(int n, const char* f) { return {RuleRationalList, {.pszFormat = f, .n = n}}; }
constexpr TagRule Hex() { return {RuleHex, {}}; }
constexpr TagRule Utf16() { return {RuleUtf16, {}}; }
constexpr TagRule CharCode() { return {RuleCharCode, {}}; }
constexpr TagRule CharCodeGps() { return {RuleCharCodeGps, {}}; }
constexpr TagRule RightsHolder() { return {RuleRightsHolder, {}}; }
// Enumeration on the short value; pszOther for values the table lacks.
constexpr TagRule Enum(std::span<const EnumText> t, const char* pszOther) {
  return {RuleEnumShort, {.table = t, .pszOther = pszOther}};
}
// Enumeration on the byte value.
constexpr TagRule EnumByte(std::span<const EnumText> t, const char* pszOther) {
  return {RuleEnumByte, {.table = t, .pszOther = pszOther}};
}
// A fixed text whatever is stored.
constexpr TagRule Fixed(const char* s) { return {RuleFixedText, {.pszFormat = s}}; }
constexpr TagRule Custom(RuleFn fn, RuleArgs a = {}) { return {fn, a}; }

// ---- the tables (one file each) ----
std::span<const TagRow> MainIfdRows();     // 0th and 1st IFD tags
std::span<const TagRow> ExifIfdRows();     // Exif IFD tags
std::span<const TagRow> InteropIfdRows();  // Interoperability IFD tags
std::span<const TagRow> GpsIfdRows();      // GPS IFD tags 0..31

// The row for a tag: the GPS table for IFD 4, the shared table otherwise; nullptr when
// the tag is unlisted.
const TagRow* FindTagRow(int nIfd, uint16_t wTag);
