/*
 * Checks how a PNG is rewritten to carry a new Exif block or none. Each test builds whole files in
 * memory from chunks, passes them with PlanPngRewrite to RunRewrite, and compares the output byte
 * for byte, or the refusal code for broken input. A null block pointer asks for deletion.
 */
#include "containers/png_rewrite.h"

#include <gtest/gtest.h>

#include "tests/container_bytes.h"

namespace {

// The two blocks differ in byte order, so an old one left in the output cannot pass for the new
// one.
const Bytes kBlock = L("II*\0\x08\0\0\0\0\0\0\0\0\0");
const Bytes kOldBlock = L("MM\0*\0\0\0\x08\0\0\0\0\0\0");

Bytes Rewrite(const Bytes& file, const Bytes* pBlock) {
  Bytes out;
  EXPECT_EQ(RunRewrite(PlanPngRewrite, file, pBlock, out), RewriteRefusal::kNone);
  return out;
}

// The body is plain text under any chunk type, even zTXt, so the cases expect a match by keyword,
// without inflating.
Bytes RawProfile(const std::string& type) {
  return PngChunk(type, B(std::string("Raw profile type exif") + '\0' + "\nexif\n      14\n4d4d002a0000000800000000\n"));
}

// An eXIf ahead of the picture data is replaced where it stood, here before the text chunk;
// otherwise the new one goes right before the first IDAT.
TEST(PngRewrite, NewChunkGoesBeforeThePictureOrInTheOldOnesPlace) {
  const Bytes ihdr = PngIhdr(), idat = PngIdat(), iend = PngIend();
  const Bytes text = PngChunk("tEXt", B(std::string("Title") + '\0' + "x"));
  const Bytes exif = PngChunk("eXIf", kBlock);
  const Bytes oldExif = PngChunk("eXIf", kOldBlock);
  struct {
    const char* name;
    Bytes before, after;
  } cases[] = {
      {"none", PngSignature() + ihdr + text + idat + idat + iend, PngSignature() + ihdr + text + exif + idat + idat + iend},
      {"before IDAT", PngSignature() + ihdr + oldExif + text + idat + iend, PngSignature() + ihdr + exif + text + idat + iend},
      {"after IDAT", PngSignature() + ihdr + idat + oldExif + iend, PngSignature() + ihdr + exif + idat + iend},
      {"raw profiles", PngSignature() + ihdr + RawProfile("zTXt") + idat + RawProfile("tEXt") + RawProfile("iTXt") + iend,
       PngSignature() + ihdr + exif + idat + iend},
      {"after IEND", PngSignature() + ihdr + idat + iend + B("tail"), PngSignature() + ihdr + exif + idat + iend + B("tail")},
  };
  for (const auto& c : cases) EXPECT_EQ(Rewrite(c.before, &kBlock), c.after) << c.name;
}

TEST(PngRewrite, DeleteTakesOutEveryExifChunkAndNothingElse) {
  const Bytes ihdr = PngIhdr(), idat = PngIdat(), iend = PngIend();
  // Shares the keyword's beginning with an Exif profile; only the last word differs, so a prefix
  // match would wrongly drop it.
  const Bytes keep = PngChunk("zTXt", B(std::string("Raw profile type xmp") + '\0' + '\0' + "zz"));
  const Bytes png = PngSignature() + ihdr + PngChunk("eXIf", kOldBlock) + keep + idat + RawProfile("tEXt") + iend;
  EXPECT_EQ(Rewrite(png, nullptr), PngSignature() + ihdr + keep + idat + iend);
  const Bytes plain = PngSignature() + ihdr + idat + iend;
  EXPECT_EQ(Rewrite(plain, nullptr), plain);
}

TEST(PngRewrite, BrokenChunksAreRefused) {
  const Bytes ihdr = PngIhdr(), idat = PngIdat(), iend = PngIend();
  Bytes tooLong = PngSignature() + ihdr + idat + iend;
  // Offset 3 is the low byte of the big-endian length. Only 16 bytes follow IDAT's data, its CRC
  // and the 12-byte IEND, so 40 more overshoots.
  tooLong[8 + ihdr.size() + 3] += 40;  // IDAT's length runs past the end
  const Bytes cases[] = {
      B("\x89PNG\r\n\x1a\x0b") + ihdr + idat + iend,   // signature
      PngSignature() + idat + ihdr + iend,            // IHDR not first
      PngSignature() + ihdr + iend,                   // no picture
      PngSignature() + ihdr + idat,                   // cut before IEND
      tooLong,
      PngSignature() + ihdr + BE32(0x80000000u) + B("IDAT") + iend,  // length over 2^31 - 1
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    Bytes out;
    EXPECT_EQ(RunRewrite(PlanPngRewrite, cases[i], &kBlock, out), RewriteRefusal::kMalformed) << i;
  }
}

}  // namespace
