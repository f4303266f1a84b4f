// Putting a new Exif block into a WebP file, or taking Exif out of it.
//
// WebP: "RIFF" | size of what follows (4, LE) | "WEBP" | chunks: fourcc (4) | size (4,
// LE) | data | a zero byte when the size is odd. A simple file holds one VP8 or VP8L
// chunk; an extended one starts with VP8X: flags (1; 0x20 ICC profile, 0x10 alpha,
// 0x08 Exif, 0x04 XMP, 0x02 animation) | 3 reserved | canvas width - 1 (3, LE) |
// canvas height - 1 (3, LE).
// As written: every chunk in its order, byte for byte, except that the old EXIF
// chunk gives its place to the new one (the block, TIFF header first; a file without
// one gets it before its XMP chunk, or last), further EXIF chunks are left out, the
// VP8X Exif flag says whether an EXIF chunk is there, and the RIFF size is that of
// the new content. Metadata needs the extended form, so a simple file that gets Exif
// gets a VP8X chunk first, with the canvas size of its picture. Bytes after the RIFF
// content are kept.
#pragma once

#include <vector>

#include "containers/byte_source.h"
#include "containers/rewrite_plan.h"

// pBlock null: Exif is removed.
RewriteRefusal PlanWebpRewrite(CByteSource& src, const std::vector<uint8_t>* pBlock, CRewritePlan& plan);
