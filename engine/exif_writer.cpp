// Writing: laying the tables out into a new block.
//
// Rebuilt block (always little-endian):
//   "II" | 42 (2) | 8 (4, offset of the 0th IFD; 0 when the 0th IFD has no entries) |
//   for each IFD with entries, in the order 0th, Exif, 1st, Interoperability, GPS:
//     N (2) | N records of 12 bytes | next-IFD link (4) | the out-of-line values of
//     its entries in entry order, packed without padding |
//   thumbnail bytes
// The 0th IFD's link points at the 1st IFD (0 when that is empty); every other link
// is 0. 0x8769 and 0x8825 in the 0th IFD and 0xA005 in the Exif IFD point at their
// directories (0 when the directory has no entries), 0x0201 in the 1st IFD at the
// thumbnail bytes.
//
// Putting the block into the file is engine/jpeg_rewrite.cpp.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "engine/exif_rebuild.h"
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

class CBlockLayout {
 public:
  CBlockLayout(const CMyExif& exif, const CSuppliedValue* pSupplied, size_t nSupplied)
      : m_rd(exif.m_block.data(), exif.GetBlockSize(), exif.IsBigEndian()),
        m_pSupplied(pSupplied),
        m_nSupplied(nSupplied) {
    for (int i = 0; i < kIfdCount; ++i) m_entries[i] = exif.m_arrEntries[i];
  }

  bool Build() {
    m_out.assign(kLittleEndianHeader, kLittleEndianHeader + 8);
    if (m_entries[kIfd0].empty()) StoreLE32(&m_out[4], 0);
    for (int i = 0; i < kIfdCount; ++i)
      if (!m_entries[i].empty() && !WriteDirectory(i)) return false;
    // A pointer whose directory is not written points nowhere rather than at
    // whatever now lies at its old offset.
    for (int i = 0; i < kIfdCount; ++i)
      if (m_entries[i].empty()) PointAt(m_pointers[i], 0);
    WriteThumbnail();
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
  bool WriteDirectory(int nIfd) {
    std::vector<EXIFINFO>& table = m_entries[nIfd];
    if (table.size() > 0xFFFF) return false;
    const size_t nDir = m_out.size();
    PointAt(m_pointers[nIfd], static_cast<uint32_t>(nDir));
    if (nIfd == kIfd1 && m_nLinkPos != 0) StoreLE32(&m_out[m_nLinkPos], static_cast<uint32_t>(nDir));

    const size_t n = table.size();
    m_out.resize(nDir + 2 + 12 * n + 4, 0);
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
    }
    // The link after the records stays 0, except the 0th IFD's, which points at the
    // 1st IFD once that is written.
    if (nIfd == kIfd0 && !m_entries[kIfd1].empty()) m_nLinkPos = nDir + 2 + 12 * n;
    return true;
  }

  // The new value field of entry k; out-of-line bytes are appended to the block. An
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
    size_t nPos = m_out.size();
    m_out.insert(m_out.end(), p, p + n);
    return static_cast<uint32_t>(nPos);
  }

  void PointAt(const std::vector<CFieldRef>& refs, uint32_t dwOffset) {
    for (const CFieldRef& r : refs) {
      StoreLE32(&m_out[r.nPos], dwOffset);
      std::memcpy(&m_entries[r.nIfd][r.nIndex].dwValue, &m_out[r.nPos], 4);
    }
  }

  // The thumbnail follows the last directory. Offset and length are the last 0x0201
  // and 0x0202 of the 1st IFD (their fields are little-endian by now). A thumbnail
  // that is missing either, or whose bytes do not lie inside the old block, is
  // dropped: both fields become 0.
  void WriteThumbnail() {
    if (m_thumbOffsets.empty()) return;
    auto fieldOf = [&](const CFieldRef& r) { return LoadLE32(&m_out[r.nPos]); };
    uint32_t dwOff = fieldOf(m_thumbOffsets.back());
    uint32_t dwLen = m_thumbLengths.empty() ? 0 : fieldOf(m_thumbLengths.back());
    const uint8_t* p = (dwOff != 0 && dwLen != 0) ? m_rd.Bytes(dwOff, dwLen) : nullptr;
    if (!p || dwLen > kMaxJpegBlock) {
      PointAt(m_thumbOffsets, 0);
      PointAt(m_thumbLengths, 0);
      return;
    }
    PointAt(m_thumbOffsets, Append(p, dwLen));
  }

  CBlockReader m_rd;  // the old block
  const CSuppliedValue* m_pSupplied;
  size_t m_nSupplied;
  std::vector<EXIFINFO> m_entries[kIfdCount];
  std::vector<uint32_t> m_offsets[kIfdCount];
  std::vector<uint8_t> m_out;
  std::vector<CFieldRef> m_pointers[kIfdCount];  // by target directory
  std::vector<CFieldRef> m_thumbOffsets, m_thumbLengths;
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

bool CMyExif::RebuildBlock(int nGrowth) {
  // The new block is sized from its layout; nGrowth is only the caller's estimate.
  return RebuildExifBlock(*this, nullptr, 0);
}

void CMyExif::SwapArray(void* p, int n, int nUnit) {
  if (nUnit != 2 && nUnit != 4) return;
  uint8_t* b = static_cast<uint8_t*>(p);
  for (int i = 0; i < n; ++i) std::reverse(b + i * nUnit, b + (i + 1) * nUnit);
}
