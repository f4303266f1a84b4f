/*
 * Turns the metadata boxes of a HEIF file into a CHeifLayout, then uses that layout to fetch an
 * item's bytes and its Exif block. ParseHeifLayout has to run first: it checks ftyp, lists the
 * top-level boxes and hands meta to parsers that each fill a share of the layout, the later ones
 * relying on the primary id, items and properties stored by the earlier ones. Fields are read
 * through a cursor whose failure sticks, so a parser can take several and test once. ReadHeifExif
 * looks up the Exif item chosen during parsing and gets its payload through ReadHeifItem.
 */
#include "containers/heif_layout.h"

#include <algorithm>
#include <cstring>

#include "engine/byte_reader.h"
#include "engine/exif_format.h"

namespace {

constexpr uint32_t kHeifBrands[] = {
    FourCc("mif1"), FourCc("mif2"), FourCc("msf1"), FourCc("miaf"), FourCc("heic"), FourCc("heix"),
    FourCc("heim"), FourCc("heis"), FourCc("hevc"), FourCc("hevx"), FourCc("hevm"), FourCc("hevs"),
    FourCc("avif"), FourCc("avis"), FourCc("avio"), FourCc("MiHE"), FourCc("MiHB"), FourCc("MiPr"),
};

bool IsHeifBrand(uint32_t b) {
  return std::find(std::begin(kHeifBrands), std::end(kHeifBrands), b) != std::end(kHeifBrands);
}

bool IsAvifBrand(uint32_t b) { return b == FourCc("avif") || b == FourCc("avis") || b == FourCc("avio"); }

// Sequential big-endian fields inside [pos, end): each read fails once a field would
// run past end, and stays failed.
class CFieldCursor {
 public:
  CFieldCursor(CByteSource& src, uint64_t pos, uint64_t end) : m_src(src), m_pos(pos), m_end(end) {}
  uint64_t Pos() const { return m_pos; }
  bool Ok() const { return m_bOk; }
  uint64_t Take(unsigned nBytes) {
    uint64_t v = 0;
    // The min keeps the subtraction from wrapping if the position is already past the end. A
    // failed read yields 0 and leaves the position where it was, so callers must test Ok before
    // they trust a value.
    if (!m_bOk || nBytes > m_end - std::min(m_pos, m_end) || !m_src.BEn(m_pos, nBytes, v)) {
      m_bOk = false;
      return 0;
    }
    m_pos += nBytes;
    return v;
  }
  uint32_t U8() { return static_cast<uint32_t>(Take(1)); }
  uint32_t U16() { return static_cast<uint32_t>(Take(2)); }
  uint32_t U32() { return static_cast<uint32_t>(Take(4)); }
  // A 0-terminated string: skipped (false when it does not end inside the box).
  void SkipString() {
    uint8_t c = 1;
    while (m_bOk && c != 0) c = static_cast<uint8_t>(Take(1));
  }

 private:
  CByteSource& m_src;
  uint64_t m_pos, m_end;
  bool m_bOk = true;
};

// Accepts the file when the major brand or one of the compatible brands is a HEIF brand. The data
// must hold at least the major brand and minor version, 8 bytes; at most 256 compatible brands are
// kept.
bool ParseFtyp(CByteSource& src, const CBoxSpan& box, CHeifLayout& layout) {
  if (box.DataSize() < 8) return false;
  uint32_t major;
  if (!src.BE32(box.DataOffset(), major)) return false;
  layout.nMajorBrand = major;
  bool bHeif = IsHeifBrand(major);
  bool bAvif = IsAvifBrand(major);
  for (uint64_t p = box.DataOffset() + 8; p + 4 <= box.End() && layout.compatibleBrands.size() < 256; p += 4) {
    uint32_t b;
    if (!src.BE32(p, b)) return false;
    layout.compatibleBrands.push_back(b);
    bHeif = bHeif || IsHeifBrand(b);
  }
  // The major brand decides between the codecs; a HEVC file may list avif among others.
  if (!IsHeifBrand(major) || major == FourCc("mif1") || major == FourCc("msf1") || major == FourCc("miaf"))
    for (uint32_t b : layout.compatibleBrands) bAvif = bAvif || IsAvifBrand(b);
  // A major brand of mif1 with avif in the list gives true, while heic with avif in the list stays
  // false, because the list is not consulted for heic.
  layout.bAvif = bAvif;
  return bHeif;
}

bool ParsePitm(CByteSource& src, const CBoxSpan& box, CHeifLayout& layout) {
  uint8_t v;
  uint32_t flags;
  if (!ReadFullBoxHeader(src, box, v, flags)) return false;
  // The 4 bytes skipped are the version and flags that ReadFullBoxHeader has already read.
  CFieldCursor c(src, box.DataOffset() + 4, box.End());
  layout.nPrimaryId = v == 0 ? c.U16() : c.U32();
  return c.Ok();
}

bool ParseInfe(CByteSource& src, const CBoxSpan& box, CHeifLayout& layout) {
  uint8_t v;
  uint32_t flags;
  if (box.nType != FourCc("infe") || !ReadFullBoxHeader(src, box, v, flags)) return false;
  CHeifItem item;
  item.infe = box;
  CFieldCursor c(src, box.DataOffset() + 4, box.End());
  if (v < 2) {
    // No item type before version 2: nothing the program looks for.
    item.nId = c.U16();
  } else {
    item.nId = v == 2 ? c.U16() : c.U32();
    c.U16();  // protection index
    item.nType = c.U32();
  }
  if (!c.Ok()) return false;
  layout.items.push_back(item);
  return true;
}

bool ParseIinf(CByteSource& src, const CBoxSpan& box, CHeifLayout& layout) {
  uint8_t v;
  uint32_t flags;
  if (!ReadFullBoxHeader(src, box, v, flags)) return false;
  CFieldCursor c(src, box.DataOffset() + 4, box.End());
  const uint32_t nCount = v == 0 ? c.U16() : c.U32();
  if (!c.Ok()) return false;
  // Each infe takes at least 12 bytes, so the count is checked against the box first.
  if (nCount > (box.End() - c.Pos()) / 12) return false;
  // The count check above bounds this allocation: with 120 bytes left in the box, a count of 11 is
  // refused.
  layout.items.reserve(nCount);
  uint64_t off = c.Pos();
  for (uint32_t i = 0; i < nCount; ++i) {
    CBoxSpan child;
    if (!ReadBoxHeader(src, off, box.End(), child) || !ParseInfe(src, child, layout)) return false;
    // The next entry is found from the size of this one, so the name and other fields that
    // ParseInfe leaves unread do not matter.
    off = child.End();
  }
  return true;
}

bool IsFieldSize(unsigned n) { return n == 0 || n == 4 || n == 8; }

// Reads the item location table and records, beside each value, the file position of its field.
// The field widths come from the table itself, so they must be known before the first entry is
// read.
bool ParseIloc(CByteSource& src, const CBoxSpan& box, CIloc& iloc) {
  iloc.box = box;
  if (!ReadFullBoxHeader(src, box, iloc.nVersion, iloc.nFlags) || iloc.nVersion > 2) return false;
  CFieldCursor c(src, box.DataOffset() + 4, box.End());
  const uint32_t a = c.U8(), b = c.U8();
  // Each byte packs two widths: 0x44 gives 4-byte offsets and 4-byte lengths, and a following 0x40
  // gives a 4-byte base offset and no index.
  iloc.nOffsetSize = static_cast<uint8_t>(a >> 4);
  iloc.nLengthSize = static_cast<uint8_t>(a & 15);
  iloc.nBaseOffsetSize = static_cast<uint8_t>(b >> 4);
  iloc.nIndexSize = iloc.nVersion >= 1 ? static_cast<uint8_t>(b & 15) : 0;
  // Take can read other widths too, but the format allows just these, so anything else means a
  // damaged table.
  if (!IsFieldSize(iloc.nOffsetSize) || !IsFieldSize(iloc.nLengthSize) || !IsFieldSize(iloc.nBaseOffsetSize) ||
      !IsFieldSize(iloc.nIndexSize))
    return false;
  const uint32_t nCount = iloc.nVersion < 2 ? c.U16() : c.U32();
  if (!c.Ok()) return false;
  // The smallest entry: item id, data reference index and extent count (6 bytes).
  if (nCount > (box.End() - c.Pos()) / 6) return false;
  iloc.items.reserve(nCount);
  for (uint32_t i = 0; i < nCount; ++i) {
    CIlocItem item;
    item.nEntryPos = c.Pos();
    item.nItemId = iloc.nVersion < 2 ? c.U16() : c.U32();
    if (iloc.nVersion >= 1) item.nConstruction = static_cast<uint8_t>(c.U16() & 15);
    item.nDataRefIndex = static_cast<uint16_t>(c.U16());
    item.nBaseOffsetPos = c.Pos();
    // A width of 0 reads no bytes and gives 0, so an absent base offset adds nothing to the
    // extents.
    item.nBaseOffset = c.Take(iloc.nBaseOffsetSize);
    const uint32_t nExtents = c.U16();
    if (!c.Ok()) return false;
    // Bytes taken by one extent: offsets and lengths of 4 each make 8, so 80 remaining bytes allow
    // at most 10 extents. The test for 0 guards the division when all the widths are 0.
    const unsigned nPer = (iloc.nVersion >= 1 ? iloc.nIndexSize : 0) + iloc.nOffsetSize + iloc.nLengthSize;
    if (nPer != 0 && nExtents > (box.End() - c.Pos()) / nPer) return false;
    item.extents.reserve(nExtents);
    for (uint32_t k = 0; k < nExtents; ++k) {
      CIlocExtent e;
      e.nFieldPos = c.Pos();
      if (iloc.nVersion >= 1) e.nIndex = c.Take(iloc.nIndexSize);
      e.nOffset = c.Take(iloc.nOffsetSize);
      e.nLength = c.Take(iloc.nLengthSize);
      item.extents.push_back(e);
    }
    if (!c.Ok()) return false;
    iloc.items.push_back(std::move(item));
  }
  return true;
}

// Stores every reference and picks out the thumbnail and Exif item that point at the primary
// picture. It needs nPrimaryId and the item list, so pitm and iinf must have been parsed already.
// nExifFor has to come in as 0.
bool ParseIref(CByteSource& src, const CBoxSpan& box, CHeifLayout& layout, uint32_t& nExifFor) {
  uint8_t v;
  uint32_t flags;
  if (!ReadFullBoxHeader(src, box, v, flags)) return false;
  std::vector<CBoxSpan> refs;
  if (!ReadChildBoxes(src, box.DataOffset() + 4, box.End(), refs)) return false;
  layout.nIrefVersion = v;
  for (const CBoxSpan& r : refs) {
    CFieldCursor c(src, r.DataOffset(), r.End());
    const uint32_t nFrom = v == 0 ? c.U16() : c.U32();
    const uint32_t nTo = c.U16();
    if (!c.Ok()) return false;
    // The entry goes in before its targets are read, and back() below fills it.
    layout.references.push_back({r.nType, nFrom, {}});
    for (uint32_t k = 0; k < nTo; ++k) {
      const uint32_t nTarget = v == 0 ? c.U16() : c.U32();
      if (!c.Ok()) return false;
      layout.references.back().to.push_back(nTarget);
      if (nTarget != layout.nPrimaryId) continue;
      // The test for 0 keeps the first thumbnail when several point at the primary picture.
      if (r.nType == FourCc("thmb") && layout.nThumbId == 0) layout.nThumbId = nFrom;
      if (r.nType == FourCc("cdsc") && nExifFor == 0) {
        // A cdsc reference can also come from other metadata, such as XMP, so the item's type is
        // checked before it is taken as Exif.
        const CHeifItem* item = layout.FindItem(nFrom);
        if (item && item->nType == FourCc("Exif")) nExifFor = nFrom;
      }
    }
  }
  return true;
}

// The primary item's rotation, mirror and size from its property associations.
bool ParseIpma(CByteSource& src, CHeifLayout& layout) {
  // Property indices are resolved against layout.properties, which must be filled before this
  // runs.
  const CBoxSpan& box = layout.ipma;
  uint8_t v;
  uint32_t flags;
  if (!ReadFullBoxHeader(src, box, v, flags)) return false;
  CFieldCursor c(src, box.DataOffset() + 4, box.End());
  const uint32_t nCount = c.U32();
  // The smallest entry is a 2-byte item id and a 1-byte association count, 3 bytes in all.
  if (!c.Ok() || nCount > (box.End() - c.Pos()) / 3) return false;
  bool bSeenRotation = false;
  for (uint32_t i = 0; i < nCount; ++i) {
    const uint32_t nId = v < 1 ? c.U16() : c.U32();
    const uint32_t nAssoc = c.U8();
    for (uint32_t k = 0; k < nAssoc; ++k) {
      // The mask drops the essential bit at the top: a byte of 0x83 names property 3.
      const uint32_t nIndex = (flags & 1) ? (c.U16() & 0x7FFF) : (c.U8() & 0x7F);
      if (!c.Ok()) return false;
      // Entries of other items are still read field by field, since that is what moves the cursor
      // to the next entry. Index 0 stands for no property, and an index past the list is ignored
      // rather than failing the file.
      if (nId != layout.nPrimaryId || nIndex == 0 || nIndex > layout.properties.size()) continue;
      const CBoxSpan& p = layout.properties[nIndex - 1];
      uint8_t b = 0;
      if (p.nType == FourCc("irot") && p.DataSize() >= 1 && src.Get(p.DataOffset(), 1, &b)) {
        // The low two bits count quarter turns, so 3 becomes 270 degrees.
        layout.nRotation = (b & 3) * 90;
        bSeenRotation = true;
      } else if (p.nType == FourCc("imir") && p.DataSize() >= 1 && src.Get(p.DataOffset(), 1, &b)) {
        layout.nMirrorAxis = b & 1;
        // Rotation and mirroring do not commute in general, so their order is kept: true when no
        // irot has been seen before this imir.
        layout.bMirrorFirst = !bSeenRotation;
      } else if (p.nType == FourCc("ispe") && p.DataSize() >= 12) {
        uint32_t w, h;
        // The first 4 bytes of ispe are version and flags, so width starts at 4 and height at 8.
        // They are stored together or not at all.
        if (src.BE32(p.DataOffset() + 4, w) && src.BE32(p.DataOffset() + 8, h)) {
          layout.nWidth = w;
          layout.nHeight = h;
        }
      }
    }
    if (!c.Ok()) return false;
  }
  return true;
}

bool ParseIprp(CByteSource& src, CHeifLayout& layout) {
  std::vector<CBoxSpan> children;
  if (!ReadChildBoxes(src, layout.iprp.DataOffset(), layout.iprp.End(), children)) return false;
  if (const CBoxSpan* p = FindBox(children, FourCc("ipco"))) layout.ipco = *p;
  if (const CBoxSpan* p = FindBox(children, FourCc("ipma"))) layout.ipma = *p;
  // ipco is read before ipma because the associations refer to its children by position. The limit
  // 0x7FFF is the largest index a 15-bit field can name.
  if (layout.ipco.Found() &&
      !ReadChildBoxes(src, layout.ipco.DataOffset(), layout.ipco.End(), layout.properties, 0x7FFF))
    return false;
  return !layout.ipma.Found() || ParseIpma(src, layout);
}

// Finds the known children of meta first and parses them afterwards, so their order in the file
// does not matter. The order of the calls does: iref and iprp compare item ids with the primary id
// from pitm, and iref also looks items up in the list from iinf. A box that is absent is skipped,
// but one that is present and does not parse fails the whole layout.
bool ParseMeta(CByteSource& src, CHeifLayout& layout) {
  uint8_t v;
  uint32_t flags;
  if (!ReadFullBoxHeader(src, layout.meta, v, flags)) return false;
  if (!ReadChildBoxes(src, layout.meta.DataOffset() + 4, layout.meta.End(), layout.metaBoxes)) return false;
  // Pairs each box type with the layout field that receives its span.
  const struct {
    uint32_t nType;
    CBoxSpan* span;
  } known[] = {{FourCc("hdlr"), &layout.hdlr}, {FourCc("pitm"), &layout.pitm}, {FourCc("iinf"), &layout.iinf},
               {FourCc("iloc"), &layout.iloc}, {FourCc("iref"), &layout.iref}, {FourCc("iprp"), &layout.iprp},
               {FourCc("idat"), &layout.idat}};
  for (const auto& k : known)
    if (const CBoxSpan* p = FindBox(layout.metaBoxes, k.nType)) *k.span = *p;
  if (layout.pitm.Found() && !ParsePitm(src, layout.pitm, layout)) return false;
  if (layout.iinf.Found() && !ParseIinf(src, layout.iinf, layout)) return false;
  if (layout.iloc.Found() && !ParseIloc(src, layout.iloc, layout.ilocTable)) return false;
  // Stays 0 unless iref links an Exif item to the primary picture, which leads to the fallback
  // below.
  uint32_t nExifFor = 0;
  if (layout.iref.Found() && !ParseIref(src, layout.iref, layout, nExifFor)) return false;
  if (layout.iprp.Found() && !ParseIprp(src, layout)) return false;
  // The Exif item that describes the primary picture; else the first one.
  layout.nExifId = nExifFor;
  if (layout.nExifId == 0)
    for (const CHeifItem& item : layout.items)
      if (item.nType == FourCc("Exif")) {
        layout.nExifId = item.nId;
        break;
      }
  return true;
}

}  // namespace

const CIlocItem* CIloc::Find(uint32_t nItemId) const {
  for (const CIlocItem& item : items)
    if (item.nItemId == nItemId) return &item;
  return nullptr;
}

const CHeifItem* CHeifLayout::FindItem(uint32_t nId) const {
  for (const CHeifItem& item : items)
    if (item.nId == nId) return &item;
  return nullptr;
}

// Works on a prefix of the file, so a brand that lies beyond the n bytes given is not seen. With a
// box size of 24 and enough bytes, the compatible brands at 16 and 20 are checked after the major
// one at 8; the minor version at 12 is skipped.
bool IsHeifStart(const uint8_t* p, size_t n) {
  if (n < 16 || std::memcmp(p + 4, "ftyp", 4) != 0) return false;
  const uint64_t nBox = LoadBE32(p);
  if (nBox < 16) return false;
  if (IsHeifBrand(LoadBE32(p + 8))) return true;
  const size_t nEnd = static_cast<size_t>(std::min<uint64_t>(nBox, n));
  for (size_t off = 16; off + 4 <= nEnd; off += 4)
    if (IsHeifBrand(LoadBE32(p + off))) return true;
  return false;
}

HeifParse ParseHeifLayout(CByteSource& src, CHeifLayout& layout) {
  // Starting from an empty layout keeps results of an earlier parse from mixing in, as the parsers
  // append to lists and test ids for 0.
  layout = CHeifLayout{};
  CBoxSpan first;
  if (!ReadBoxHeader(src, 0, src.Size(), first) || first.nType != FourCc("ftyp") || !ParseFtyp(src, first, layout))
    return HeifParse::kNotHeif;
  layout.ftyp = first;
  // The top level: only the box headers are read, so mdat is stepped over.
  // A box past the file's end (a cut-off download) ends the walk; metadata before it
  // is still read.
  layout.bTopLevelBroken = !ReadChildBoxes(src, 0, src.Size(), layout.topBoxes, 4096);
  const CBoxSpan* meta = FindBox(layout.topBoxes, FourCc("meta"));
  // By now ftyp has named a HEIF brand, so a missing meta box counts as malformed rather than as
  // another kind of file.
  if (!meta) return HeifParse::kMalformed;
  layout.meta = *meta;
  return ParseMeta(src, layout) ? HeifParse::kOk : HeifParse::kMalformed;
}

// Joins the extents of one item into out. On failure out may hold part of the item, so it is to be
// used only when the result is true.
bool ReadHeifItem(CByteSource& src, const CHeifLayout& layout, uint32_t nItemId, uint64_t nMaxBytes,
                  std::vector<uint8_t>& out) {
  out.clear();
  const CIlocItem* item = layout.ilocTable.Find(nItemId);
  // A data reference index other than 0 points to data described elsewhere, which is not followed.
  if (!item || item->nDataRefIndex != 0 || item->extents.empty()) return false;
  uint64_t nBase = 0, nLimit = 0;
  if (item->nConstruction == 0) {
    nLimit = src.Size();
  } else if (item->nConstruction == 1 && layout.idat.Found()) {
    // For idat, nBase turns an offset within the box's data into a file offset, and the limit is
    // the size of that data rather than of the file.
    nBase = layout.idat.DataOffset();
    nLimit = layout.idat.DataSize();
  } else {
    return false;
  }
  for (const CIlocExtent& e : item->extents) {
    // Offsets are relative to the data the construction method names: [0, nLimit).
    const uint64_t off = item->nBaseOffset + e.nOffset;
    // A sum smaller than the base offset means the 64-bit addition wrapped.
    if (off < item->nBaseOffset || off > nLimit) return false;
    // With a limit of 1000 and an offset of 900, a stored length of 0 becomes 100.
    const uint64_t len = e.nLength == 0 ? nLimit - off : e.nLength;
    // The size of out never exceeds nMaxBytes, so the subtraction cannot wrap, and the limit
    // covers all the extents together. Both checks come before the resize, so a false length
    // cannot cause a huge allocation.
    if (len > nLimit - off || len > nMaxBytes - out.size()) return false;
    const size_t nAt = out.size();
    out.resize(nAt + static_cast<size_t>(len));
    if (src.Read(nBase + off, static_cast<size_t>(len), out.data() + nAt) != len) return false;
  }
  return true;
}

bool ReadHeifExif(CByteSource& src, const CHeifLayout& layout, std::vector<uint8_t>& block) {
  std::vector<uint8_t> payload;
  if (layout.nExifId == 0 || !ReadHeifItem(src, layout, layout.nExifId, kMaxTiffBlock, payload)) return false;
  if (payload.size() < 4) return false;
  // The sum is made in 64 bits so that a huge stored offset cannot wrap to a small one. The usual
  // offset of 6 gives 10, just past the 4-byte field and the 6-byte Exif header.
  uint64_t nStart = 4 + uint64_t(LoadBE32(payload.data()));
  auto isTiff = [&](uint64_t at) {
    return at + 4 <= payload.size() && (std::memcmp(&payload[at], "II*\0", 4) == 0 ||
                                        std::memcmp(&payload[at], "MM\0*", 4) == 0);
  };
  // Some writers leave the offset at 0 before an "Exif\0\0" header.
  if (!isTiff(nStart) && payload.size() >= 10 && std::memcmp(&payload[4], "Exif\0\0", 6) == 0 && isTiff(10))
    nStart = 10;
  // The start has to lie inside the payload; the TIFF mark is not demanded here, so a block
  // without it is passed on to the caller.
  if (nStart >= payload.size()) return false;
  block.assign(payload.begin() + static_cast<ptrdiff_t>(nStart), payload.end());
  return true;
}
