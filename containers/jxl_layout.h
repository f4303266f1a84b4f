// JPEG XL: a bare codestream (FF 0A, no Exif) or a container of ISO boxes.
//
//   signature box 00 00 00 0C "JXL " 0D 0A 87 0A | ftyp "jxl " | boxes
//   "jxlc" the whole codestream, or "jxlp" parts of it (the picture)
//   "Exif" offset of the TIFF header (4, BE) from the end of this field | ... | block
//   "brob" the original type (4) | Brotli-compressed data of a box of that type
#pragma once

#include <cstdint>
#include <vector>

#include "containers/byte_source.h"
#include "containers/iso_box.h"

constexpr uint8_t kJxlSignature[12] = {0, 0, 0, 0x0C, 'J', 'X', 'L', ' ', 0x0D, 0x0A, 0x87, 0x0A};

struct CJxlLayout {
  bool bBareCodestream = false;  // FF 0A: no boxes, no metadata
  std::vector<CBoxSpan> boxes;   // the container's top level, in order
  bool bComplete = false;        // the boxes fill the file
  int nExif = -1;                // index of the first Exif box, -1 when none
  int nBrobExif = -1;            // index of the first brob box compressing an Exif box
  int nCodestream = -1;          // the first jxlc or jxlp box
};

bool IsJxlStart(const uint8_t* p, size_t n);

// Reads the box headers (and of brob boxes the 4-byte original type). False when it
// is no JPEG XL file.
bool ParseJxlLayout(CByteSource& src, CJxlLayout& layout);

// The Exif block (a plain Exif box first, else a Brotli-compressed one); false when
// there is none or it is unusable.
bool ReadJxlExif(CByteSource& src, const CJxlLayout& layout, std::vector<uint8_t>& block);
