/*
 * Reads the strip list of an uncompressed thumbnail: one pass finds the two entries in the 1st
 * IFD, then one value reader widens both lists to 32 bits and they are paired by index.
 */
#include "engine/strip_thumbnail.h"

#include <cstring>

#include "engine/exif.h"

bool ReadUnsignedValues(const CBlockReader& rd, const EXIFINFO& e, std::vector<uint32_t>& out) {
  out.clear();
  if (e.wType != kTypeShort && e.wType != kTypeLong) return false;
  const uint32_t nUnit = UnitSize(e.wType);
  const uint64_t nSize = static_cast<uint64_t>(nUnit) * e.dwCount;
  // The field's bytes are still in block order, so one loop serves both cases: two SHORTs (4
  // bytes) are read from here, three (6 bytes) at the offset.
  uint8_t field[4];
  std::memcpy(field, &e.dwValue, 4);
  const uint8_t* p = nSize <= 4 ? field : rd.Bytes(rd.FieldU32(e.dwValue), nSize);
  // A count too large for the block ends here, before reserve asks for its memory.
  if (!p) return false;
  out.reserve(e.dwCount);
  for (uint32_t i = 0; i < e.dwCount; ++i) {
    const uint8_t* q = p + static_cast<size_t>(nUnit) * i;
    if (nUnit == 2)
      out.push_back(rd.IsBigEndian() ? LoadBE16(q) : LoadLE16(q));
    else
      out.push_back(rd.IsBigEndian() ? LoadBE32(q) : LoadLE32(q));
  }
  return true;
}

bool ReadThumbnailStrips(const CMyExif& exif, std::vector<CStrip>& out) {
  out.clear();
  const EXIFINFO* pOffsets = nullptr;
  const EXIFINFO* pLengths = nullptr;
  for (const EXIFINFO& e : exif.m_arrEntries[kIfd1]) {
    if (e.wTag == kTagStripOffsets) pOffsets = &e;
    if (e.wTag == kTagStripByteCounts) pLengths = &e;
  }
  if (!pOffsets || !pLengths || pOffsets->dwCount != pLengths->dwCount) return false;
  CBlockReader rd(exif.m_block.data(), exif.GetBlockSize(), exif.IsBigEndian());
  std::vector<uint32_t> offsets, lengths;
  if (!ReadUnsignedValues(rd, *pOffsets, offsets) || !ReadUnsignedValues(rd, *pLengths, lengths)) return false;
  out.reserve(offsets.size());
  for (size_t i = 0; i < offsets.size(); ++i) out.push_back({offsets[i], lengths[i]});
  return true;
}
