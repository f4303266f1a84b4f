// The block layout with values that do not come from the old block: the edit
// operations hand in the value of a new or changed entry here, so the rebuild gives it
// an area of exactly its size and never reads old bytes for it.
#pragma once

#include <cstddef>
#include <cstdint>

class CMyExif;

// The value of entry nIndex of IFD nIfd, in little-endian units. For an inline value
// the entry's own dwValue (already little-endian) is used and pData is ignored; for an
// out-of-line value pData holds nSize = count x unit bytes.
struct CSuppliedValue {
  int nIfd;
  int nIndex;
  const uint8_t* pData;
  size_t nSize;
};

// Lays the five tables of exif out into a new little-endian block (see exif_writer.cpp).
// False, with the model untouched, when the block would not fit in a JPEG segment.
bool RebuildExifBlock(CMyExif& exif, const CSuppliedValue* pSupplied, size_t nSupplied);
