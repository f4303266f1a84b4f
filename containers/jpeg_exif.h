// JPEG: the Exif block is the body of the first APP1 segment that starts "Exif\0",
// after its 6-byte header (engine/exif_format.h has the segment layout).
#pragma once

#include <cstdint>
#include <vector>

#include "containers/byte_source.h"

// The segment search over a source whose first two bytes are FF D8: the offset of
// the Exif segment's 0xFF, or -1 when there is none before the first SOS or DQT.
int64_t FindJpegExifSegment(CByteSource& src);

// The block of the Exif segment; false when there is no usable segment.
bool ReadJpegExif(CByteSource& src, std::vector<uint8_t>& block);
