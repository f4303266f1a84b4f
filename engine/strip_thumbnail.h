// An uncompressed thumbnail stored as strips, as some older cameras write it: in the
// 1st IFD, 0x0111 holds the offsets of the strips and 0x0117 their byte counts, one
// SHORT or LONG per strip each.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/byte_reader.h"

struct EXIFINFO;
class CMyExif;

constexpr uint16_t kTagStripOffsets = 0x0111;
constexpr uint16_t kTagStripByteCounts = 0x0117;

struct CStrip {
  uint32_t dwOffset;
  uint32_t dwLength;
};

// The SHORT or LONG values of entry e of a block read through rd, inline or out of
// line. False when e has another type or its values do not lie inside the block.
bool ReadUnsignedValues(const CBlockReader& rd, const EXIFINFO& e, std::vector<uint32_t>& out);

// The strips of the 1st IFD (its last 0x0111 and 0x0117). False, with no strips, when
// it has none, when the two lists differ in length or cannot be read.
bool ReadThumbnailStrips(const CMyExif& exif, std::vector<CStrip>& out);
