/*
 * Plans a WebP with its Exif block replaced, added or removed. The parsed chunk list is walked
 * once to build a body plan of copied runs and new bytes; the RIFF header is made last, because
 * its size depends on that body. The caller's plan is filled only after the last check, so a
 * refusal leaves it untouched.
 */
#include "containers/webp_rewrite.h"

#include <algorithm>
#include <cstring>

#include "containers/iso_box.h"
#include "containers/webp_layout.h"
#include "engine/byte_reader.h"

namespace {

constexpr uint8_t kFlagAlpha = 0x10;
constexpr uint8_t kFlagExif = 0x08;
constexpr uint8_t kFlagXmp = 0x04;
// The RIFF size is 32 bits; the content after it must stay below 4 GiB.
constexpr uint64_t kMaxRiffSize = 0xFFFFFFFEull;

// The stored size excludes the pad byte: 5 bytes of data give a 14-byte chunk whose size field
// says 5.
std::vector<uint8_t> MakeChunk(const char* fourcc, const uint8_t* p, size_t n) {
  std::vector<uint8_t> c(8 + n + (n & 1), 0);
  std::memcpy(c.data(), fourcc, 4);
  StoreLE32(&c[4], static_cast<uint32_t>(n));
  if (n) std::memcpy(c.data() + 8, p, n);
  return c;
}

void StoreLE24(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
  p[2] = uint8_t(v >> 16);
}

// The VP8X chunk a simple file gets: the canvas and alpha of its one picture.
bool MakeVp8x(CByteSource& src, const CRiffChunk& image, uint8_t nFlags, std::vector<uint8_t>& out) {
  uint32_t nWidth = 0, nHeight = 0;
  if (image.nType == FourCc("VP8 ")) {
    // Frame tag (3; bit 0 clear on a key frame) | 9D 01 2A | width (2, LE, 14 bits)
    // | height (2, LE, 14 bits); the top two bits of each are a scale.
    uint8_t h[10];
    if (image.nSize < 10 || !src.Get(image.DataOffset(), 10, h) || (h[0] & 1) || h[3] != 0x9D || h[4] != 0x01 ||
        h[5] != 0x2A)
      return false;
    nWidth = LoadLE16(h + 6) & 0x3FFF;
    nHeight = LoadLE16(h + 8) & 0x3FFF;
  } else {
    // 2F | width - 1 (14 bits) | height - 1 (14 bits) | alpha used (1) | version (3).
    uint8_t h[5];
    if (image.nSize < 5 || !src.Get(image.DataOffset(), 5, h) || h[0] != 0x2F) return false;
    // The four bytes after the signature form one little-endian word: width in bits 0-13, height
    // in 14-27, alpha in bit 28.
    const uint32_t v = LoadLE32(h + 1);
    nWidth = (v & 0x3FFF) + 1;
    nHeight = ((v >> 14) & 0x3FFF) + 1;
    if (v & (1u << 28)) nFlags |= kFlagAlpha;
  }
  if (nWidth == 0 || nHeight == 0) return false;
  uint8_t data[10] = {nFlags, 0, 0, 0};
  // Stored less one, so a width of 1920 becomes 1919, bytes 7F 07 00. The zero check above keeps
  // this from wrapping.
  StoreLE24(data + 4, nWidth - 1);
  StoreLE24(data + 7, nHeight - 1);
  out = MakeChunk("VP8X", data, sizeof(data));
  return true;
}

}  // namespace

RewriteRefusal PlanWebpRewrite(CByteSource& src, const std::vector<uint8_t>* pBlock, CRewritePlan& plan) {
  CWebpLayout layout;
  // An incomplete walk is refused because bytes between its stopping point and the RIFF end would
  // be in neither the body nor the tail.
  if (!ParseWebpLayout(src, layout) || !layout.bComplete || layout.chunks.empty()) return RewriteRefusal::kMalformed;
  const uint64_t nRiffEnd = 8 + uint64_t(layout.nRiffSize);
  const std::vector<CRiffChunk>& chunks = layout.chunks;
  const CRiffChunk& first = chunks.front();
  const bool bExtended = first.nType == FourCc("VP8X");
  if (!bExtended && first.nType != FourCc("VP8 ") && first.nType != FourCc("VP8L")) return RewriteRefusal::kMalformed;
  if (bExtended && first.nSize < 10) return RewriteRefusal::kMalformed;

  // The new content after "WEBP".
  CRewritePlan body;
  bool bHaveXmp = false;
  // Looked up ahead of the main loop, since a new VP8X chunk precedes the others and its flags
  // must already tell of XMP.
  for (const CRiffChunk& c : chunks) bHaveXmp |= c.nType == FourCc("XMP ");
  const std::vector<uint8_t> exif = pBlock ? MakeChunk("EXIF", pBlock->data(), pBlock->size()) : std::vector<uint8_t>();
  if (!bExtended && pBlock) {
    std::vector<uint8_t> vp8x;
    if (!MakeVp8x(src, first, static_cast<uint8_t>(kFlagExif | (bHaveXmp ? kFlagXmp : 0)), vp8x))
      return RewriteRefusal::kMalformed;
    body.Add(vp8x);
  }
  bool bPlaced = false;
  for (size_t i = 0; i < chunks.size(); ++i) {
    const CRiffChunk& c = chunks[i];
    const bool bExif = c.nType == FourCc("EXIF");
    // The first EXIF or XMP chunk met fixes the place, even when removing. An XMP chunk is still
    // copied after the new block, while EXIF chunks are skipped, including one that follows the
    // XMP.
    if (bExif || (c.nType == FourCc("XMP ") && !bPlaced)) {
      if (pBlock && !bPlaced) body.Add(exif);
      bPlaced = true;
      if (bExif) continue;
    }
    if (i == 0 && bExtended) {
      uint8_t flags;
      if (!src.Get(c.DataOffset(), 1, &flags)) return RewriteRefusal::kMalformed;
      flags = static_cast<uint8_t>(pBlock ? (flags | kFlagExif) : (flags & ~kFlagExif));
      // Only the flags byte is replaced; the header before it and the remaining data after it come
      // from the old file.
      body.Copy(c.nOffset, 8);
      body.Add(&flags, 1);
      body.Copy(c.DataOffset() + 1, c.End() - c.DataOffset() - 1);
    } else if (c.End() > nRiffEnd) {
      // The last chunk's pad byte, which some writers leave out, is put back.
      static const uint8_t kPad = 0;
      body.Copy(c.nOffset, nRiffEnd - c.nOffset);
      body.Add(&kPad, 1);
    } else {
      body.Copy(c.nOffset, c.End() - c.nOffset);
    }
  }
  if (pBlock && !bPlaced) body.Add(exif);

  // The 4 counts "WEBP": a 100-byte body gives a RIFF size of 104 and, before any tail, a file of
  // 112 bytes.
  const uint64_t nNewRiffSize = 4 + body.Size();
  if (nNewRiffSize > kMaxRiffSize) return RewriteRefusal::kTooLarge;
  uint8_t riff[12] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'E', 'B', 'P'};
  StoreLE32(riff + 4, static_cast<uint32_t>(nNewRiffSize));
  plan.Add(riff, sizeof(riff));
  plan.Append(body);
  // With the last pad left out of the RIFF size, End() is one past nRiffEnd, so a byte there is
  // not copied after kPad. It may also lie past the file's end, hence the comparison before
  // subtracting.
  const uint64_t nTail = std::max(nRiffEnd, chunks.back().End());
  if (nTail < src.Size()) plan.Copy(nTail, src.Size() - nTail);
  return RewriteRefusal::kNone;
}
