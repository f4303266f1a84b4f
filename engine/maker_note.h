// Maker notes (tag 0x927C of the Exif IFD): the makers' own data. Most are directories
// whose offsets count from the TIFF header of the Exif block, so a maker note moved to
// another offset points at the wrong bytes. A few kinds carry their own TIFF header, or
// count their offsets from their own first byte; those may move as a whole. Some
// cameras also let the maker note's directory point a little past the bytes its
// count gives; those bytes belong to it too.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/byte_reader.h"

class CMyExif;

struct CMakerNoteArea {
  uint32_t dwStart = 0, dwEnd = 0;  // the bytes that must stay together, in the block
  bool bSelfContained = false;      // its offsets count from inside itself: it may move
  // A value of its directory, counted from the block's TIFF header, lies past the end
  // of the block: in the file after the Exif segment, where some cameras put a
  // preview. It stays readable only while the segment keeps its length.
  bool bPointsPastBlock = false;
};

// The area of the maker note whose dwCount bytes lie at dwOffset of the block that rd
// reads (which they must). make is the 0th IFD's Make. For the kinds known to be a
// directory, the area reaches over every value of that directory that lies inside the
// block past the header (and notes one that lies past its end); for any other kind it
// is the maker note's own bytes.
CMakerNoteArea FindMakerNoteArea(const CBlockReader& rd, uint32_t dwOffset, uint32_t dwCount, std::string_view make);

// The text of the Make (0x010F) of the model's 0th IFD as its block holds it, up to the
// first NUL; empty when there is none.
std::string_view MakeOf(const CMyExif& exif);

// The area of the model's first maker note (of a camera whose Make is make), and its
// index in the Exif IFD; false when it has none whose bytes lie inside the block.
bool FindModelMakerNote(const CMyExif& exif, std::string_view make, CMakerNoteArea& area, int& nIndex);
