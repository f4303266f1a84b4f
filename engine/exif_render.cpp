// GetTagText: the generic value text, the table's rule, and the GPS trimming step.
#include <cstring>

#include "engine/exif.h"
#include "engine/tag_rules.h"
#include "platform/codepage.h"
#include "platform/str_trim.h"

namespace {

// GPS texts lose the C library's white space and the ideographic space at both ends.
void TrimGpsText(std::string& s) { s = std::string(Trim(s, Blanks::kCSpaceOrIdeographic)); }

}  // namespace

void SetGenericValue(RenderCtx& ctx) {
  const EXIFINFO& e = ctx.e;
  const bool bOffset = e.dwCount > 4 || e.wType == kTypeRational || e.wType == kTypeSRational;
  if (!bOffset && (e.wType == kTypeAscii || e.wType == kTypeUndefined || e.wType == kTypeUtf8)) {
    char b[4];
    std::memcpy(b, &e.dwValue, 4);
    size_t n = 0;
    while (n < e.dwCount && n < 4 && b[n] != 0) ++n;
    ctx.value = ctx.DecodeText(std::string_view(b, n));
  }
  if (e.wType == kTypeShort && e.dwCount == 1) ctx.value = FormatInt(ctx.ShortValue());
  if ((e.wType == kTypeLong || e.wType == kTypeSLong) && e.dwCount == 1)
    ctx.value = FormatInt(static_cast<int>(ctx.LongValue()));
}

uint16_t CMyExif::GetTagText(int nIfd, int k, std::string texts[2]) {
  const EXIFINFO& e = m_arrEntries[nIfd][k];
  CBlockReader rd(m_block.data(), GetBlockSize(), IsBigEndian());
  texts[0].clear();
  texts[1].clear();
  RenderCtx ctx{*this, rd, e, nIfd, rd.FieldU32(e.dwValue), texts[0], texts[1]};

  // The generic value text first,
  SetGenericValue(ctx);

  // then the tag's own rule,
  if (const TagRow* row = FindTagRow(nIfd, e.wTag)) {
    texts[0] = row->pszName;
    if (row->rule.fn) row->rule.fn(ctx, row->rule.args);
  } else {
    RuleUnlisted(ctx);
  }

  // and GPS texts lose their blanks at both ends.
  if (nIfd == kIfdGps) TrimGpsText(texts[1]);
  return e.wTag;
}

std::string CMyExif::GetTagValueText(int nIfd, uint16_t wTag) {
  for (int k = 0; k < GetEntryCount(nIfd); ++k) {
    if (m_arrEntries[nIfd][k].wTag == wTag) {
      std::string texts[2];
      GetTagText(nIfd, k, texts);
      return texts[1];
    }
  }
  return std::string();
}
