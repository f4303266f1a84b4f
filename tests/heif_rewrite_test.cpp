/*
 * Rewrites the Exif item of HEIF files held in memory and checks the outcome by reading it back. A
 * test builds its input with MakeHeif, hands it to Rewrite with a new block or a null pointer for
 * deletion, and compares what ReadBack finds with the fixture's constants. The expectations rest
 * on the parser, so the first test shows that the untouched fixture reads back.
 */
#include "containers/heif_rewrite.h"

#include <gtest/gtest.h>

#include "containers/heif_layout.h"
#include "tests/heif_fixture.h"

namespace {

const Bytes kSmall = L("II*\0\x08\0\0\0\0\0\0\0\0\0");
// kSmall has 14 bytes, fewer than kOldBlock, so its payload can take the old one's place; these 14
// + 200 = 214 bytes cannot.
const Bytes kLarge = kSmall + Bytes(200, 'L');

struct CRead {
  HeifParse parsed = HeifParse::kMalformed;
  Bytes block, picture, thumb;
  uint32_t nExifId = 0;
  bool bCdsc = false;
};

CRead ReadBack(const Bytes& file) {
  CRead r;
  CMemorySource src(file.data(), file.size());
  CHeifLayout layout;
  r.parsed = ParseHeifLayout(src, layout);
  // After a failed parse the other fields keep their defaults, so parsed has to be checked before
  // them.
  if (r.parsed != HeifParse::kOk) return r;
  r.nExifId = layout.nExifId;
  ReadHeifExif(src, layout, r.block);
  ReadHeifItem(src, layout, 1, 1 << 20, r.picture);
  ReadHeifItem(src, layout, layout.nThumbId, 1 << 20, r.thumb);
  // One matching reference is enough, but it must lead from the Exif item to the picture, item 1,
  // and to nothing else.
  for (const CHeifReference& ref : layout.references)
    r.bCdsc |= ref.nType == FourCc("cdsc") && ref.nFrom == layout.nExifId && ref.to == std::vector<uint32_t>{1};
  return r;
}

RewriteRefusal Rewrite(const Bytes& file, const Bytes* pBlock, Bytes& out) {
  return RunRewrite(PlanHeifRewrite, file, pBlock, out);
}

TEST(HeifRewrite, FixtureReadsBack) {
  const CRead r = ReadBack(MakeHeif({}));
  ASSERT_EQ(r.parsed, HeifParse::kOk);
  EXPECT_EQ(r.block, kOldBlock);
  EXPECT_EQ(r.picture, kPicture);
  EXPECT_EQ(r.thumb, kThumb);
}

// Every kind of file and change: the new block is read back, the pictures are those
// of the old file, and no byte of the old block is left anywhere.
TEST(HeifRewrite, NewBlockReadBackAndOtherItemsKept) {
  // Fields not named keep the CHeifSpec defaults. With nOffsetSize 0 the extents carry no offset
  // and the base holds the whole position. The two-extent payload is cut after 6 bytes, between
  // the x and the i of its Exif marker.
  struct {
    const char* name;
    CHeifSpec spec;
    const Bytes* block;
  } cases[] = {
      {"in place", {}, &kSmall},
      {"moved to a new mdat", {}, &kLarge},
      {"in idat, in place", {.bExifInIdat = true}, &kSmall},
      {"in idat, moved", {.bExifInIdat = true}, &kLarge},
      {"two extents", {.bExifTwoExtents = true}, &kSmall},
      {"version 0, base offsets", {.nIlocVersion = 0, .nOffsetSize = 0, .nLengthSize = 4, .nBaseSize = 4}, &kLarge},
      {"version 2, 8-byte fields", {.nIlocVersion = 2, .nOffsetSize = 8, .nLengthSize = 8}, &kLarge},
      {"mdat to the end", {.bMdatToEnd = true}, &kLarge},
      {"picture to the end", {.bPictureToEnd = true}, &kLarge},
      {"added", {.bExif = false}, &kLarge},
      {"added, base offsets", {.bExif = false, .nOffsetSize = 0, .nBaseSize = 4}, &kSmall},
      {"added, iref v1", {.bExif = false, .nIrefVersion = 1}, &kSmall},
      {"deleted", {}, nullptr},
      {"deleted from idat", {.bExifInIdat = true}, nullptr},
      {"deleted, base offsets", {.nOffsetSize = 0, .nBaseSize = 4}, nullptr},
  };
  for (const auto& c : cases) {
    const Bytes file = MakeHeif(c.spec);
    Bytes out;
    ASSERT_EQ(Rewrite(file, c.block, out), RewriteRefusal::kNone) << c.name;
    const CRead r = ReadBack(out);
    ASSERT_EQ(r.parsed, HeifParse::kOk) << c.name;
    EXPECT_EQ(r.picture, kPicture) << c.name;
    EXPECT_EQ(r.thumb, kThumb) << c.name;
    if (c.block) {
      EXPECT_EQ(r.block, *c.block) << c.name;
      EXPECT_TRUE(r.bCdsc) << c.name;
    } else {
      EXPECT_EQ(r.nExifId, 0u) << c.name;
      EXPECT_TRUE(r.block.empty()) << c.name;
    }
    EXPECT_EQ(Find(out, B("OLD-EXIF-BLOCK")), std::string::npos) << c.name;
    // The word stands both in the item's type entry and in the payload's header, so a deletion
    // must clear both places.
    EXPECT_EQ(Find(out, B("Exif")) == std::string::npos, c.block == nullptr) << c.name;
  }
}

TEST(HeifRewrite, PayloadThatFitsChangesOnlyItsBytesAndLength) {
  const Bytes file = MakeHeif({});
  Bytes out;
  ASSERT_EQ(Rewrite(file, &kSmall, out), RewriteRefusal::kNone);
  ASSERT_EQ(out.size(), file.size());
  const size_t nPayload = Find(file, Payload(kOldBlock));
  size_t nDiffers = 0;
  // Counts changes outside the old payload's range; the size check above keeps out[i] in bounds.
  for (size_t i = 0; i < file.size(); ++i)
    if (file[i] != out[i] && (i < nPayload || i >= nPayload + Payload(kOldBlock).size())) ++nDiffers;
  EXPECT_LE(nDiffers, 4u);  // the extent's length field
  EXPECT_EQ(Find(out, Payload(kSmall)), nPayload);
}

TEST(HeifRewrite, MovedPayloadLeavesTheMetaBoxItsSize) {
  const Bytes file = MakeHeif({});
  Bytes out;
  ASSERT_EQ(Rewrite(file, &kLarge, out), RewriteRefusal::kNone);
  // Same field sizes: only the Exif entry's numbers change, the picture stays put.
  EXPECT_EQ(Find(out, kPicture), Find(file, kPicture));
  // The growth is one mdat header of 8 bytes plus the payload of 10 + 214 = 224 bytes, 232 in all.
  EXPECT_EQ(out.size(), file.size() + 8 + Payload(kLarge).size());
  EXPECT_EQ(Bytes(out.end() - Payload(kLarge).size() - 4, out.end() - Payload(kLarge).size()), B("mdat"));
}

TEST(HeifRewrite, BrokenOrUnwritableFilesAreRefused) {
  Bytes cut = MakeHeif({});
  cut.resize(cut.size() - 3);  // mdat past the end
  Bytes noIloc = MakeHeif({});
  noIloc[Find(noIloc, B("iloc"))] = 'x';
  CHeifSpec big;
  // Without an Exif item a new id is needed, and the one after 0xFFFF, 0x10000, does not fit the
  // 16-bit ids of iref version 0.
  big.bExif = false;
  big.nThumbId = 0xFFFF;  // the new item id would need iref version 1
  struct {
    const char* name;
    Bytes file;
    RewriteRefusal expect;
  } cases[] = {
      {"cut", cut, RewriteRefusal::kMalformed},
      {"no iloc", noIloc, RewriteRefusal::kMalformed},
      {"id past iref v0", MakeHeif(big), RewriteRefusal::kTooLarge},
  };
  for (const auto& c : cases) {
    Bytes out;
    EXPECT_EQ(Rewrite(c.file, &kSmall, out), c.expect) << c.name;
  }
}

}  // namespace
