// PNG: the chunks, and where the Exif block lies among them.
//
//   signature 89 50 4E 47 0D 0A 1A 0A | chunks up to IEND
//   chunk: data length (4, BE, at most 2^31 - 1) | type (4) | data | CRC-32 of type and
//          data (4, BE)
// The Exif block is the data of the eXIf chunk (before or after IDAT; a leading
// "Exif\0\0" that some writers add is skipped). Older tools wrote it as a text chunk
// (tEXt, zTXt or iTXt) with the keyword "Raw profile type exif" whose text is
//   "\n" name "\n" spaces length (decimal) "\n" hex digits in lines
// of the bytes "Exif\0\0" and the block; that form is read when there is no eXIf.
// The Exif chunk is read whatever its CRC says, as the other Exif readers do (the
// block's own structure is checked by the engine); a rewriter checks the CRC itself.
#pragma once

#include <cstdint>
#include <vector>

#include "containers/byte_source.h"

struct CPngChunk {
  uint64_t nOffset = 0;  // its length field
  uint32_t nLength = 0;  // of the data
  uint32_t nType = 0;    // FourCc("IHDR"), ...
  uint64_t DataOffset() const { return nOffset + 8; }
  uint64_t End() const { return nOffset + 12 + nLength; }  // after the CRC
};

struct CPngLayout {
  std::vector<CPngChunk> chunks;  // in file order, IEND last when the file has one
  bool bComplete = false;         // the walk reached IEND inside the file
  int nExif = -1;                 // index of the first eXIf chunk, -1 when none
  int nRawProfile = -1;           // index of the first "Raw profile type exif" text chunk
  int nFirstIdat = -1;
};

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Reads the chunk headers (8 bytes each) and the keywords of text chunks; no picture
// data. False when the file does not start with the signature or has no IHDR first.
// A chunk that runs past the end stops the walk (bComplete false).
bool ParsePngLayout(CByteSource& src, CPngLayout& layout);

// True when the chunk is a text chunk (tEXt, zTXt, iTXt) with the keyword "Raw profile
// type exif".
bool IsRawProfileExifChunk(CByteSource& src, const CPngChunk& chunk);

// True when the chunk's CRC matches its type and data.
bool PngChunkCrcOk(CByteSource& src, const CPngChunk& chunk);
// Continues zlib's CRC-32 crc (0 to start) over n bytes; false when zlib cannot be loaded.
bool PngCrc(uint32_t& crc, const uint8_t* p, size_t n);

// The Exif block; false when there is none or it cannot be read.
bool ReadPngExif(CByteSource& src, const CPngLayout& layout, std::vector<uint8_t>& block);
