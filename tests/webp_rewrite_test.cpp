#include "containers/webp_rewrite.h"

#include <gtest/gtest.h>

#include "tests/container_bytes.h"

namespace {

const Bytes kBlock = L("II*\0\x08\0\0\0\0\0\0\0\0");  // odd: the chunk gets a pad byte
const Bytes kExif = RiffChunk("EXIF", kBlock);

// A VP8 key frame of 64 x 48 (only its header matters here) and a VP8L picture of
// 3 x 2 with alpha.
const Bytes kVp8 = RiffChunk("VP8 ", Bytes{0x10, 0x02, 0x00, 0x9D, 0x01, 0x2A, 64, 0x40, 48, 0x80, 1, 2, 3, 4});
const Bytes kVp8l = RiffChunk("VP8L", Bytes{0x2F, 0x02, 0x40, 0x00, 0x10, 0xAA, 0xBB});

Bytes Vp8x(uint8_t flags, uint32_t w, uint32_t h) {
  return RiffChunk("VP8X", Bytes{flags, 0, 0, 0, uint8_t(w - 1), uint8_t((w - 1) >> 8), 0, uint8_t(h - 1),
                                 uint8_t((h - 1) >> 8), 0});
}

Bytes Rewrite(const Bytes& file, const Bytes* pBlock) {
  Bytes out;
  EXPECT_EQ(RunRewrite(PlanWebpRewrite, file, pBlock, out), RewriteRefusal::kNone);
  return out;
}

TEST(WebpRewrite, ExifChunkFlagAndRiffSize) {
  const Bytes xmp = RiffChunk("XMP ", B("<x/>"));
  const Bytes oldExif = RiffChunk("EXIF", L("MM\0*\0\0\0\x08\0\0"));
  const Bytes iccp = RiffChunk("ICCP", B("icc!"));
  struct {
    const char* name;
    Bytes before, after;
  } cases[] = {
      {"simple VP8 gets VP8X", Riff(kVp8), Riff(Vp8x(0x08, 64, 48) + kVp8 + kExif)},
      {"simple VP8L keeps alpha", Riff(kVp8l), Riff(Vp8x(0x18, 3, 2) + kVp8l + kExif)},
      {"simple with XMP", Riff(kVp8 + xmp), Riff(Vp8x(0x0C, 64, 48) + kVp8 + kExif + xmp)},
      {"replaced in place", Riff(Vp8x(0x2C, 64, 48) + iccp + kVp8 + oldExif + xmp),
       Riff(Vp8x(0x2C, 64, 48) + iccp + kVp8 + kExif + xmp)},
      {"added before XMP", Riff(Vp8x(0x04, 64, 48) + kVp8 + xmp), Riff(Vp8x(0x0C, 64, 48) + kVp8 + kExif + xmp)},
      {"added last", Riff(Vp8x(0x00, 64, 48) + kVp8), Riff(Vp8x(0x08, 64, 48) + kVp8 + kExif)},
      {"second EXIF dropped", Riff(Vp8x(0x08, 64, 48) + kVp8 + oldExif + oldExif),
       Riff(Vp8x(0x08, 64, 48) + kVp8 + kExif)},
      {"bytes after RIFF kept", Riff(Vp8x(0, 64, 48) + kVp8) + B("xyz"), Riff(Vp8x(0x08, 64, 48) + kVp8 + kExif) + B("xyz")},
  };
  for (const auto& c : cases) EXPECT_EQ(Rewrite(c.before, &kBlock), c.after) << c.name;

  // A last chunk of odd size whose pad byte is missing gets it before the new chunk.
  Bytes unpadded = Riff(Vp8x(0, 64, 48) + kVp8 + RiffChunk("ABCD", B("odd")));
  unpadded.pop_back();
  unpadded[4] -= 1;
  EXPECT_EQ(Rewrite(unpadded, &kBlock), Riff(Vp8x(0x08, 64, 48) + kVp8 + RiffChunk("ABCD", B("odd")) + kExif));
}

TEST(WebpRewrite, DeleteClearsTheFlag) {
  const Bytes xmp = RiffChunk("XMP ", B("<x/>"));
  const Bytes oldExif = RiffChunk("EXIF", L("MM\0*\0\0\0\x08\0\0"));
  EXPECT_EQ(Rewrite(Riff(Vp8x(0x0C, 64, 48) + kVp8 + oldExif + xmp), nullptr), Riff(Vp8x(0x04, 64, 48) + kVp8 + xmp));
  EXPECT_EQ(Rewrite(Riff(kVp8 + oldExif), nullptr), Riff(kVp8));
  EXPECT_EQ(Rewrite(Riff(kVp8l), nullptr), Riff(kVp8l));
}

TEST(WebpRewrite, BrokenFilesAreRefused) {
  Bytes longRiff = Riff(kVp8);
  longRiff[4] += 2;  // RIFF size past the end of the file
  Bytes longChunk = Riff(kVp8 + RiffChunk("XMP ", B("ab")));
  longChunk[longChunk.size() - 6] = 9;  // XMP's size past the RIFF end
  Bytes rifx = Riff(kVp8);
  rifx[3] = 'X';
  Bytes interFrame = Riff(kVp8);
  interFrame[20] |= 1;
  const Bytes cases[] = {
      rifx,
      B("RIFF") + LE32(4) + B("WEBP"),                 // no chunk
      Riff(RiffChunk("XMP ", B("ab")) + kVp8),         // picture not first
      Riff(RiffChunk("VP8X", B("short"))),             // VP8X too short
      longRiff, longChunk,
      interFrame,                                      // no canvas size to be had
      Riff(RiffChunk("VP8L", Bytes{0x2E, 0, 0, 0, 0})),
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Bytes out;
    EXPECT_EQ(RunRewrite(PlanWebpRewrite, cases[i], &kBlock, out), RewriteRefusal::kMalformed) << i;
  }
}

}  // namespace
