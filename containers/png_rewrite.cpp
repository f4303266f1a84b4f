/*
 * Plans the new PNG file as copied ranges of the old one plus one added chunk. All refusals come
 * before the first piece, so a refused file leaves the plan untouched. PlanPngRewrite also makes
 * sure zlib can be loaded before MakeExifChunk needs it, since that function cannot report a
 * failure.
 */
#include "containers/png_rewrite.h"

#include <cstring>

#include "containers/iso_box.h"
#include "containers/png_layout.h"

namespace {

constexpr uint32_t kMaxChunkLength = 0x7FFFFFFFu;

std::vector<uint8_t> MakeExifChunk(const std::vector<uint8_t>& block) {
  // Length, type and CRC take 12 bytes: a block of 100 makes a chunk of 112, with the CRC at byte
  // 108.
  std::vector<uint8_t> chunk(12 + block.size());
  const uint32_t n = static_cast<uint32_t>(block.size());
  const uint8_t head[8] = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n), 'e', 'X', 'I', 'f'};
  std::memcpy(chunk.data(), head, 8);
  if (!block.empty()) std::memcpy(chunk.data() + 8, block.data(), block.size());
  uint32_t c = 0;
  PngCrc(c, chunk.data() + 4, 4 + size_t{n});  // zlib is there: the plan checked
  const uint8_t tail[4] = {uint8_t(c >> 24), uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
  std::memcpy(chunk.data() + 8 + n, tail, 4);
  return chunk;
}

}  // namespace

RewriteRefusal PlanPngRewrite(CByteSource& src, const std::vector<uint8_t>* pBlock, CRewritePlan& plan) {
  CPngLayout layout;
  if (!ParsePngLayout(src, layout) || !layout.bComplete || layout.nFirstIdat < 0) return RewriteRefusal::kMalformed;
  if (pBlock && pBlock->size() > kMaxChunkLength) return RewriteRefusal::kTooLarge;
  uint32_t nCrc = 0;
  // Summing zero bytes only tests that zlib loads. Removing Exif needs no new CRC, so it works
  // without zlib.
  if (pBlock && !PngCrc(nCrc, nullptr, 0)) return RewriteRefusal::kUnsupported;  // no zlib to sum the chunk
  const std::vector<CPngChunk>& chunks = layout.chunks;
  // The new chunk takes the place of an old one before the picture data, else it goes
  // before the first IDAT.
  size_t nInsertBefore = static_cast<size_t>(layout.nFirstIdat);
  // Only an eXIf chunk sets the place; an old raw profile is dropped where it stands.
  if (layout.nExif >= 0 && layout.nExif < layout.nFirstIdat) nInsertBefore = static_cast<size_t>(layout.nExif);

  plan.Copy(0, 8);
  for (size_t i = 0; i < chunks.size(); ++i) {
    const CPngChunk& c = chunks[i];
    // This must come before the skip below, or the new chunk would be lost when it replaces the
    // old eXIf at the same index.
    if (i == nInsertBefore && pBlock) plan.Add(MakeExifChunk(*pBlock));
    if (c.nType == FourCc("eXIf") || IsRawProfileExifChunk(src, c)) continue;
    plan.Copy(c.nOffset, c.End() - c.nOffset);
  }
  plan.Copy(chunks.back().End(), src.Size() - chunks.back().End());
  return RewriteRefusal::kNone;
}
