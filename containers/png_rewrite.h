// Putting a new Exif block into a PNG file, or taking Exif out of it.
//
// PNG: 89 50 4E 47 0D 0A 1A 0A | chunks: length (4, BE, at most 2^31 - 1) | type (4) |
// data | CRC-32 of type and data (4, BE). IHDR comes first, IEND last.
// As written: every chunk in its order, byte for byte, except that the old eXIf
// chunks and the old "Raw profile type exif" text chunks (tEXt, zTXt or iTXt, the
// hex form older tools wrote) are left out, and the new eXIf chunk (the block, TIFF
// header first) stands where the old one stood when that was before the picture
// data, otherwise right before the first IDAT. Bytes after IEND are kept.
#pragma once

#include <vector>

#include "containers/byte_source.h"
#include "containers/rewrite_plan.h"

// pBlock null: Exif is removed. Refuses a file whose chunks do not hold together
// (no IHDR first, a chunk past the end, no IDAT or IEND).
RewriteRefusal PlanPngRewrite(CByteSource& src, const std::vector<uint8_t>* pBlock, CRewritePlan& plan);
