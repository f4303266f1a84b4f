/*
 * Loads the front of a TIFF into a buffer whose unread remainder stays zero for shorter files.
 */
#include "containers/tiff_exif.h"

#include <algorithm>

#include "engine/exif_format.h"

void ReadTiffBlock(CByteSource& src, std::vector<uint8_t>& block) {
  const uint64_t nTake = std::min<uint64_t>(src.Size(), kMaxTiffBlock);
  block.assign(std::max<uint64_t>(nTake, kMinTiffBlock), 0);
  src.Read(0, static_cast<size_t>(nTake), block.data());
}
