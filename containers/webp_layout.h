// WebP: a RIFF file of chunks.
//
//   "RIFF" | size (4, LE: the bytes after this field) | "WEBP" | chunks
//   chunk: fourcc (4) | size (4, LE, of the data) | data | a pad byte when size is odd
// The picture is in "VP8 ", "VP8L" or, for animations, "ANMF" chunks; an extended file
// starts with "VP8X" (flags (1): bit 3 says an EXIF chunk follows | reserved (3) |
// canvas width - 1 (3, LE) | canvas height - 1 (3, LE)). The Exif block is the data of
// the "EXIF" chunk, after a leading "Exif\0\0" where a writer put one.
#pragma once

#include <cstdint>
#include <vector>

#include "containers/byte_source.h"

struct CRiffChunk {
  uint64_t nOffset = 0;  // its fourcc
  uint32_t nSize = 0;    // of the data, without the pad byte
  uint32_t nType = 0;    // FourCc("VP8X"), ...
  uint64_t DataOffset() const { return nOffset + 8; }
  uint64_t End() const { return nOffset + 8 + nSize + (nSize & 1); }  // after the pad byte
};

struct CWebpLayout {
  uint32_t nRiffSize = 0;          // the RIFF header's size field
  std::vector<CRiffChunk> chunks;  // in file order
  bool bComplete = false;          // the chunks fill the RIFF size exactly, inside the file
  int nVp8x = -1;                  // index of the VP8X chunk, -1 when none
  int nExif = -1;                  // index of the first EXIF chunk
  int nImage = -1;                 // the first VP8, VP8L or ANMF chunk
};

// Reads the RIFF header and the chunk headers. False when it is no WebP file; a chunk
// that runs past the RIFF size or the file ends the walk (bComplete false).
bool ParseWebpLayout(CByteSource& src, CWebpLayout& layout);

// The Exif block; false when there is none.
bool ReadWebpExif(CByteSource& src, const CWebpLayout& layout, std::vector<uint8_t>& block);
