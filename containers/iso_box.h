// Boxes of the ISO base media file format, as HEIF/AVIF and the JPEG XL container use
// them:
//   size (4, BE) | type (4) [| largesize (8, BE) when size is 1]
//   size counts the whole box from its first byte; 0 means "to the end of the
//   enclosing box or file". A full box adds version (1) | flags (3) after the header.
// The readers descend only into the boxes they know, to the fixed depths the formats
// give them (meta > iprp > ipco > property at most), so no nesting a file claims can
// make them recurse.
#pragma once

#include <cstdint>
#include <vector>

#include "containers/byte_source.h"

// Four characters as the number the box header holds ('ftyp' = 0x66747970).
constexpr uint32_t FourCc(const char (&s)[5]) {
  return (uint32_t(uint8_t(s[0])) << 24) | (uint32_t(uint8_t(s[1])) << 16) | (uint32_t(uint8_t(s[2])) << 8) |
         uint32_t(uint8_t(s[3]));
}

// Where one box lies in the file.
struct CBoxSpan {
  uint64_t nOffset = 0;  // its first byte
  uint64_t nSize = 0;    // the whole box, header included (0: no such box)
  uint32_t nType = 0;
  uint8_t nHeader = 0;   // 8, or 16 with a 64-bit size
  bool bToEnd = false;   // its size field was 0 (it runs to the end of its parent)

  bool Found() const { return nSize != 0; }
  uint64_t DataOffset() const { return nOffset + nHeader; }
  uint64_t DataSize() const { return nSize - nHeader; }
  uint64_t End() const { return nOffset + nSize; }
};

// Reads the header of the box at off inside a parent that ends at nLimit. False when
// the header does not fit, the size is smaller than the header or the box runs past
// nLimit.
bool ReadBoxHeader(CByteSource& src, uint64_t off, uint64_t nLimit, CBoxSpan& box);

// The child boxes of [nBegin, nEnd), at most nMaxBoxes of them. False when one of them
// is malformed (those read before it are kept) or there are more than nMaxBoxes.
bool ReadChildBoxes(CByteSource& src, uint64_t nBegin, uint64_t nEnd, std::vector<CBoxSpan>& boxes,
                    size_t nMaxBoxes = 65536);

// The version and flags of a full box; false when the box is too short for them.
bool ReadFullBoxHeader(CByteSource& src, const CBoxSpan& box, uint8_t& nVersion, uint32_t& nFlags);

// The first box of that type, or nullptr.
const CBoxSpan* FindBox(const std::vector<CBoxSpan>& boxes, uint32_t nType);
