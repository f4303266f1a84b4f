// The container layer: the Exif block found in HEIF, PNG, WebP and JPEG XL files built
// around a known block, the layouts a rewriter works from, and malformed containers
// (each case a small built file with one thing wrong).
#include <gtest/gtest.h>

#include "containers/heif_layout.h"
#include "containers/jxl_layout.h"
#include "containers/photo_exif.h"
#include "containers/png_layout.h"
#include "containers/webp_layout.h"
#include "engine/exif.h"
#include "tests/container_builder.h"
#include "tests/exif_builder.h"

namespace {

// Puts entries in IFD0, the Exif IFD and the GPS IFD, so that a comparison of entry counts per IFD
// has something to find in each of the three.
std::string TestBlock() {
  CExifBuilder b(true);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Short(0x0112, 6);
  b.Ifd(kIfdExif).Rational(0x829A, {{1, 250}});
  b.Ifd(kIfdGps).Bytes(0x0000, kTypeByte, std::string("\x02\x02\x00\x00", 4));
  return b.Block();
}

// What one reading gave: the result, the kind found and the block. MalformedFiles compares load
// alone; the kind and the block are compared only where a load is expected.
struct CRead {
  ExifLoad load;
  PhotoKind kind;
  std::string block;
};

// Reads through ReadPhotoExif, without the model. The block is turned from a byte vector into a
// string so that it compares directly with what the builders return.
CRead Read(const std::string& file) {
  CMemorySource src(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  CRead r;
  std::vector<uint8_t> block;
  r.load = ReadPhotoExif(src, r.kind, block);
  r.block.assign(block.begin(), block.end());
  return r;
}

// Takes the Exif item's bytes as they are, with nothing put before them, so a case can give
// another TIFF header offset than 6, or a payload too short to hold the 4-byte offset at all.
// Callers that want a good payload pass it through HeifExifPayload first.
CHeifSpec Heif(const std::string& payload) {
  CHeifSpec s;
  s.payload = payload;
  return s;
}

// Starts from a spec that builds a good file and lets change turn single knobs, so a case differs
// from the good file only in what its lambda names. The lambda must take the spec by reference; a
// change made to a copy would be lost and the case would test the good file again.
template <typename F>
CHeifSpec HeifWith(F change) {
  CHeifSpec s = Heif(HeifExifPayload(TestBlock()));
  change(s);
  return s;
}

// The length 6 is needed because the literal holds zero bytes: built from the bare literal, the
// string would end after "Exif".
std::string Exif6(const std::string& block) { return std::string("Exif\0\0", 6) + block; }

}  // namespace

// Every container gives the block it carries, byte for byte, and the model loaded
// from it has the entries of the same block in a JPEG.
TEST(Containers, EachKindGivesItsBlock) {
  const std::string block = TestBlock();
  const std::string png = PngStart() + PngIdat() + PngEnd();
  // In the raw profile cases "Raw profile type exif" is 21 characters; tEXt takes 22 with the
  // keyword's zero, zTXt 23 with the compression method byte 0 after it. Where both a raw profile
  // and eXIf are present, the raw profile comes first in the file, so taking the first one found
  // would fail the case.
  struct {
    const char* what;
    std::string file;
    PhotoKind kind;
  } cases[] = {
      {"JPEG", MakeJpeg(block), PhotoKind::kJpeg},
      {"HEIF, one extent in the file", MakeHeif(Heif(HeifExifPayload(block))), PhotoKind::kHeif},
      {"HEIF, three extents", MakeHeif(HeifWith([](CHeifSpec& s) { s.nExtents = 3; })), PhotoKind::kHeif},
      {"HEIF, the payload in idat", MakeHeif(HeifWith([](CHeifSpec& s) { s.nMethod = 1; })), PhotoKind::kHeif},
      {"HEIF, iloc version 2, 8-byte fields",
       MakeHeif(HeifWith([](CHeifSpec& s) { s.nIlocVersion = 2; s.nOffsetSize = s.nLengthSize = 8; })), PhotoKind::kHeif},
      {"HEIF, iloc version 0", MakeHeif(HeifWith([](CHeifSpec& s) { s.nIlocVersion = 0; })), PhotoKind::kHeif},
      {"HEIF, meta with a 64-bit size", MakeHeif(HeifWith([](CHeifSpec& s) { s.bMeta64 = true; })), PhotoKind::kHeif},
      {"HEIF, meta of size 0 (to the end)", MakeHeif(HeifWith([](CHeifSpec& s) { s.bMetaToEnd = true; })), PhotoKind::kHeif},
      {"HEIF, a 20-deep nest in meta", MakeHeif(HeifWith([](CHeifSpec& s) { s.nNesting = 20; })), PhotoKind::kHeif},
      {"HEIF, offset 0 before Exif\\0\\0", MakeHeif(Heif(Be32(0) + Exif6(block))), PhotoKind::kHeif},
      {"AVIF brand", MakeHeif(HeifWith([](CHeifSpec& s) { s.majorBrand = "avif"; })), PhotoKind::kHeif},
      {"PNG eXIf before IDAT", PngStart() + PngChunk("eXIf", block) + PngIdat() + PngEnd(), PhotoKind::kPng},
      {"PNG eXIf after IDAT", PngStart() + PngIdat() + PngChunk("eXIf", block) + PngEnd(), PhotoKind::kPng},
      {"PNG eXIf with Exif\\0\\0", PngStart() + PngChunk("eXIf", Exif6(block)) + PngIdat() + PngEnd(), PhotoKind::kPng},
      {"PNG zTXt raw profile",
       PngStart() + PngChunk("zTXt", std::string("Raw profile type exif\0\0", 23) + Deflate(RawProfileText(Exif6(block)))) +
           PngIdat() + PngEnd(),
       PhotoKind::kPng},
      {"PNG tEXt raw profile",
       PngStart() + PngIdat() + PngChunk("tEXt", std::string("Raw profile type exif\0", 22) + RawProfileText(Exif6(block))) +
           PngEnd(),
       PhotoKind::kPng},
      {"PNG eXIf wins over a raw profile",
       PngStart() + PngChunk("tEXt", std::string("Raw profile type exif\0", 22) + RawProfileText("Exif\0\0MM\0*junk")) +
           PngChunk("eXIf", block) + PngIdat() + PngEnd(),
       PhotoKind::kPng},
      {"WebP EXIF", MakeWebp(RiffChunk("VP8X", std::string(10, '\x08')) + RiffChunk("VP8 ", "abc") + RiffChunk("EXIF", block)),
       PhotoKind::kWebp},
      {"WebP EXIF with Exif\\0\\0", MakeWebp(RiffChunk("VP8L", "abcde") + RiffChunk("EXIF", Exif6(block))), PhotoKind::kWebp},
      {"JPEG XL Exif box", JxlStart() + IsoBox("jxlc", "\xFF\x0A") + IsoBox("Exif", Be32(0) + block), PhotoKind::kJxl},
      {"JPEG XL Exif box with offset 6", JxlStart() + IsoBox("Exif", Be32(6) + Exif6(block)) + IsoBox("jxlc", "x"),
       PhotoKind::kJxl},
      {"JPEG XL brob", JxlStart() + IsoBox("brob", "Exif" + Brotli(Be32(0) + block)) + IsoBox("jxlc", "x"), PhotoKind::kJxl},
  };
  // The reference for the entry counts: the same block loaded from a JPEG. Without it there is
  // nothing to compare with, hence the ASSERT on the load.
  CMyExif jpeg;
  ASSERT_EQ(LoadJpeg(jpeg, block), ExifLoad::kLoaded);
  for (const auto& c : cases) {
    const CRead r = Read(c.file);
    EXPECT_EQ(r.load, ExifLoad::kLoaded) << c.what;
    EXPECT_EQ(r.kind, c.kind) << c.what;
    // Equality also proves that a leading "Exif\0\0" is taken off, even in the HEIF case whose
    // offset field says 0 and so points at that prefix and not at the TIFF header.
    EXPECT_EQ(r.block, block) << c.what;
    CMyExif exif;
    // The second way in, through the model. A failure here ends the whole test, so the cases after
    // it do not run, while the EXPECT lines above let the loop go on.
    ASSERT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(c.file.data()), c.file.size(), "mem"), ExifLoad::kLoaded) << c.what;
    EXPECT_EQ(exif.GetKind(), c.kind) << c.what;
    for (int i = 0; i < kIfdCount; ++i) EXPECT_EQ(exif.GetEntryCount(i), jpeg.GetEntryCount(i)) << c.what;
  }
  (void)png;
}

// Damaged or odd containers: a result, never a crash or a read past the end (the
// sanitizer builds check the latter).
TEST(Containers, MalformedFiles) {
  const std::string block = TestBlock();
  const std::string heif = MakeHeif(Heif(HeifExifPayload(block)));
  const std::string png = PngStart() + PngChunk("eXIf", block) + PngIdat() + PngEnd();
  // Drops the last n bytes. n must not exceed the size: the subtraction would wrap and substr
  // would return the whole string, uncut.
  auto cut = [](const std::string& s, size_t n) { return s.substr(0, s.size() - n); };
  // Overwrites bytes at delta from the first occurrence of at, keeping the length of the file. A
  // delta of size_t(-4) wraps round to four bytes before the match, which is where the size of a
  // box or the length of a PNG chunk stands, just ahead of its type. The string is taken by value,
  // so heif and png stay whole for the next case.
  auto patch = [](std::string s, const std::string& at, size_t delta, const std::string& bytes) {
    s.replace(s.find(at) + delta, bytes.size(), bytes);
    return s;
  };
  // Some numbers are tied to the builders. The extent past the end needs 1000 extra bytes because
  // the 245-byte meta follows the payload, while idat holds just the payload, so 1 is enough.
  // Cutting 60 bytes off the PNG removes IEND (12) and IDAT (26) and then 22 bytes of eXIf. The
  // iloc count of -2 needs version 2, since the earlier versions write only 16 bits of it.
  // Replacing the 4 bytes at 16 overwrites "mif1", which would otherwise stay as a compatible
  // brand.
  struct {
    const char* what;
    std::string file;
    // kNoExif for every case but one: the damage leaves the kind recognizable. Only the file whose
    // brands are all "isom" is kNotPhoto.
    ExifLoad result;
  } cases[] = {
      {"HEIF without an Exif item", MakeHeif(HeifWith([](CHeifSpec& s) { s.bExifItem = false; })), ExifLoad::kNoExif},
      {"HEIF extent past the end", MakeHeif(HeifWith([](CHeifSpec& s) { s.nExtraLength = 1000; })), ExifLoad::kNoExif},
      {"HEIF extent past idat", MakeHeif(HeifWith([](CHeifSpec& s) { s.nMethod = 1; s.nExtraLength = 1; })), ExifLoad::kNoExif},
      {"HEIF construction method 2", MakeHeif(HeifWith([](CHeifSpec& s) { s.nMethod = 2; })), ExifLoad::kNoExif},
      {"HEIF iloc count beyond its box", MakeHeif(HeifWith([](CHeifSpec& s) { s.nIlocCount = 60000; })), ExifLoad::kNoExif},
      {"HEIF iloc count 2^32-2", MakeHeif(HeifWith([](CHeifSpec& s) { s.nIlocVersion = 2; s.nIlocCount = -2; })), ExifLoad::kNoExif},
      {"HEIF iinf count beyond its box", MakeHeif(HeifWith([](CHeifSpec& s) { s.nIinfCount = 50000; })), ExifLoad::kNoExif},
      {"HEIF offset size 3", MakeHeif(HeifWith([](CHeifSpec& s) { s.nOffsetSize = 3; })), ExifLoad::kNoExif},
      {"HEIF TIFF offset past the payload", MakeHeif(Heif(Be32(0x7FFFFFF0) + block)), ExifLoad::kNoExif},
      {"HEIF payload of 3 bytes", MakeHeif(Heif("abc")), ExifLoad::kNoExif},
      {"HEIF meta cut short", cut(heif, 20), ExifLoad::kNoExif},
      {"HEIF meta larger than the file", patch(heif, "meta", static_cast<size_t>(-4), Be32(0x00FFFFFF)), ExifLoad::kNoExif},
      {"HEIF box size 4", patch(heif, "iloc", static_cast<size_t>(-4), Be32(4)), ExifLoad::kNoExif},
      {"HEIF 64-bit size below the header", patch(heif, "meta", static_cast<size_t>(-4), Be32(1)), ExifLoad::kNoExif},
      {"HEIF ftyp only", heif.substr(0, 24), ExifLoad::kNoExif},
      {"ftyp of another brand", MakeHeif(HeifWith([](CHeifSpec& s) { s.majorBrand = "isom"; })).replace(16, 4, "isom"), ExifLoad::kNotPhoto},
      {"PNG eXIf past the end", cut(png, 60), ExifLoad::kNoExif},
      {"PNG eXIf length 2^31", patch(png, "eXIf", static_cast<size_t>(-4), Be32(0x80000000u)), ExifLoad::kNoExif},
      {"PNG without IHDR first", std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("eXIf", block), ExifLoad::kNoExif},
      {"PNG signature only", std::string("\x89PNG\r\n\x1a\n", 8), ExifLoad::kNoExif},
      {"PNG raw profile cut short",
       PngStart() + PngChunk("tEXt", std::string("Raw profile type exif\0", 22) + cut(RawProfileText(Exif6(block)), 20)), ExifLoad::kNoExif},
      {"PNG raw profile of bad hex",
       PngStart() + PngChunk("tEXt", std::string("Raw profile type exif\0", 22) + "\nexif\n 4\nzz00zz00\n"), ExifLoad::kNoExif},
      {"PNG zTXt that does not inflate",
       PngStart() + PngChunk("zTXt", std::string("Raw profile type exif\0\0", 23) + "not zlib"), ExifLoad::kNoExif},
      {"WebP without EXIF", MakeWebp(RiffChunk("VP8 ", "abcd")), ExifLoad::kNoExif},
      {"WebP EXIF past the end", cut(MakeWebp(RiffChunk("VP8 ", "ab") + RiffChunk("EXIF", block)), 10), ExifLoad::kNoExif},
      {"WebP chunk size 2^32-1", MakeWebp("EXIF" + Le32(0xFFFFFFFFu) + block), ExifLoad::kNoExif},
      {"JPEG XL bare codestream", std::string("\xFF\x0A\x12\x34", 4), ExifLoad::kNoExif},
      {"JPEG XL without Exif", JxlStart() + IsoBox("jxlc", "x"), ExifLoad::kNoExif},
      {"JPEG XL Exif offset past the box", JxlStart() + IsoBox("Exif", Be32(1000) + block), ExifLoad::kNoExif},
      {"JPEG XL Exif box of 2 bytes", JxlStart() + IsoBox("Exif", "ab"), ExifLoad::kNoExif},
      {"JPEG XL brob that does not decompress", JxlStart() + IsoBox("brob", "Exif" + std::string("garbage")), ExifLoad::kNoExif},
      {"JPEG XL brob cut short", JxlStart() + IsoBox("brob", "Exif" + cut(Brotli(Be32(0) + block), 5)), ExifLoad::kNoExif},
      {"JPEG XL box past the end", cut(JxlStart() + IsoBox("Exif", Be32(0) + block), 3), ExifLoad::kNoExif},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.file).load, c.result) << c.what;
}

// What a rewriter works from: the boxes, the iloc fields and where they lie, the items.
TEST(Containers, HeifLayout) {
  // nImir = 0 is a real value, an imir box with axis 0; -1 would leave the box out.
  CHeifSpec s = HeifWith([](CHeifSpec& x) { x.nExtents = 2; x.nIrot = 1; x.nImir = 0; x.bThumb = true; });
  const std::string file = MakeHeif(s);
  CMemorySource src(reinterpret_cast<const uint8_t*>(file.data()), file.size());
  CHeifLayout l;
  ASSERT_EQ(ParseHeifLayout(src, l), HeifParse::kOk);
  // The boxes in file order: ftyp, mdat, meta. The ASSERT guards the index used next.
  ASSERT_EQ(l.topBoxes.size(), 3u);
  EXPECT_EQ(l.topBoxes[1].nType, FourCc("mdat"));
  EXPECT_EQ(l.meta.End(), file.size());
  EXPECT_EQ(l.nPrimaryId, 1u);
  EXPECT_EQ(l.nExifId, 2u);
  EXPECT_EQ(l.nThumbId, 3u);
  // The irot box holds a count of quarter turns, so the 1 written above reads as 90 degrees.
  EXPECT_EQ(l.nRotation, 90);
  EXPECT_EQ(l.nMirrorAxis, 0);
  // The order comes from the associations in ipma: MakeHeif lists imir (property 2) ahead of irot
  // (property 3).
  EXPECT_TRUE(l.bMirrorFirst);
  // The width as ispe gives it, 40 x 30, not swapped for the rotation by 90 degrees.
  EXPECT_EQ(l.nWidth, 40u);
  EXPECT_EQ(l.ilocTable.nVersion, 1);
  EXPECT_EQ(l.ilocTable.nOffsetSize, 4);
  const CIlocItem* exif = l.ilocTable.Find(2);
  ASSERT_NE(exif, nullptr);
  ASSERT_EQ(exif->extents.size(), 2u);
  // The recorded field position holds the extent's offset.
  EXPECT_EQ(file.substr(exif->extents[1].nFieldPos, 4), Be32(static_cast<uint32_t>(exif->extents[1].nOffset)));
  // The entry begins with the item id, 2 bytes wide in iloc version 1; version 2 would have 4
  // here.
  EXPECT_EQ(file.substr(exif->nEntryPos, 2), Be16(2));
  std::vector<uint8_t> payload;
  // The two extents come back joined, as the whole item: the offset field and "Exif\0\0" are still
  // in front of the block.
  ASSERT_TRUE(ReadHeifItem(src, l, 2, 1 << 20, payload));
  EXPECT_EQ(std::string(payload.begin(), payload.end()), s.payload);
  // Those two prefixes alone are 4 + 6 = 10 bytes, so with a block behind them the payload is over
  // this limit.
  EXPECT_FALSE(ReadHeifItem(src, l, 2, 10, payload)) << "more than the limit";
}

TEST(Containers, PngWebpJxlLayouts) {
  const std::string block = TestBlock();
  const std::string png = PngStart() + PngIdat() + PngChunk("eXIf", block) + PngEnd();
  CMemorySource pngSrc(reinterpret_cast<const uint8_t*>(png.data()), png.size());
  CPngLayout p;
  ASSERT_TRUE(ParsePngLayout(pngSrc, p));
  EXPECT_TRUE(p.bComplete);
  EXPECT_EQ(p.nFirstIdat, 1);
  // The chunks count from 0: IHDR, IDAT, eXIf, IEND. An ASSERT, as chunks[2] is used below.
  ASSERT_EQ(p.nExif, 2);
  EXPECT_TRUE(PngChunkCrcOk(pngSrc, p.chunks[2]));
  std::string bad = png;
  // The last byte of the chunk belongs to its CRC, so the data stays intact. No length changes
  // either, which is why the layout parsed from the good file still fits the bad one.
  bad[p.chunks[2].End() - 1] ^= 1;
  CMemorySource badSrc(reinterpret_cast<const uint8_t*>(bad.data()), bad.size());
  EXPECT_FALSE(PngChunkCrcOk(badSrc, p.chunks[2]));
  // A damaged CRC does not hide the block from the reader, as with the other readers.
  EXPECT_EQ(Read(bad).load, ExifLoad::kLoaded);

  // The VP8X data is all zero, so its Exif flag is not set; the EXIF chunk is to be found all the
  // same.
  const std::string webp = MakeWebp(RiffChunk("VP8X", std::string(10, '\0')) + RiffChunk("VP8 ", "abc") + RiffChunk("EXIF", block));
  CMemorySource webpSrc(reinterpret_cast<const uint8_t*>(webp.data()), webp.size());
  CWebpLayout w;
  ASSERT_TRUE(ParseWebpLayout(webpSrc, w));
  EXPECT_TRUE(w.bComplete);
  EXPECT_EQ(w.nVp8x, 0);
  EXPECT_EQ(w.nImage, 1);
  EXPECT_EQ(w.nExif, 2);
  // 12 bytes of RIFF header, 18 for VP8X (8 + 10), 12 for "VP8 " (8 + 3 + 1 pad), which makes 42.
  EXPECT_EQ(w.chunks[2].nOffset, 12u + 18 + 12) << "after the odd chunk's pad byte";

  // JxlStart already gives two boxes, the signature and ftyp, so jxlc is box 2 and brob box 3. The
  // type "Exif" inside brob stays uncompressed in front of the Brotli data.
  const std::string jxl = JxlStart() + IsoBox("jxlc", "x") + IsoBox("brob", "Exif" + Brotli(Be32(0) + block));
  CMemorySource jxlSrc(reinterpret_cast<const uint8_t*>(jxl.data()), jxl.size());
  CJxlLayout j;
  ASSERT_TRUE(ParseJxlLayout(jxlSrc, j));
  EXPECT_TRUE(j.bComplete);
  EXPECT_EQ(j.nCodestream, 2);
  EXPECT_EQ(j.nBrobExif, 3);
  // A compressed Exif box is recorded apart from a plain one, whose index stays -1 here.
  EXPECT_EQ(j.nExif, -1);
}
