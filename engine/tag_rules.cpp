// The rules every tag table uses.
#include "engine/tag_rules.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/codepage.h"
#include "platform/str_trim.h"
#include "platform/utf8.h"

// Valid text is copied whole; otherwise the good characters are kept and each malformed piece
// becomes one U+FFFD, so the result is valid UTF-8.
std::string StoredUtf8Text(std::string_view s) {
  if (IsValidUtf8(s)) return std::string(s);
  std::string out;
  for (size_t i = 0; i < s.size();) {
    const CUtf8Char ch = DecodeUtf8At(s, i);
    if (ch.bValid)
      out.append(s.substr(i, ch.nLen));
    else
      out += "\xEF\xBF\xBD";
    // The loop relies on nLen being at least 1 for a malformed piece as well; with 0 it would not
    // end.
    i += ch.nLen;
  }
  return out;
}

// The entry's type alone picks the decoder; the bytes are not examined to guess an encoding.
std::string RenderCtx::DecodeText(std::string_view bytes) const {
  return e.wType == kTypeUtf8 ? StoredUtf8Text(bytes) : FromCodePage(bytes);
}

// The text ends at the first NUL or, when there is none, after all nLen bytes, so unterminated
// text is accepted. A range outside the block gives an empty text.
std::string RenderCtx::TextAt(uint64_t off, uint64_t nLen) const {
  const uint8_t* p = rd.Bytes(off, nLen);
  if (!p) return std::string();
  const void* pNul = std::memchr(p, 0, static_cast<size_t>(nLen));
  size_t n = pNul ? static_cast<size_t>(static_cast<const uint8_t*>(pNul) - p) : static_cast<size_t>(nLen);
  return DecodeText(std::string_view(reinterpret_cast<const char*>(p), n));
}

std::string RenderCtx::TextValue() const {
  // Up to 4 bytes lie in the entry's own field, so dwOffset is no offset then; the text already in
  // value is kept.
  if (e.dwCount <= 4) return value;
  return TextAt(dwOffset, e.dwCount);
}

// The first matching row wins, so an earlier row hides a later one with the same value.
const char* EnumLookup(std::span<const EnumText> table, int nValue, const char* pszOther) {
  for (const EnumText& t : table)
    if (t.nValue == nValue) return t.pszText;
  return pszOther ? pszOther : "";
}

void RuleSuffixOnly(RenderCtx& ctx, const RuleArgs& a) {
  if (a.pszSuffix) ctx.value += a.pszSuffix;
}

void RuleText(RenderCtx& ctx, const RuleArgs& a) { ctx.value = ctx.TextValue(); }

// Two decimals at most, without trailing zeros: 2.50 gives "2.5" and 3.00 gives "3".
std::string FormatDecimal2(double v) {
  std::string s = StrFormat("%.2f", v);
  // Infinity and NaN print without a point and are left alone. With a point, the zero-stripping
  // loop stops there at the latest.
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A small negative such as -0.001 prints as "-0.00", which the stripping has cut to "-0".
  if (s == "-0") s = "0";
  return s;
}

// The caller must rule out d == 0, as RuleDecimalQuotient does.
std::string FormatUnsignedFraction(uint32_t n, uint32_t d) {
  return FormatDecimal2(static_cast<double>(n) / static_cast<double>(d));
}

// The suffix is added even when the fraction is unreadable or its denominator is 0; the value is
// then the suffix alone.
void RuleDecimalQuotient(RenderCtx& ctx, const RuleArgs& a) {
  ctx.value.clear();
  uint32_t n, d;
  if (ctx.Rational(ctx.dwOffset, n, d) && d != 0) ctx.value = FormatUnsignedFraction(n, d);
  if (a.pszSuffix) ctx.value += a.pszSuffix;
}

void RuleSignedDecimalQuotient(RenderCtx& ctx, const RuleArgs& a) {
  ctx.value.clear();
  int32_t n, d;
  if (ctx.SRational(ctx.dwOffset, n, d) && d != 0) ctx.value = FormatDecimal2(static_cast<double>(n) / static_cast<double>(d));
  if (a.pszSuffix) ctx.value += a.pszSuffix;
}

void RuleFloatQuotient(RenderCtx& ctx, const RuleArgs& a) {
  ctx.value.clear();
  uint32_t n, d;
  if (ctx.Rational(ctx.dwOffset, n, d) && d != 0) {
    // Narrowing to float shows in long formats: 1/10 with "%.10f" prints 0.1000000015.
    float f = static_cast<float>(static_cast<double>(n) / static_cast<double>(d));
    ctx.value = StrFormat(a.pszFormat, static_cast<double>(f));
  }
  if (a.pszSuffix) ctx.value += a.pszSuffix;
}

void RuleRationalList(RenderCtx& ctx, const RuleArgs& a) {
  std::string s = "[";
  // The format also picks the arithmetic: for 7/2, "%d" prints the whole quotient 3, while "%.1f"
  // prints 3.5.
  const bool bInteger = std::strstr(a.pszFormat, "%d") != nullptr;
  for (int i = 0; i < a.n; ++i) {
    uint32_t n, d;
    // A bad element is left out and the rest still show, so the list can be shorter than a.n.
    if (!ctx.Rational(static_cast<uint64_t>(ctx.dwOffset) + 8u * i, n, d) || d == 0) continue;
    if (bInteger) {
      if (!AppendSimpleIntFormat(s, a.pszFormat, static_cast<int>(n / d))) s += StrFormat(a.pszFormat, static_cast<int>(n / d));
    } else
      s += StrFormat(a.pszFormat, static_cast<double>(static_cast<float>(static_cast<double>(n) / d)));
  }
  while (s.size() > 1 && (s.back() == ',' || s.back() == ' ')) s.pop_back();
  // Each element brought its own separator from the format, so the last one had to go first: "%d,
  // " over 24/1 and 70/1 builds "[24, 70, " and ends as "[24, 70]".
  s += "]";
  ctx.value = s;
}

void RuleHex(RenderCtx& ctx, const RuleArgs& a) { ctx.value = FormatHex04(ctx.LongValue()); }

// Little-endian UTF-16 units from p (nUnits at most), up to the first NUL unit.
static std::string Utf16Text(const uint8_t* p, size_t nUnits, bool bBigEndian) {
  std::u16string s;
  s.reserve(nUnits);
  for (size_t i = 0; i < nUnits; ++i) {
    char16_t c = bBigEndian ? LoadBE16(p + 2 * i) : LoadLE16(p + 2 * i);
    if (c == 0) break;
    s.push_back(c);
  }
  return Utf16ToUtf8(s);
}

void RuleUtf16(RenderCtx& ctx, const RuleArgs& a) {
  // The Windows XP tags are little-endian UTF-16 whatever the block's byte order.
  if (ctx.e.dwCount <= 4) {
    uint8_t b[4];
    std::memcpy(b, &ctx.e.dwValue, 4);
    ctx.value = Utf16Text(b, 2, false);
    return;
  }
  const uint8_t* p = ctx.rd.Bytes(ctx.dwOffset, ctx.e.dwCount);
  // Halving the byte count drops an odd last byte: 7 bytes give 3 units.
  ctx.value = p ? Utf16Text(p, ctx.e.dwCount / 2, false) : std::string();
}

// Text with an 8-byte character code in front (UserComment, MakerNote, GPS 27/28).
static void CharCodeText(RenderCtx& ctx, bool bGps) {
  if (ctx.e.dwCount <= 4) return;  // the generic value text stands
  const uint32_t nCount = ctx.e.dwCount;
  const uint8_t* p = ctx.rd.Bytes(ctx.dwOffset, nCount);
  if (!p) {
    ctx.value.clear();
    return;
  }
  // The code name ends at its first NUL within these 8 bytes, so "ASCII" padded with three NULs
  // compares equal to "ASCII".
  size_t nCode = nCount < 8 ? nCount : 8;
  const void* pNul = std::memchr(p, 0, nCode);
  std::string_view code(reinterpret_cast<const char*>(p), pNul ? static_cast<const uint8_t*>(pNul) - p : nCode);
  auto tail = [&]() -> std::string {
    // Without this test, nCount - 8 would wrap round for a count below 8.
    if (nCount <= 8) return std::string();
    return ctx.TextAt(static_cast<uint64_t>(ctx.dwOffset) + 8, nCount - 8);
  };
  if (code == "Unicode") {
    // Unlike the Windows XP tags, this text follows the block's byte order.
    ctx.value = nCount > 8 ? Utf16Text(p + 8, (nCount - 8) / 2, ctx.rd.IsBigEndian()) : std::string();
  } else if (bGps || code == "ASCII" || code == "JIS" || p[0] == 0) {
    // For GPS tags the first 8 bytes are dropped whatever they hold; otherwise a known code or a
    // leading NUL is needed.
    ctx.value = tail();
  } else {
    // No known code in front: the first 8 bytes are taken as part of the text.
    ctx.value = ctx.TextAt(ctx.dwOffset, nCount);
  }
}

void RuleCharCode(RenderCtx& ctx, const RuleArgs& a) { CharCodeText(ctx, false); }
void RuleCharCodeGps(RenderCtx& ctx, const RuleArgs& a) { CharCodeText(ctx, true); }

// Splits the value at its NULs: "Photo", NUL, "Edit", NUL becomes "Photo / Edit". A blank first
// part, which may be a single space, leaves just the second.
void RuleRightsHolder(RenderCtx& ctx, const RuleArgs& a) {
  if (ctx.e.dwCount <= 4) return;
  const uint32_t nCount = ctx.e.dwCount;
  const uint8_t* p = ctx.rd.Bytes(ctx.dwOffset, nCount);
  if (!p) {
    ctx.value.clear();
    return;
  }
  auto decode = [&ctx](const uint8_t* q, size_t n) { return ctx.DecodeText(std::string_view(reinterpret_cast<const char*>(q), n)); };
  const void* pNul = std::memchr(p, 0, nCount);
  size_t nFirst = pNul ? static_cast<const uint8_t*>(pNul) - p : nCount;
  std::string strPhotographer = decode(p, nFirst);
  // A lone NUL at the very end has nothing after it, so the first part stands by itself.
  if (nFirst + 1 < nCount) {
    // A further part follows the first NUL: the editor's rights.
    const uint8_t* q = p + nFirst + 1;
    size_t nRest = nCount - nFirst - 1;
    const void* pNul2 = std::memchr(q, 0, nRest);
    std::string strEditor = decode(q, pNul2 ? static_cast<const uint8_t*>(pNul2) - q : nRest);
    std::string strTrimmed(Trim(strPhotographer, Blanks::kCSpace));
    ctx.value = strTrimmed.empty() ? strEditor : strTrimmed + " / " + strEditor;
  } else {
    ctx.value = strPhotographer;
  }
}

void RuleEnumShort(RenderCtx& ctx, const RuleArgs& a) {
  ctx.value = EnumLookup(a.table, ctx.ShortValue(), a.pszOther);
}

void RuleEnumByte(RenderCtx& ctx, const RuleArgs& a) {
  ctx.value = EnumLookup(a.table, ctx.ByteValue(), a.pszOther);
}

void RuleFixedText(RenderCtx& ctx, const RuleArgs& a) { ctx.value = a.pszFormat; }

void RuleUnlisted(RenderCtx& ctx) {
  ctx.name = "不明";
  const EXIFINFO& e = ctx.e;
  if ((e.wType == kTypeAscii || e.wType == kTypeUndefined || e.wType == kTypeUtf8) && e.dwCount > 4) {
    ctx.value = ctx.TextAt(ctx.dwOffset, e.dwCount);
  } else if (e.wType == kTypeRational || e.wType == kTypeSRational) {
    uint32_t n, d;
    // One unsigned read serves both types, since the cast brings the sign back: a stored -1/3 is
    // read as 4294967295 and 3 and prints "-1 / 3". Types not handled here keep their generic
    // value text.
    ctx.value = ctx.Rational(ctx.dwOffset, n, d) ? StrFormat("%d / %d", static_cast<int>(n), static_cast<int>(d)) : std::string();
  }
}

namespace {

// One index over the shared table (0th, Exif, 1st and Interoperability IFDs) and one
// over the GPS table, built once: the rows sorted by tag id (pointing into the tables,
// which are static), the first row of an id winning. A few hundred rows, so a binary
// search; a table by id would make every job zero and fault in 256 KB at its start.
struct CTagIndex {
  std::vector<const TagRow*> shared;
  std::vector<const TagRow*> gps;

  CTagIndex() {
    // The order of this list matters: for an id in several tables, the row from the earliest one
    // is kept.
    for (auto rows : {MainIfdRows(), ExifIfdRows(), InteropIfdRows()}) Add(shared, rows);
    Add(gps, GpsIfdRows());
    Finish(shared);
    Finish(gps);
  }
  static void Add(std::vector<const TagRow*>& index, std::span<const TagRow> rows) {
    for (const TagRow& r : rows) index.push_back(&r);
  }
  static bool ByTag(const TagRow* a, const TagRow* b) { return a->wTag < b->wTag; }
  static void Finish(std::vector<const TagRow*>& index) {
    // The sort must be stable, because unique keeps the first of equal ids and that has to be the
    // row added first.
    std::stable_sort(index.begin(), index.end(), ByTag);
    index.erase(std::unique(index.begin(), index.end(), [](const TagRow* a, const TagRow* b) { return a->wTag == b->wTag; }),
                index.end());
  }
  static const TagRow* Find(const std::vector<const TagRow*>& index, uint16_t wTag) {
    auto it = std::lower_bound(index.begin(), index.end(), wTag, [](const TagRow* r, uint16_t w) { return r->wTag < w; });
    // lower_bound may stop at a larger id: with rows 0x010F and 0x0112, a search for 0x0110 lands
    // on 0x0112, hence the equality test.
    return it != index.end() && (*it)->wTag == wTag ? *it : nullptr;
  }
};

}  // namespace

const TagRow* FindTagRow(int nIfd, uint16_t wTag) {
  // Built on the first call, which C++ guarantees happens once even with several threads, and only
  // read afterwards.
  static const CTagIndex index;
  if (nIfd == kIfdGps) return wTag > 31 ? nullptr : CTagIndex::Find(index.gps, wTag);
  return CTagIndex::Find(index.shared, wTag);
}
