/*
 * Walks a WebP's chunk headers without reading their data, recording where each chunk lies and
 * which is the first of each kind needed later. ReadWebpExif then fetches the block through those
 * indexes, so it must get the source the layout was parsed from.
 */
#include "containers/webp_layout.h"

#include <algorithm>
#include <cstring>

#include "containers/iso_box.h"
#include "engine/exif_format.h"

bool ParseWebpLayout(CByteSource& src, CWebpLayout& layout) {
  layout = CWebpLayout{};
  uint8_t head[12];
  if (!src.Get(0, 12, head) || std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "WEBP", 4) != 0)
    return false;
  src.LE32(4, layout.nRiffSize);
  const uint64_t nEnd = std::min<uint64_t>(8ull + layout.nRiffSize, src.Size());
  uint64_t off = 12;
  // Stopping at 65536 chunks bounds memory; if more remain, off falls short of the end and
  // bComplete stays false.
  while (off + 8 <= nEnd && layout.chunks.size() < 65536) {
    CRiffChunk c;
    c.nOffset = off;
    if (!src.BE32(off, c.nType) || !src.LE32(off + 4, c.nSize) || c.DataOffset() + c.nSize > nEnd) break;
    const int nIndex = static_cast<int>(layout.chunks.size());
    if (c.nType == FourCc("VP8X") && layout.nVp8x < 0) layout.nVp8x = nIndex;
    if (c.nType == FourCc("EXIF") && layout.nExif < 0) layout.nExif = nIndex;
    if ((c.nType == FourCc("VP8 ") || c.nType == FourCc("VP8L") || c.nType == FourCc("ANMF")) && layout.nImage < 0)
      layout.nImage = nIndex;
    layout.chunks.push_back(c);
    // A 5-byte chunk at 12 puts off at 26, which fits RIFF size 18, or 17 without the pad.
    off = c.End();
  }
  // The last chunk's pad byte may be missing from a file whose RIFF size leaves it out.
  layout.bComplete = (off == 8ull + layout.nRiffSize || (off == 9ull + layout.nRiffSize && !layout.chunks.empty() &&
                                                          (layout.chunks.back().nSize & 1))) &&
                     off <= src.Size() + 1 && 8ull + layout.nRiffSize <= src.Size();
  return true;
}

bool ReadWebpExif(CByteSource& src, const CWebpLayout& layout, std::vector<uint8_t>& block) {
  if (layout.nExif < 0) return false;
  const CRiffChunk& c = layout.chunks[static_cast<size_t>(layout.nExif)];
  // Six bytes above the block limit leave room for the prefix removed below.
  if (c.nSize > kMaxTiffBlock + 6 || !src.ReadExact(c.DataOffset(), c.nSize, block)) return false;
  if (block.size() >= 6 && std::memcmp(block.data(), "Exif\0\0", 6) == 0) block.erase(block.begin(), block.begin() + 6);
  return !block.empty();
}
