// Putting a new Exif block into a JPEG XL file, or taking Exif out of it.
//
// The container's top-level boxes are kept in their order, byte for byte, except
// that the first Exif box, or a Brotli-compressed one ("brob" of an Exif box), gives
// its place to the new Exif box, written uncompressed: size (4, BE) | "Exif" | offset
// of the TIFF header from the end of this field (4, BE; 0) | block. Further Exif
// boxes are left out. A file without one gets it before its codestream, so that a
// last box that runs to the end of the file stays last. A bare codestream (FF 0A) has
// no room for metadata and is refused.
#pragma once

#include <vector>

#include "containers/byte_source.h"
#include "containers/rewrite_plan.h"

// pBlock null: Exif is removed.
RewriteRefusal PlanJxlRewrite(CByteSource& src, const std::vector<uint8_t>* pBlock, CRewritePlan& plan);
