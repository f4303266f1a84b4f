// Setting several entries of one IFD at once, whatever type the old entries had: the
// jobs that write a group of tags that belong together (a GPS position) use it, so
// that the group is laid out in one rebuild and either all of it is written or none.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/exif.h"

struct CNewEntry {
  uint16_t wTag = 0;
  uint16_t wType = 0;
  uint32_t dwCount = 0;
  std::vector<uint8_t> bytes;  // count x unit bytes, little-endian units
};

// Replaces each entry of IFD nIfd that has one of the tags (any type) or adds it in
// tag order, and removes the entries whose tags are in remove. A GPS IFD that had no
// entries gets its pointer 0x8825 in the 0th IFD. False, with the model unchanged,
// when no block is loaded or the new block would not fit.
bool ReplaceEntries(CMyExif& exif, int nIfd, std::span<const CNewEntry> entries, std::span<const uint16_t> remove);

// The bytes of the first entry with that tag in IFD nIfd as they lie in the block
// (so in the block's byte order); nullptr when there is none or they lie outside it.
const uint8_t* FindEntryBytes(const CMyExif& exif, int nIfd, uint16_t wTag, EXIFINFO& entry, uint32_t& nSize);
// The text of an ASCII (or UTF-8) entry up to its first zero byte; "" when absent.
std::string FindEntryText(const CMyExif& exif, int nIfd, uint16_t wTag);

// Builders for the usual value shapes.
CNewEntry AsciiEntry(uint16_t wTag, const std::string& strText);  // adds the zero byte
CNewEntry ByteEntry(uint16_t wTag, std::span<const uint8_t> values);
CNewEntry RationalEntry(uint16_t wTag, std::span<const uint32_t> numDen);  // pairs
