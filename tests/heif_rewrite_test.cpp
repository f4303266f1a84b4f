#include "containers/heif_rewrite.h"

#include <gtest/gtest.h>

#include "containers/heif_layout.h"
#include "tests/container_bytes.h"

namespace {

const Bytes kPicture = B("PICTURE-DATA");
const Bytes kThumb = B("THUMB");
const Bytes kOldBlock = L("MM\0*\0\0\0\x08\0\0\0\0\0\0\0\0\0\0\0\0OLD-EXIF-BLOCK");
const Bytes kSmall = L("II*\0\x08\0\0\0\0\0\0\0\0\0");
const Bytes kLarge = L("II*\0\x08\0\0\0\0\0\0\0\0\0") + Bytes(200, 'L');

Bytes Payload(const Bytes& block) { return L("\0\0\0\x06" "Exif\0\0") + block; }

// A HEIF file: ftyp | meta (hdlr, pitm, iloc, iinf, iref, idat) | mdat holding the
// picture (item 1), its thumbnail (item 3) and, unless bExif is false, the Exif
// payload (item 2), each in one extent unless the options say otherwise.
struct CHeifSpec {
  bool bExif = true;
  uint8_t nIlocVersion = 1;
  unsigned nOffsetSize = 4, nLengthSize = 4, nBaseSize = 0;
  bool bExifInIdat = false;      // Exif by construction method 1
  bool bExifTwoExtents = false;
  bool bMdatToEnd = false;       // the mdat's size field is 0
  bool bPictureToEnd = false;    // the picture extent's length is 0 (to the end); it is stored last
  uint8_t nIrefVersion = 0;
  uint32_t nThumbId = 3;
};

Bytes PutN(uint64_t v, unsigned n) {
  Bytes b;
  for (unsigned i = n; i-- > 0;) b.push_back(uint8_t(v >> (8 * i)));
  return b;
}

Bytes Infe(uint32_t id, const std::string& type) { return FullBox("infe", 2, 0, BE16(id) + BE16(0) + B(type) + Bytes{0}); }

Bytes MakeHeif(const CHeifSpec& s) {
  const Bytes ftyp = Box("ftyp", B("heic") + BE32(0) + B("mif1heic"));
  const Bytes exifPayload = Payload(kOldBlock);
  // mdat content order: thumbnail, Exif (when in mdat), picture last.
  Bytes mdatData = kThumb;
  const size_t nExifAt = mdatData.size();
  if (s.bExif && !s.bExifInIdat) mdatData = mdatData + exifPayload;
  const size_t nPictureAt = mdatData.size();
  mdatData = mdatData + kPicture;

  auto build = [&](uint64_t nMdatData) {
    // iloc entries: {id, method, base, extents {offset, length}}
    struct E {
      uint32_t id;
      uint8_t method;
      uint64_t base;
      std::vector<std::pair<uint64_t, uint64_t>> ext;
    };
    std::vector<E> entries;
    auto at = [&](uint64_t off) { return s.nBaseSize ? std::pair<uint64_t, uint64_t>{0, 0} : std::pair<uint64_t, uint64_t>{nMdatData + off, 0}; };
    auto item = [&](uint32_t id, uint64_t off, uint64_t len) {
      E e{id, 0, s.nBaseSize ? nMdatData + off : 0, {}};
      auto p = at(off);
      e.ext.push_back({p.first, len});
      return e;
    };
    entries.push_back(item(1, nPictureAt, s.bPictureToEnd ? 0 : kPicture.size()));
    if (s.bExif) {
      if (s.bExifInIdat) {
        entries.push_back(E{2, 1, 0, {{0, exifPayload.size()}}});
      } else if (s.bExifTwoExtents) {
        E e = item(2, nExifAt, 6);
        const uint64_t second = s.nBaseSize ? 6 : nMdatData + nExifAt + 6;
        e.ext.push_back({second, exifPayload.size() - 6});
        entries.push_back(e);
      } else {
        entries.push_back(item(2, nExifAt, exifPayload.size()));
      }
    }
    entries.push_back(item(s.nThumbId, 0, kThumb.size()));
    Bytes iloc = Bytes{uint8_t((s.nOffsetSize << 4) | s.nLengthSize), uint8_t(s.nBaseSize << 4)} +
                 (s.nIlocVersion < 2 ? BE16(uint32_t(entries.size())) : BE32(uint32_t(entries.size())));
    for (const E& e : entries) {
      iloc = iloc + (s.nIlocVersion < 2 ? BE16(e.id) : BE32(e.id));
      if (s.nIlocVersion >= 1) iloc = iloc + BE16(e.method);
      iloc = iloc + BE16(0) + PutN(e.base, s.nBaseSize) + BE16(uint32_t(e.ext.size()));
      for (auto [off, len] : e.ext) iloc = iloc + PutN(off, s.nOffsetSize) + PutN(len, s.nLengthSize);
    }
    Bytes infes = Infe(1, "hvc1") + (s.bExif ? Infe(2, "Exif") : Bytes{}) + Infe(s.nThumbId, "hvc1");
    const uint32_t nItems = s.bExif ? 3 : 2;
    auto ids = [&](uint32_t v) { return s.nIrefVersion == 0 ? BE16(v) : BE32(v); };
    Bytes iref = Box("thmb", ids(s.nThumbId) + BE16(1) + ids(1));
    if (s.bExif) iref = iref + Box("cdsc", ids(2) + BE16(1) + ids(1));
    Bytes meta = FullBox("hdlr", 0, 0, BE32(0) + B("pict") + Bytes(13, 0)) + FullBox("pitm", 0, 0, BE16(1)) +
                 FullBox("iloc", s.nIlocVersion, 0, iloc) + FullBox("iinf", 0, 0, BE16(nItems) + infes) +
                 FullBox("iref", s.nIrefVersion, 0, iref);
    if (s.bExifInIdat) meta = meta + Box("idat", exifPayload);
    return ftyp + FullBox("meta", 0, 0, meta);
  };
  Bytes head = build(0);
  head = build(head.size() + 8);  // the offsets do not change the sizes
  const Bytes mdat = s.bMdatToEnd ? BE32(0) + B("mdat") + mdatData : Box("mdat", mdatData);
  return head + mdat;
}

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
  if (r.parsed != HeifParse::kOk) return r;
  r.nExifId = layout.nExifId;
  ReadHeifExif(src, layout, r.block);
  ReadHeifItem(src, layout, 1, 1 << 20, r.picture);
  ReadHeifItem(src, layout, layout.nThumbId, 1 << 20, r.thumb);
  for (const CHeifReference& ref : layout.references)
    r.bCdsc |= ref.nType == FourCc("cdsc") && ref.nFrom == layout.nExifId && ref.to == std::vector<uint32_t>{1};
  return r;
}

RewriteRefusal Rewrite(const Bytes& file, const Bytes* pBlock, Bytes& out) {
  CMemorySource src(file.data(), file.size());
  CRewritePlan plan;
  const RewriteRefusal r = PlanHeifRewrite(src, pBlock, plan);
  out = plan.Apply(file);
  return r;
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
  EXPECT_EQ(out.size(), file.size() + 8 + Payload(kLarge).size());
  EXPECT_EQ(Bytes(out.end() - Payload(kLarge).size() - 4, out.end() - Payload(kLarge).size()), B("mdat"));
}

TEST(HeifRewrite, BrokenOrUnwritableFilesAreRefused) {
  Bytes cut = MakeHeif({});
  cut.resize(cut.size() - 3);  // mdat past the end
  Bytes noIloc = MakeHeif({});
  noIloc[Find(noIloc, B("iloc"))] = 'x';
  CHeifSpec big;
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
