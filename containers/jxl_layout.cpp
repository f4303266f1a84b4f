/*
 * Recognises JPEG XL, indexes the boxes of a container and pulls the Exif block out of it.
 * ParseJxlLayout has to run first: ReadJxlExif finds its boxes only through the indices left in
 * the layout, and relies on the parser having seen at least 4 data bytes in a brob box. Plain and
 * decompressed data both end in BlockFromExifBox, because a brob box holds the same bytes a plain
 * Exif box would.
 */
#include "containers/jxl_layout.h"

#include <brotli/decode.h>

#include <cstring>

#include "engine/byte_reader.h"
#include "engine/exif_format.h"
#include "platform/lazy_library.h"

namespace {

// Brotli data decompressed, at most nMax bytes; false when it is broken, cut short or
// longer.
bool Unbrotli(const std::vector<uint8_t>& in, size_t nMax, std::vector<uint8_t>& out) {
  static const auto pCreate = LAZY_FUNCTION(kBrotliDecoderLibrary, BrotliDecoderCreateInstance);
  static const auto pDecompress = LAZY_FUNCTION(kBrotliDecoderLibrary, BrotliDecoderDecompressStream);
  static const auto pDestroy = LAZY_FUNCTION(kBrotliDecoderLibrary, BrotliDecoderDestroyInstance);
  if (!pCreate || !pDecompress || !pDestroy) return false;
  BrotliDecoderState* s = pCreate(nullptr, nullptr, nullptr);
  if (!s) return false;
  size_t nIn = in.size();
  const uint8_t* pIn = in.data();
  out.clear();
  uint8_t buf[16384];
  BrotliDecoderResult r = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
  // Each round yields at most one buffer of output. Input that runs out early gives
  // NEEDS_MORE_INPUT, which ends the loop and counts as failure.
  while (r == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
    size_t nOut = sizeof(buf);
    uint8_t* pOut = buf;
    r = pDecompress(s, &nIn, &pIn, &nOut, &pOut, nullptr);
    const size_t got = sizeof(buf) - nOut;
    // Checked before appending, so out cannot grow past nMax however far a small input expands. It
    // breaks instead of returning because the decoder must still be destroyed.
    if (out.size() + got > nMax) {
      r = BROTLI_DECODER_RESULT_ERROR;
      break;
    }
    out.insert(out.end(), buf, buf + got);
  }
  pDestroy(s);
  return r == BROTLI_DECODER_RESULT_SUCCESS;
}

// An Exif box's data: the TIFF header offset, then the block.
bool BlockFromExifBox(std::vector<uint8_t>& data, std::vector<uint8_t>& block) {
  if (data.size() < 4) return false;
  // Summed in 64 bits, since 4 + 0xFFFFFFFF would wrap to 3 in 32. Offset 0 starts the block at
  // byte 4, offset 6 at byte 10; a start at or past the end is refused, so the block is not empty
  // on success.
  const uint64_t nStart = 4 + uint64_t(LoadBE32(data.data()));
  if (nStart >= data.size()) return false;
  block.assign(data.begin() + static_cast<ptrdiff_t>(nStart), data.end());
  return true;
}

}  // namespace

bool IsJxlStart(const uint8_t* p, size_t n) {
  return (n >= 2 && p[0] == 0xFF && p[1] == 0x0A) || (n >= 12 && std::memcmp(p, kJxlSignature, 12) == 0);
}

bool ParseJxlLayout(CByteSource& src, CJxlLayout& layout) {
  layout = CJxlLayout{};
  uint8_t head[12] = {};
  const size_t nHead = src.Size() < 12 ? static_cast<size_t>(src.Size()) : 12;
  if (!src.Get(0, nHead, head) || !IsJxlStart(head, nHead)) return false;
  // The container signature starts with 0, so FF can only be the bare form here.
  if (head[0] == 0xFF) {
    layout.bBareCodestream = true;
    return true;
  }
  layout.bComplete = ReadChildBoxes(src, 0, src.Size(), layout.boxes, 65536);
  for (size_t i = 0; i < layout.boxes.size(); ++i) {
    const CBoxSpan& b = layout.boxes[i];
    const int nIndex = static_cast<int>(i);
    if (b.nType == FourCc("Exif") && layout.nExif < 0) layout.nExif = nIndex;
    if ((b.nType == FourCc("jxlc") || b.nType == FourCc("jxlp")) && layout.nCodestream < 0) layout.nCodestream = nIndex;
    uint32_t nInner = 0;
    if (b.nType == FourCc("brob") && layout.nBrobExif < 0 && b.DataSize() >= 4 && src.BE32(b.DataOffset(), nInner) &&
        nInner == FourCc("Exif"))
      layout.nBrobExif = nIndex;
  }
  return true;
}

bool ReadJxlExif(CByteSource& src, const CJxlLayout& layout, std::vector<uint8_t>& block) {
  std::vector<uint8_t> data;
  if (layout.nExif >= 0) {
    const CBoxSpan& b = layout.boxes[static_cast<size_t>(layout.nExif)];
    // The extra 4 bytes are the offset field. A plain box that fails ends the search; the brob box
    // is not tried.
    if (b.DataSize() > kMaxTiffBlock + 4 || !src.ReadExact(b.DataOffset(), b.DataSize(), data)) return false;
    return BlockFromExifBox(data, block);
  }
  if (layout.nBrobExif >= 0) {
    const CBoxSpan& b = layout.boxes[static_cast<size_t>(layout.nBrobExif)];
    std::vector<uint8_t> packed;
    // Brotli packs a block of Exif entries well, but not beyond this.
    if (b.DataSize() > kMaxTiffBlock || !src.ReadExact(b.DataOffset() + 4, b.DataSize() - 4, packed)) return false;
    if (!Unbrotli(packed, kMaxTiffBlock + 4, data)) return false;
    return BlockFromExifBox(data, block);
  }
  return false;
}
