// Writing: laying the tables out into a new block.
//
// Rebuilt block (always little-endian):
//   "II" | 42 (2) | offset of the 0th IFD (4; 8, or 0 when the 0th IFD has no entries) |
//   for each IFD with entries, in the order 0th, Exif, 1st, Interoperability, GPS:
//     N (2) | N records of 12 bytes | next-IFD link (4) | the out-of-line values of
//     its entries in entry order |
//   thumbnail bytes | thumbnail strips
// Every directory and out-of-line value starts at an even offset, as TIFF asks: one
// zero byte goes before any that would start at an odd one.
// The 0th IFD's link points at the 1st IFD (0 when that is empty); every other link
// is 0. 0x8769 and 0x8825 in the 0th IFD and 0xA005 in the Exif IFD point at their
// directories (0 when the directory has no entries), 0x0201 in the 1st IFD at the
// thumbnail bytes, 0x0111 in the 1st IFD at the strips.
// The maker note is the exception to the packing: unless it is of a kind that counts
// its offsets from inside itself, it keeps the offset it had, and whatever would run
// into it goes after it instead (the gap before it stays zero). A maker note that
// points past the end of the block (at a preview after the Exif segment) also keeps
// the block's length: a shorter block is padded with zeros, a longer one refused.
//
// Putting the block into the file is containers/jpeg_rewrite.cpp.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "engine/exif_rebuild.h"
#include "engine/maker_note.h"
#include "engine/strip_thumbnail.h"
#include "platform/file_io.h"

namespace {

constexpr uint8_t kLittleEndianHeader[8] = {'I', 'I', 0x2A, 0x00, 0x08, 0x00, 0x00, 0x00};

// A value field in the new block and the table entry it belongs to, so that a pointer
// can be written into both.
struct CFieldRef {
  size_t nPos;
  int nIfd;
  int nIndex;
};

// Converts nCount big-endian values of type wType at p to little-endian in place.
// Rationals are two 32-bit numbers each; a DOUBLE is one 8-byte number.
void ConvertUnits(uint8_t* p, uint16_t wType, uint32_t nCount) {
  switch (UnitSize(wType)) {
    case 2: CMyExif::SwapArray(p, static_cast<int>(nCount), 2); break;
    case 4: CMyExif::SwapArray(p, static_cast<int>(nCount), 4); break;
    case 8:
      if (wType == kTypeDouble)
        for (uint32_t i = 0; i < nCount; ++i) std::reverse(p + 8 * i, p + 8 * i + 8);
      else
        CMyExif::SwapArray(p, static_cast<int>(2 * nCount), 4);
      break;
    default: break;
  }
}

const CSuppliedValue* FindSupplied(const CSuppliedValue* p, size_t n, int nIfd, int k) {
  for (size_t i = 0; i < n; ++i)
    if (p[i].nIfd == nIfd && p[i].nIndex == k) return &p[i];
  return nullptr;
}

// Which directory a pointer tag of IFD nIfd points at; -1 when the tag is no pointer.
int PointerTarget(int nIfd, uint16_t wTag) {
  if (nIfd == kIfd0 && wTag == kTagExifIfd) return kIfdExif;
  if (nIfd == kIfd0 && wTag == kTagGpsIfd) return kIfdGps;
  if (nIfd == kIfdExif && wTag == kTagInteropIfd) return kIfdInterop;
  return -1;
}

// The maker note and the bytes that go with it (see engine/maker_note.h). Unless it
// is of a kind whose offsets count from inside itself, its bytes keep the offset they
// had and the rest of the block is laid out around them (the block may grow by the gap
// left before them); otherwise they move as one piece.
struct CMakerNotePlace {
  int nIndex = -1;  // the maker note's entry in the Exif IFD; -1: none to look after
  uint32_t dwOffset = 0;
  CMakerNoteArea area;
  bool Fixed() const { return nIndex >= 0 && !area.bSelfContained; }
};

class CBlockLayout {
 public:
  CBlockLayout(const CMyExif& exif, const CSuppliedValue* pSupplied, size_t nSupplied)
      : m_rd(exif.m_block.data(), exif.GetBlockSize(), exif.IsBigEndian()),
        m_pSupplied(pSupplied),
        m_nSupplied(nSupplied) {
    for (int i = 0; i < kIfdCount; ++i) m_entries[i] = exif.m_arrEntries[i];
    FindMakerNote(exif);
    m_bStripsSupplied = IsSuppliedTag(kIfd1, kTagStripOffsets) || IsSuppliedTag(kIfd1, kTagStripByteCounts);
    if (!m_bStripsSupplied) m_bHaveStrips = ReadThumbnailStrips(exif, m_oldStrips);
  }

  bool Build() {
    if (m_bUnplaceable) return false;
    m_out.assign(kLittleEndianHeader, kLittleEndianHeader + 8);
    StoreLE32(&m_out[4], 0);  // the 0th IFD's offset, once it is written
    if (m_note.Fixed()) {
      const CMakerNoteArea& a = m_note.area;
      m_out.resize(a.dwEnd, 0);
      std::memcpy(&m_out[a.dwStart], m_rd.Bytes(a.dwStart, a.dwEnd - a.dwStart), a.dwEnd - a.dwStart);
      m_nHigh = a.dwEnd;
    }
    for (int i = 0; i < kIfdCount; ++i)
      if (!m_entries[i].empty() && !WriteDirectory(i)) return false;
    // A pointer whose directory is not written points nowhere rather than at
    // whatever now lies at its old offset.
    for (int i = 0; i < kIfdCount; ++i)
      if (m_entries[i].empty()) PointAt(m_pointers[i], 0);
    WriteThumbnail();
    if (!WriteStrips()) return false;
    // A maker note pointing past the block into the file after the segment: the
    // segment keeps its length, so those bytes stay where it points. A shorter block is
    // padded; one that would grow is refused, as one past the segment limit is.
    if (m_note.Fixed() && m_note.area.bPointsPastBlock) {
      if (m_out.size() > m_rd.Size()) return false;
      m_out.resize(m_rd.Size(), 0);
    }
    return m_out.size() <= kMaxJpegBlock;
  }

  void CommitTo(CMyExif& exif) {
    exif.m_block = std::move(m_out);
    for (int i = 0; i < kIfdCount; ++i) {
      exif.m_arrEntries[i] = std::move(m_entries[i]);
      exif.m_arrOffsets[i] = std::move(m_offsets[i]);
    }
  }

 private:
  bool IsSuppliedTag(int nIfd, uint16_t wTag) const {
    for (size_t i = 0; i < m_nSupplied; ++i) {
      const CSuppliedValue& s = m_pSupplied[i];
      if (s.nIfd == nIfd && s.nIndex >= 0 && static_cast<size_t>(s.nIndex) < m_entries[nIfd].size() &&
          m_entries[nIfd][s.nIndex].wTag == wTag)
        return true;
    }
    return false;
  }

  // The first maker note of the Exif IFD and the area that goes with it, unless it is
  // the value being written. One that would have to stay over the block's header cannot
  // be laid out without breaking it.
  void FindMakerNote(const CMyExif& exif) {
    CMakerNoteArea area;
    int k = -1;
    if (!FindModelMakerNote(exif, MakeText(exif), area, k) || FindSupplied(m_pSupplied, m_nSupplied, kIfdExif, k)) return;
    m_note = {k, m_rd.FieldU32(m_entries[kIfdExif][k].dwValue), area};
    if (m_note.Fixed() && m_note.area.dwStart < sizeof(kLittleEndianHeader)) m_bUnplaceable = true;
  }

  // The Make as this layout writes it: the value being written, or the block's.
  std::string_view MakeText(const CMyExif& exif) const {
    const std::vector<EXIFINFO>& table = m_entries[kIfd0];
    for (size_t k = 0; k < table.size(); ++k) {
      const EXIFINFO& e = table[k];
      if (e.wTag != 0x010F || e.wType != kTypeAscii) continue;
      const CSuppliedValue* s = FindSupplied(m_pSupplied, m_nSupplied, kIfd0, static_cast<int>(k));
      if (!s) break;
      const uint8_t* p = e.dwCount <= 4 ? reinterpret_cast<const uint8_t*>(&table[k].dwValue) : s->pData;
      if (!p) return {};
      std::string_view make(reinterpret_cast<const char*>(p), e.dwCount);
      return make.substr(0, make.find('\0'));
    }
    return MakeOf(exif);
  }

  // Room for n bytes at the first even offset after what was placed before, unless they
  // would run into the maker note kept in place: then after it. The bytes (and the pad
  // byte before them) are zero until written.
  size_t Reserve(size_t n) {
    size_t nPos;
    const size_t nLow = m_nLow + (m_nLow & 1);
    if (!m_note.Fixed() || nLow + n <= m_note.area.dwStart) {
      nPos = nLow;
      m_nLow = nLow + n;
    } else {
      nPos = m_nHigh + (m_nHigh & 1);
      m_nHigh = nPos + n;
    }
    if (nPos + n > m_out.size()) m_out.resize(nPos + n, 0);
    return nPos;
  }

  bool WriteDirectory(int nIfd) {
    std::vector<EXIFINFO>& table = m_entries[nIfd];
    if (table.size() > 0xFFFF) return false;
    const size_t n = table.size();
    const size_t nDir = Reserve(2 + 12 * n + 4);
    if (nIfd == kIfd0) StoreLE32(&m_out[4], static_cast<uint32_t>(nDir));
    PointAt(m_pointers[nIfd], static_cast<uint32_t>(nDir));
    if (nIfd == kIfd1 && m_nLinkPos != 0) StoreLE32(&m_out[m_nLinkPos], static_cast<uint32_t>(nDir));

    StoreLE16(&m_out[nDir], static_cast<uint16_t>(n));
    m_offsets[nIfd].assign(n, 0);
    for (size_t k = 0; k < n; ++k) {
      EXIFINFO& e = table[k];
      e.dwValue = PlaceValue(nIfd, static_cast<int>(k), e);
      if (m_bBadValue || m_out.size() > kMaxJpegBlock) return false;
      const size_t nRec = nDir + 2 + 12 * k;
      StoreLE16(&m_out[nRec], e.wTag);
      StoreLE16(&m_out[nRec + 2], e.wType);
      StoreLE32(&m_out[nRec + 4], e.dwCount);
      std::memcpy(&m_out[nRec + 8], &e.dwValue, 4);
      m_offsets[nIfd][k] = static_cast<uint32_t>(nRec);

      CFieldRef ref{nRec + 8, nIfd, static_cast<int>(k)};
      int nTarget = PointerTarget(nIfd, e.wTag);
      if (nTarget >= 0) m_pointers[nTarget].push_back(ref);
      if (nIfd == kIfd1 && e.wTag == kTagThumbOffset) m_thumbOffsets.push_back(ref);
      if (nIfd == kIfd1 && e.wTag == kTagThumbLength) m_thumbLengths.push_back(ref);
      if (nIfd == kIfd1 && e.wTag == kTagStripOffsets) m_stripOffsets.push_back(ref);
      if (nIfd == kIfd1 && e.wTag == kTagStripByteCounts) m_stripLengths.push_back(ref);
    }
    // The link after the records stays 0, except the 0th IFD's, which points at the
    // 1st IFD once that is written.
    if (nIfd == kIfd0 && !m_entries[kIfd1].empty()) m_nLinkPos = nDir + 2 + 12 * n;
    return true;
  }

  // The new value field of entry k; out-of-line bytes are given room in the block. An
  // old out-of-line value that does not lie inside the old block is absent: the entry
  // stays, with count 0 and value field 0, so it points at nothing.
  uint32_t PlaceValue(int nIfd, int k, EXIFINFO& e) {
    const uint32_t nUnit = UnitSize(e.wType);
    const uint64_t nSize = static_cast<uint64_t>(nUnit) * e.dwCount;
    if (const CSuppliedValue* s = FindSupplied(m_pSupplied, m_nSupplied, nIfd, k)) {
      if (nUnit == 0 || nSize <= 4) return e.dwValue;
      if (!s->pData || s->nSize != nSize) {
        m_bBadValue = true;
        return 0;
      }
      return Append(s->pData, s->nSize);
    }
    if (nIfd == kIfdExif && k == m_note.nIndex) {
      const CMakerNoteArea& a = m_note.area;
      if (m_note.Fixed()) return m_note.dwOffset;
      return Append(m_rd.Bytes(a.dwStart, a.dwEnd - a.dwStart), a.dwEnd - a.dwStart) + (m_note.dwOffset - a.dwStart);
    }
    if (nUnit == 0) return e.dwValue;  // unknown type: nothing known to carry or convert
    if (nSize <= 4) {
      uint8_t field[4];
      std::memcpy(field, &e.dwValue, 4);
      if (m_rd.IsBigEndian()) ConvertUnits(field, e.wType, e.dwCount);
      uint32_t v;
      std::memcpy(&v, field, 4);
      return v;
    }
    const uint8_t* p = m_rd.Bytes(m_rd.FieldU32(e.dwValue), nSize);
    if (!p || nSize > kMaxJpegBlock) {
      e.dwCount = 0;
      return 0;
    }
    uint32_t nPos = Append(p, static_cast<size_t>(nSize));
    if (m_rd.IsBigEndian()) ConvertUnits(&m_out[nPos], e.wType, e.dwCount);
    return nPos;
  }

  uint32_t Append(const uint8_t* p, size_t n) {
    size_t nPos = Reserve(n);
    if (n) std::memcpy(&m_out[nPos], p, n);
    return static_cast<uint32_t>(nPos);
  }

  void PointAt(const std::vector<CFieldRef>& refs, uint32_t dwOffset) {
    for (const CFieldRef& r : refs) {
      StoreLE32(&m_out[r.nPos], dwOffset);
      SyncEntry(r);
    }
  }

  // The table entry takes the value field as it now lies in the new block.
  void SyncEntry(const CFieldRef& r) { std::memcpy(&m_entries[r.nIfd][r.nIndex].dwValue, &m_out[r.nPos], 4); }

  // The thumbnail follows the last directory. Offset and length are the last 0x0201
  // and 0x0202 of the 1st IFD (their fields are little-endian by now). An offset
  // without a length, and an offset and a length both 0, are kept as they are: there
  // are no bytes known to carry. A thumbnail whose bytes do not lie inside the old
  // block is dropped: both fields become 0.
  void WriteThumbnail() {
    if (m_thumbOffsets.empty() || m_thumbLengths.empty()) return;
    auto fieldOf = [&](const CFieldRef& r) { return LoadLE32(&m_out[r.nPos]); };
    uint32_t dwOff = fieldOf(m_thumbOffsets.back());
    uint32_t dwLen = fieldOf(m_thumbLengths.back());
    if (dwOff == 0 && dwLen == 0) return;
    const uint8_t* p = (dwOff != 0 && dwLen != 0) ? m_rd.Bytes(dwOff, dwLen) : nullptr;
    if (!p || dwLen > kMaxJpegBlock) {
      PointAt(m_thumbOffsets, 0);
      PointAt(m_thumbLengths, 0);
      return;
    }
    PointAt(m_thumbOffsets, Append(p, dwLen));
  }

  // Strips of an uncompressed thumbnail follow, each carried over and its offset in
  // the last 0x0111 of the 1st IFD corrected. Strips that cannot all be read from the
  // old block are dropped: every offset and byte count becomes 0. False when they do
  // not fit in a segment.
  bool WriteStrips() {
    if (m_stripOffsets.empty() || m_stripLengths.empty() || m_bStripsSupplied) return true;
    const CFieldRef& offRef = m_stripOffsets.back();
    const CFieldRef& lenRef = m_stripLengths.back();
    bool bCarried = m_bHaveStrips;
    for (const CStrip& s : m_oldStrips)
      if (!m_rd.Has(s.dwOffset, s.dwLength)) bCarried = false;
    for (size_t i = 0; i < m_oldStrips.size() && bCarried; ++i) {
      const CStrip& s = m_oldStrips[i];
      const uint32_t nPos = Append(m_rd.Bytes(s.dwOffset, s.dwLength), s.dwLength);
      if (m_out.size() > kMaxJpegBlock) return false;
      if (!StoreValue(offRef, i, nPos)) bCarried = false;
    }
    if (!bCarried) {
      // Only values that lie inside the new block are cleared, and the first one that
      // does not ends the loop: a crafted count of 2^32 - 1 costs nothing.
      for (size_t i = 0; StoreValue(offRef, i, 0); ++i) {
      }
      for (size_t i = 0; StoreValue(lenRef, i, 0); ++i) {
      }
    }
    return true;
  }

  // Writes value i of the SHORT or LONG entry at r into the new block (inline or out
  // of line). False when the entry has another type or the value is not there.
  bool StoreValue(const CFieldRef& r, size_t i, uint32_t v) {
    const EXIFINFO& e = m_entries[r.nIfd][r.nIndex];
    if ((e.wType != kTypeShort && e.wType != kTypeLong) || i >= e.dwCount) return false;
    const size_t nUnit = UnitSize(e.wType);
    const size_t nSize = nUnit * e.dwCount;
    const size_t nAt = (nSize <= 4 ? r.nPos : LoadLE32(&m_out[r.nPos])) + nUnit * i;
    if (nAt + nUnit > m_out.size()) return false;
    if (nUnit == 2) {
      if (v > 0xFFFF) return false;
      StoreLE16(&m_out[nAt], static_cast<uint16_t>(v));
    } else {
      StoreLE32(&m_out[nAt], v);
    }
    if (nSize <= 4) SyncEntry(r);
    return true;
  }

  CBlockReader m_rd;  // the old block
  const CSuppliedValue* m_pSupplied;
  size_t m_nSupplied;
  std::vector<EXIFINFO> m_entries[kIfdCount];
  std::vector<uint32_t> m_offsets[kIfdCount];
  std::vector<uint8_t> m_out;
  CMakerNotePlace m_note;
  size_t m_nLow = sizeof(kLittleEndianHeader);  // where the next bytes go before the maker note
  size_t m_nHigh = 0;                           // and after it
  bool m_bUnplaceable = false;                  // a maker note that can neither stay nor move
  std::vector<CFieldRef> m_pointers[kIfdCount];  // by target directory
  std::vector<CFieldRef> m_thumbOffsets, m_thumbLengths;
  std::vector<CFieldRef> m_stripOffsets, m_stripLengths;
  std::vector<CStrip> m_oldStrips;
  bool m_bHaveStrips = false;
  bool m_bStripsSupplied = false;  // new strip values are being written: left as given
  size_t m_nLinkPos = 0;
  bool m_bBadValue = false;  // a supplied value without its bytes
};

}  // namespace

bool RebuildExifBlock(CMyExif& exif, const CSuppliedValue* pSupplied, size_t nSupplied) {
  if (!exif.m_bLoaded) return false;
  CBlockLayout layout(exif, pSupplied, nSupplied);
  if (!layout.Build()) return false;
  layout.CommitTo(exif);
  return true;
}

bool CMyExif::RebuildBlock() {
  return RebuildExifBlock(*this, nullptr, 0);
}

void CMyExif::SwapArray(void* p, int n, int nUnit) {
  if (nUnit != 2 && nUnit != 4) return;
  uint8_t* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < n; ++i) std::reverse(b + i * nUnit, b + (i + 1) * nUnit);
}
