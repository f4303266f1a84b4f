#include "containers/heif_rewrite.h"

#include <algorithm>
#include <cstring>

#include "containers/heif_layout.h"
#include "containers/iso_box.h"

namespace {

// The most bytes an Exif item may have for the program to rewrite it (its reader
// takes no more), and the most extents it may be split into.
constexpr uint64_t kMaxOldPayload = 64ull << 20;
constexpr size_t kMaxExifExtents = 256;
// A box of item infos larger than this is not copied through memory.
constexpr uint64_t kMaxIinf = 16ull << 20;

// The payload header the program writes: the TIFF header 6 bytes on, past "Exif\0\0".
constexpr uint8_t kPayloadHead[10] = {0, 0, 0, 6, 'E', 'x', 'i', 'f', 0, 0};

void PutBE(std::vector<uint8_t>& out, uint64_t v, unsigned nBytes) {
  for (unsigned i = nBytes; i-- > 0;) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

bool FitsBytes(uint64_t v, unsigned nBytes) { return nBytes >= 8 || v < (uint64_t(1) << (8 * nBytes)); }

// A box header of the same form as the old one (a 64-bit size stays 64-bit).
void PutBoxHeader(std::vector<uint8_t>& out, uint32_t nType, uint64_t nSize, bool bLarge) {
  if (bLarge) {
    PutBE(out, 1, 4);
    PutBE(out, nType, 4);
    PutBE(out, nSize, 8);
  } else {
    PutBE(out, nSize, 4);
    PutBE(out, nType, 4);
  }
}

// Overwrites of old bytes that keep their length: the new payload in its old place,
// zeros over a payload that moved or went, a size field.
struct CPatch {
  uint64_t nPos;
  std::vector<uint8_t> bytes;
};

// Appends [nFrom, nTo) of the old file with the patches that fall in it.
void CopyPatched(CRewritePlan& plan, uint64_t nFrom, uint64_t nTo, const std::vector<CPatch>& patches) {
  uint64_t at = nFrom;
  for (const CPatch& p : patches) {
    if (p.nPos < at || p.nPos + p.bytes.size() > nTo) continue;
    plan.Copy(at, p.nPos - at);
    plan.Add(p.bytes);
    at = p.nPos + p.bytes.size();
  }
  plan.Copy(at, nTo - at);
}

struct CExtentOut {
  uint64_t nIndex = 0, nOffset = 0, nLength = 0;
};

struct CItemOut {
  uint32_t nId = 0;
  uint8_t nMethod = 0;
  uint16_t nDataRef = 0;
  uint64_t nBase = 0;
  std::vector<CExtentOut> extents;
  bool bShift = false;     // stored in the file after meta: moves with meta's growth
  bool bNewExif = false;   // the Exif payload in the new mdat at the end
};

// The iloc box as it will be written.
struct CIlocOut {
  uint8_t nVersion = 0;
  uint32_t nFlags = 0;
  unsigned nOffsetSize = 0, nLengthSize = 0, nBaseSize = 0, nIndexSize = 0;
  std::vector<CItemOut> items;

  uint64_t Size() const {
    uint64_t n = 12 + 2 + (nVersion < 2 ? 2 : 4);
    for (const CItemOut& item : items) {
      n += (nVersion < 2 ? 2 : 4) + (nVersion >= 1 ? 2 : 0) + 2 + nBaseSize + 2;
      n += item.extents.size() * ((nVersion >= 1 ? nIndexSize : 0) + nOffsetSize + nLengthSize);
    }
    return n;
  }
  // The items with their final values for a meta growth of nDelta and the new mdat's
  // payload at nNewPayload.
  std::vector<CItemOut> Final(int64_t nDelta, uint64_t nNewPayload) const {
    std::vector<CItemOut> out = items;
    for (CItemOut& item : out) {
      if (item.bNewExif) {
        item.nBase = 0;
        item.extents[0].nOffset = nNewPayload;
      } else if (item.bShift) {
        // Unsigned arithmetic: a shrinking meta box moves them back by -nDelta.
        if (nBaseSize > 0) item.nBase += static_cast<uint64_t>(nDelta);
        else
          for (CExtentOut& e : item.extents) e.nOffset += static_cast<uint64_t>(nDelta);
      }
    }
    return out;
  }
  // Grows the version and field sizes until the values fit; false when they did.
  bool Grow(const std::vector<CItemOut>& final) {
    bool bGrown = false;
    auto grow = [&](unsigned& n) {
      n = n == 0 ? 4 : 8;
      bGrown = true;
    };
    if (nVersion < 2 && (items.size() > 0xFFFF)) nVersion = 2, bGrown = true;
    for (const CItemOut& item : final) {
      if (nVersion < 2 && item.nId > 0xFFFF) nVersion = 2, bGrown = true;
      if (nVersion == 0 && item.nMethod != 0) nVersion = 1, bGrown = true;
      if (!FitsBytes(item.nBase, nBaseSize)) grow(nBaseSize);
      for (const CExtentOut& e : item.extents) {
        if (!FitsBytes(e.nOffset, nOffsetSize)) grow(nOffsetSize);
        if (!FitsBytes(e.nLength, nLengthSize)) grow(nLengthSize);
      }
    }
    return bGrown;
  }
  std::vector<uint8_t> Write(const std::vector<CItemOut>& final) const {
    std::vector<uint8_t> out;
    PutBoxHeader(out, FourCc("iloc"), Size(), false);
    PutBE(out, (uint32_t(nVersion) << 24) | nFlags, 4);
    out.push_back(static_cast<uint8_t>((nOffsetSize << 4) | nLengthSize));
    out.push_back(static_cast<uint8_t>((nBaseSize << 4) | (nVersion >= 1 ? nIndexSize : 0)));
    PutBE(out, final.size(), nVersion < 2 ? 2 : 4);
    for (const CItemOut& item : final) {
      PutBE(out, item.nId, nVersion < 2 ? 2 : 4);
      if (nVersion >= 1) PutBE(out, item.nMethod & 15, 2);
      PutBE(out, item.nDataRef, 2);
      PutBE(out, item.nBase, nBaseSize);
      PutBE(out, item.extents.size(), 2);
      for (const CExtentOut& e : item.extents) {
        if (nVersion >= 1) PutBE(out, e.nIndex, nIndexSize);
        PutBE(out, e.nOffset, nOffsetSize);
        PutBE(out, e.nLength, nLengthSize);
      }
    }
    return out;
  }
};

std::vector<uint8_t> MakePayload(const std::vector<uint8_t>& block) {
  std::vector<uint8_t> p(kPayloadHead, kPayloadHead + sizeof(kPayloadHead));
  p.insert(p.end(), block.begin(), block.end());
  return p;
}

// Where an item's extent lies in the file: [nPos, nPos + nLength).
struct CRegion {
  uint64_t nPos = 0, nLength = 0;
};

class CHeifRewriter {
 public:
  CHeifRewriter(CByteSource& src, const CHeifLayout& layout) : m_src(src), m_l(layout) {}

  RewriteRefusal Plan(const std::vector<uint8_t>* pBlock, CRewritePlan& plan);

 private:
  // The extents of an item in the file, false when one lies outside its data.
  bool Regions(const CIlocItem& item, std::vector<CRegion>& out) const;
  bool OverlapsOtherItem(const CRegion& r) const;
  bool OverlapsMetaBoxes(const CRegion& r) const;
  void ZeroOldPayload(const CIlocItem& item);
  RewriteRefusal BuildIinf(bool bAdd, bool bRemove);
  RewriteRefusal BuildIref(bool bAdd, bool bRemove);
  RewriteRefusal BuildIloc(const CIlocItem* pExif, bool bRemove, int64_t nFixedDelta);

  CByteSource& m_src;
  const CHeifLayout& m_l;
  uint32_t m_nExifId = 0;
  uint64_t m_nPayloadSize = 0;
  std::vector<CPatch> m_patches;
  std::vector<CRegion> m_otherRegions;
  // New bytes for the meta children that change (empty: kept), and a new iref.
  std::vector<uint8_t> m_iinf, m_iref, m_iloc;
  bool m_bNewIref = false;
  int64_t m_nDelta = 0;
  bool m_bAppend = false;
};

bool CHeifRewriter::Regions(const CIlocItem& item, std::vector<CRegion>& out) const {
  out.clear();
  if (item.nDataRefIndex != 0) return false;
  uint64_t nBase = 0, nLimit = 0;
  if (item.nConstruction == 0) {
    nLimit = m_src.Size();
  } else if (item.nConstruction == 1 && m_l.idat.Found()) {
    nBase = m_l.idat.DataOffset();
    nLimit = m_l.idat.DataSize();
  } else {
    return false;
  }
  for (const CIlocExtent& e : item.extents) {
    const uint64_t off = item.nBaseOffset + e.nOffset;
    if (off < item.nBaseOffset || off > nLimit) return false;
    const uint64_t len = e.nLength == 0 ? nLimit - off : e.nLength;
    if (len > nLimit - off) return false;
    out.push_back({nBase + off, len});
  }
  return true;
}

bool CHeifRewriter::OverlapsOtherItem(const CRegion& r) const {
  for (const CRegion& o : m_otherRegions)
    if (o.nPos < r.nPos + r.nLength && r.nPos < o.nPos + o.nLength) return true;
  return false;
}

// Bytes shared with another item stay; so do those inside the boxes of meta that
// are not item data.
void CHeifRewriter::ZeroOldPayload(const CIlocItem& item) {
  std::vector<CRegion> regions, other;
  if (!Regions(item, regions)) return;
  for (const CIlocItem& o : m_l.ilocTable.items)
    if (o.nItemId != item.nItemId && Regions(o, other)) m_otherRegions.insert(m_otherRegions.end(), other.begin(), other.end());
  for (const CRegion& r : regions)
    if (r.nLength > 0 && !OverlapsOtherItem(r) && !OverlapsMetaBoxes(r))
      m_patches.push_back({r.nPos, std::vector<uint8_t>(static_cast<size_t>(r.nLength), 0)});
}

bool CHeifRewriter::OverlapsMetaBoxes(const CRegion& r) const {
  const CBoxSpan& meta = m_l.meta;
  if (r.nPos + r.nLength <= meta.nOffset || r.nPos >= meta.End()) return false;
  const CBoxSpan& idat = m_l.idat;
  return !(idat.Found() && r.nPos >= idat.DataOffset() && r.nPos + r.nLength <= idat.End());
}

RewriteRefusal CHeifRewriter::BuildIinf(bool bAdd, bool bRemove) {
  const CBoxSpan& box = m_l.iinf;
  if (box.nSize > kMaxIinf) return RewriteRefusal::kUnsupported;
  uint8_t v;
  uint32_t flags;
  if (!ReadFullBoxHeader(m_src, box, v, flags)) return RewriteRefusal::kMalformed;
  uint64_t nCount = m_l.items.size();
  std::vector<uint8_t> infe;
  if (bAdd) {
    // infe v2 (16-bit id) or v3: id | protection index 0 | "Exif" | empty name.
    const uint8_t nInfeVersion = m_nExifId > 0xFFFF ? 3 : 2;
    std::vector<uint8_t> body;
    PutBE(body, uint32_t(nInfeVersion) << 24, 4);
    PutBE(body, m_nExifId, nInfeVersion == 2 ? 2 : 4);
    PutBE(body, 0, 2);
    PutBE(body, FourCc("Exif"), 4);
    body.push_back(0);
    PutBoxHeader(infe, FourCc("infe"), 8 + body.size(), false);
    infe.insert(infe.end(), body.begin(), body.end());
    ++nCount;
  }
  if (bRemove) --nCount;
  if (v == 0 && nCount > 0xFFFF) return RewriteRefusal::kTooLarge;
  const unsigned nCountSize = v == 0 ? 2 : 4;
  // The entries after the count, as they were, less the Exif item's.
  const uint64_t nEntries = box.DataOffset() + 4 + nCountSize;
  uint64_t nSize = box.nHeader + 4 + nCountSize + (box.End() - nEntries) + infe.size();
  const CHeifItem* pOld = bRemove ? m_l.FindItem(m_nExifId) : nullptr;
  if (pOld) nSize -= pOld->infe.nSize;
  std::vector<uint8_t> head;
  PutBoxHeader(head, FourCc("iinf"), nSize, box.nHeader == 16);
  PutBE(head, (uint32_t(v) << 24) | flags, 4);
  PutBE(head, nCount, nCountSize);
  std::vector<uint8_t> rest;
  if (!m_src.ReadExact(nEntries, static_cast<size_t>(box.End() - nEntries), rest)) return RewriteRefusal::kMalformed;
  if (pOld) {
    const size_t nAt = static_cast<size_t>(pOld->infe.nOffset - nEntries);
    rest.erase(rest.begin() + static_cast<ptrdiff_t>(nAt), rest.begin() + static_cast<ptrdiff_t>(nAt + pOld->infe.nSize));
  }
  m_iinf = head;
  m_iinf.insert(m_iinf.end(), rest.begin(), rest.end());
  m_iinf.insert(m_iinf.end(), infe.begin(), infe.end());
  return RewriteRefusal::kNone;
}

RewriteRefusal CHeifRewriter::BuildIref(bool bAdd, bool bRemove) {
  std::vector<CHeifReference> refs = m_l.references;
  uint8_t v = m_l.iref.Found() ? m_l.nIrefVersion : 0;
  if (bRemove) {
    std::vector<CHeifReference> kept;
    for (CHeifReference& r : refs) {
      if (r.nFrom == m_nExifId) continue;
      r.to.erase(std::remove(r.to.begin(), r.to.end(), m_nExifId), r.to.end());
      if (!r.to.empty()) kept.push_back(std::move(r));
    }
    refs = std::move(kept);
  }
  if (bAdd) refs.push_back({FourCc("cdsc"), m_nExifId, {m_l.nPrimaryId}});
  if (v == 0 && (m_nExifId > 0xFFFF || m_l.nPrimaryId > 0xFFFF)) {
    if (m_l.iref.Found()) return RewriteRefusal::kTooLarge;
    v = 1;
  }
  std::vector<uint8_t> body;
  PutBE(body, uint32_t(v) << 24, 4);
  for (const CHeifReference& r : refs) {
    if (r.to.size() > 0xFFFF) return RewriteRefusal::kTooLarge;
    std::vector<uint8_t> one;
    PutBE(one, r.nFrom, v == 0 ? 2 : 4);
    PutBE(one, r.to.size(), 2);
    for (uint32_t t : r.to) PutBE(one, t, v == 0 ? 2 : 4);
    PutBoxHeader(body, r.nType, 8 + one.size(), false);
    body.insert(body.end(), one.begin(), one.end());
  }
  m_iref.clear();
  if (!refs.empty() || m_l.iref.Found()) {
    PutBoxHeader(m_iref, FourCc("iref"), 8 + body.size(), false);
    m_iref.insert(m_iref.end(), body.begin(), body.end());
  }
  m_bNewIref = !m_l.iref.Found();
  return RewriteRefusal::kNone;
}

RewriteRefusal CHeifRewriter::BuildIloc(const CIlocItem* pExif, bool bRemove, int64_t nFixedDelta) {
  const CIloc& t = m_l.ilocTable;
  CIlocOut out;
  out.nVersion = t.nVersion;
  out.nFlags = t.nFlags;
  out.nOffsetSize = t.nOffsetSize;
  out.nLengthSize = t.nLengthSize;
  out.nBaseSize = t.nBaseOffsetSize;
  out.nIndexSize = t.nIndexSize;
  const uint64_t nMetaEnd = m_l.meta.End();
  bool bInsideMeta = false;
  for (const CIlocItem& item : t.items) {
    if (pExif && item.nItemId == pExif->nItemId) {
      // The Exif item goes, or moves into the new mdat.
      if (!bRemove) out.items.push_back(CItemOut{item.nItemId, 0, 0, 0, {{0, 0, m_nPayloadSize}}, false, true});
      continue;
    }
    CItemOut o;
    o.nId = item.nItemId;
    o.nMethod = item.nConstruction;
    o.nDataRef = item.nDataRefIndex;
    o.nBase = item.nBaseOffset;
    for (const CIlocExtent& e : item.extents) o.extents.push_back({e.nIndex, e.nOffset, e.nLength});
    if (item.nConstruction == 0 && item.nDataRefIndex == 0) {
      std::vector<CRegion> regions;
      if (!Regions(item, regions)) return RewriteRefusal::kMalformed;
      for (size_t k = 0; k < regions.size(); ++k) {
        if (regions[k].nPos >= nMetaEnd) o.bShift = true;
        else if (regions[k].nPos + regions[k].nLength > m_l.meta.nOffset) bInsideMeta = true;
        // An extent that ran to the end of the file would take the new mdat in.
        if (m_bAppend && o.extents[k].nLength == 0) o.extents[k].nLength = regions[k].nLength;
      }
      // Items stored partly before and partly after meta cannot move as one.
      for (const CRegion& r : regions)
        if (o.bShift && r.nPos < nMetaEnd) return RewriteRefusal::kUnsupported;
    }
    out.items.push_back(std::move(o));
  }
  if (!pExif && !bRemove) out.items.push_back(CItemOut{m_nExifId, 0, 0, 0, {{0, 0, m_nPayloadSize}}, false, true});

  const uint64_t nOldIloc = m_l.iloc.nSize;
  for (int nTry = 0; nTry < 16; ++nTry) {
    m_nDelta = nFixedDelta + static_cast<int64_t>(out.Size()) - static_cast<int64_t>(nOldIloc);
    // The new mdat's payload: after the old file, moved by meta's growth, and its header.
    const uint64_t nNewPayload = static_cast<uint64_t>(static_cast<int64_t>(m_src.Size()) + m_nDelta) + 8;
    const std::vector<CItemOut> final = out.Final(m_nDelta, nNewPayload);
    if (out.Grow(final)) continue;
    if (m_nDelta != 0 && bInsideMeta) return RewriteRefusal::kUnsupported;
    m_iloc = out.Write(final);
    return RewriteRefusal::kNone;
  }
  return RewriteRefusal::kTooLarge;
}

RewriteRefusal CHeifRewriter::Plan(const std::vector<uint8_t>* pBlock, CRewritePlan& plan) {
  if (!m_l.iloc.Found() || !m_l.iinf.Found() || m_l.meta.nHeader != 8) return RewriteRefusal::kMalformed;
  const std::vector<uint8_t> payload = pBlock ? MakePayload(*pBlock) : std::vector<uint8_t>();
  m_nPayloadSize = payload.size();
  m_nExifId = m_l.nExifId;
  // With a second Exif item a reader might still find the old data: left to a person.
  size_t nExifItems = 0;
  for (const CHeifItem& item : m_l.items) nExifItems += item.nType == FourCc("Exif");
  if (nExifItems > 1) return RewriteRefusal::kUnsupported;
  const CIlocItem* pExif = m_nExifId ? m_l.ilocTable.Find(m_nExifId) : nullptr;
  if (m_nExifId && !pExif) return RewriteRefusal::kMalformed;
  if (!m_nExifId && !pBlock) {
    plan.Copy(0, m_src.Size());  // nothing to take out
    return RewriteRefusal::kNone;
  }

  std::vector<CRegion> old;
  if (pExif && !Regions(*pExif, old)) return RewriteRefusal::kMalformed;
  uint64_t nOldBytes = 0;
  for (const CRegion& r : old) nOldBytes += r.nLength;
  if (old.size() > kMaxExifExtents || nOldBytes > kMaxOldPayload) return RewriteRefusal::kUnsupported;
  const bool bRemove = pExif && !pBlock;
  const bool bAdd = !pExif;
  // In place: one extent, as long as the payload or longer.
  if (pExif && pBlock && old.size() == 1 && old[0].nLength >= payload.size() && !OverlapsMetaBoxes(old[0])) {
    std::vector<uint8_t> bytes = payload;
    bytes.resize(static_cast<size_t>(old[0].nLength), 0);
    m_patches.push_back({old[0].nPos, std::move(bytes)});
    const CIloc& t = m_l.ilocTable;
    if (t.nLengthSize > 0) {
      std::vector<uint8_t> len;
      PutBE(len, payload.size(), t.nLengthSize);
      const CIlocExtent& e = pExif->extents[0];
      m_patches.push_back({e.nFieldPos + (t.nVersion >= 1 ? t.nIndexSize : 0) + t.nOffsetSize, len});
    }
    std::sort(m_patches.begin(), m_patches.end(), [](const CPatch& a, const CPatch& b) { return a.nPos < b.nPos; });
    CopyPatched(plan, 0, m_src.Size(), m_patches);
    return RewriteRefusal::kNone;
  }

  if (bAdd) {
    if (m_l.nPrimaryId == 0) return RewriteRefusal::kUnsupported;
    uint32_t nMax = m_l.nPrimaryId;
    for (const CHeifItem& item : m_l.items) nMax = std::max(nMax, item.nId);
    for (const CIlocItem& item : m_l.ilocTable.items) nMax = std::max(nMax, item.nItemId);
    if (nMax == 0xFFFFFFFFu) return RewriteRefusal::kTooLarge;
    m_nExifId = nMax + 1;
  }
  m_bAppend = pBlock != nullptr;
  if (pExif) ZeroOldPayload(*pExif);
  if (bAdd || bRemove) {
    RewriteRefusal r = BuildIinf(bAdd, bRemove);
    if (r == RewriteRefusal::kNone) r = BuildIref(bAdd, bRemove);
    if (r != RewriteRefusal::kNone) return r;
  }
  int64_t nFixedDelta = 0;
  if (!m_iinf.empty()) nFixedDelta += static_cast<int64_t>(m_iinf.size()) - static_cast<int64_t>(m_l.iinf.nSize);
  if (bAdd || bRemove) {
    nFixedDelta += static_cast<int64_t>(m_iref.size());
    if (m_l.iref.Found()) nFixedDelta -= static_cast<int64_t>(m_l.iref.nSize);
  }
  const RewriteRefusal r = BuildIloc(pExif, bRemove, nFixedDelta);
  if (r != RewriteRefusal::kNone) return r;
  // Offsets into a movie's samples are not ours to move.
  if (m_nDelta != 0)
    for (const CBoxSpan& b : m_l.topBoxes)
      if (b.nType == FourCc("moov") && b.nOffset > m_l.meta.nOffset) return RewriteRefusal::kUnsupported;

  // A last box that ran to the end of the file gets its size, so the new mdat is not
  // taken into it.
  const CBoxSpan& last = m_l.topBoxes.back();
  if (m_bAppend && last.bToEnd && last.nOffset != m_l.meta.nOffset) {
    if (last.nSize > 0xFFFFFFFFu) return RewriteRefusal::kTooLarge;
    std::vector<uint8_t> size;
    PutBE(size, last.nSize, 4);
    m_patches.push_back({last.nOffset, size});
  }
  std::sort(m_patches.begin(), m_patches.end(), [](const CPatch& a, const CPatch& b) { return a.nPos < b.nPos; });

  // The new meta box: its header, then its children, the changed ones new.
  const CBoxSpan& meta = m_l.meta;
  const uint64_t nNewMeta = static_cast<uint64_t>(static_cast<int64_t>(meta.nSize) + m_nDelta);
  if (nNewMeta > 0xFFFFFFFFu) return RewriteRefusal::kTooLarge;
  CopyPatched(plan, 0, meta.nOffset, m_patches);
  std::vector<uint8_t> head;
  PutBoxHeader(head, FourCc("meta"), nNewMeta, false);
  plan.Add(head);
  plan.Copy(meta.nOffset + 8, 4);  // version and flags
  for (const CBoxSpan& child : m_l.metaBoxes) {
    if (child.nOffset == m_l.iloc.nOffset) {
      plan.Add(m_iloc);
    } else if (child.nOffset == m_l.iinf.nOffset && !m_iinf.empty()) {
      plan.Add(m_iinf);
    } else if (m_l.iref.Found() && child.nOffset == m_l.iref.nOffset && (bAdd || bRemove)) {
      plan.Add(m_iref);
    } else {
      CopyPatched(plan, child.nOffset, child.End(), m_patches);
    }
    if (m_bNewIref && child.nOffset == m_l.iinf.nOffset) plan.Add(m_iref);
  }
  CopyPatched(plan, meta.End(), m_src.Size(), m_patches);
  if (m_bAppend) {
    std::vector<uint8_t> mdat;
    PutBoxHeader(mdat, FourCc("mdat"), 8 + payload.size(), false);
    plan.Add(mdat);
    plan.Add(payload);
  }
  return RewriteRefusal::kNone;
}

}  // namespace

RewriteRefusal PlanHeifRewrite(CByteSource& src, const std::vector<uint8_t>* pBlock, CRewritePlan& plan) {
  CHeifLayout layout;
  const HeifParse parsed = ParseHeifLayout(src, layout);
  if (parsed != HeifParse::kOk || layout.bTopLevelBroken || layout.topBoxes.empty()) return RewriteRefusal::kMalformed;
  if (pBlock && pBlock->size() > 0xFFFFFFFFu - 64) return RewriteRefusal::kTooLarge;
  CHeifRewriter rewriter(src, layout);
  return rewriter.Plan(pBlock, plan);
}
