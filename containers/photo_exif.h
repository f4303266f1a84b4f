// The container layer's front door: which kind of photo a file is, and its Exif block.
// CMyExif::LoadFile and LoadBuffer (engine/exif.h) come through here.
#pragma once

#include <cstdint>
#include <vector>

#include "containers/byte_source.h"
#include "engine/exif_load.h"
#include "engine/photo_kind.h"

// The kind from the first bytes of the file (kUnknown for none the program reads).
PhotoKind SniffPhotoKind(CByteSource& src);

// The Exif block of the photo: kLoaded when found; kNotPhoto for no kind the program
// reads (kind kUnknown); kNoExif for a photo of that kind without a usable block. Reads
// only the container's headers, metadata and the Exif payload.
ExifLoad ReadPhotoExif(CByteSource& src, PhotoKind& kind, std::vector<uint8_t>& block);
