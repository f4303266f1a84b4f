// TIFF: the file itself is the Exif block (its IFDs usually lie after the image data).
#pragma once

#include <cstdint>
#include <vector>

#include "containers/byte_source.h"

// The whole file, at most 64 MiB, zero-filled to at least 4096 bytes past a shorter
// file's end.
void ReadTiffBlock(CByteSource& src, std::vector<uint8_t>& block);
