// The writer: the rebuilt block's layout in both byte orders, values that lie outside
// the block, the size limit, and rewriting the JPEG (in place, into a target, and
// failures that must leave the file as it was).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "platform/file_io.h"
#include "platform/safe_write.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace fs = std::filesystem;

namespace {

// A DOUBLE in the builder's byte order.
std::string DoubleBytes(const CExifBuilder& b, double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, 8);
  uint32_t lo = static_cast<uint32_t>(bits), hi = static_cast<uint32_t>(bits >> 32);
  return b.U32(1) == std::string("\1\0\0\0", 4) ? b.U32(lo) + b.U32(hi) : b.U32(hi) + b.U32(lo);
}

// Every known type inline and out of line, the four further types, all five IFDs and
// a thumbnail; values of odd length so that the packing shows.
CExifBuilder FullSample(bool be) {
  CExifBuilder b(be);
  b.Ifd(kIfd0)
      .Ascii(0x010F, "Canon")                       // ASCII out of line, odd length
      .Ascii(0x0110, "EOS")                         // ASCII inline
      .Short(0x0112, 6)                             // one SHORT inline
      .Short(0x0213, {1, 2})                        // two SHORTs inline
      .Rational(0x011A, {{72, 1}})
      .Short(0x0102, {8, 8, 8})                     // SHORTs out of line
      .Long(0x0111, {100, 200})                     // LONGs out of line
      .Long(0x0117, 0x01020304u);                   // one LONG inline
  b.Ifd(kIfdExif)
      .Rational(0x829A, {{1, 3}})
      .SRational(0x9204, {{-1, 3}})
      .Long(0x9999, {0xFFFFFFFEu}, kTypeSLong)
      .Bytes(0x927C, kTypeUndefined, std::string("MAKER\x01\x02", 7))
      .Raw(0xA001, kTypeSShort, 3, b.U16(0xFFFF) + b.U16(2) + b.U16(0x0102))
      .Raw(0xA002, kTypeSShort, 1, b.U16(0x0304))
      .Raw(0xA003, kTypeFloat, 2, b.U32(0x3F800000u) + b.U32(0x40490FDBu))
      .Raw(0xA004, kTypeFloat, 1, b.U32(0x3F000000u))
      .Raw(0xA010, kTypeDouble, 1, DoubleBytes(b, 3.25))
      .Raw(0xA011, kTypeSByte, 5, std::string("\xFF\x01\x02\x03\x04", 5));
  b.Ifd(kIfd1).Short(0x0103, 6);
  b.Ifd(kIfdInterop).Ascii(0x0001, "R98");
  b.Ifd(kIfdGps).Bytes(0x0000, kTypeByte, std::string("\x02\x02\x00\x00", 4)).Rational(0x0002, {{35, 1}, {42, 1}, {4801, 100}});
  b.Thumbnail(std::string("\xFF\xD8thumbnail\xFF\xD9", 13));
  return b;
}

}  // namespace

// The builder lays out exactly as the rebuild does, so the rebuild of a little-endian
// block is that block again, and the rebuild of the same content built big-endian is
// the little-endian block byte for byte: every value converted unit by unit.
TEST(Writer, RebuildLayoutInBothByteOrders) {
  const std::string little = FullSample(false).Block();
  for (bool be : {false, true}) {
    CMyExif exif;
    ASSERT_EQ(LoadJpeg(exif, FullSample(be).Block()), ExifLoad::kLoaded);
    ASSERT_EQ(exif.IsBigEndian(), be);
    ASSERT_TRUE(exif.RebuildBlock());
    EXPECT_FALSE(exif.IsBigEndian());
    EXPECT_EQ(BlockOf(exif), little) << (be ? "MM" : "II");
    // The tables describe the new block.
    CBlockReader rd(exif.GetBlock(), exif.GetBlockSize(), false);
    for (int i = 0; i < kIfdCount; ++i) {
      for (int k = 0; k < exif.GetEntryCount(i); ++k) {
        const uint8_t* rec = rd.Bytes(exif.GetEntryOffset(i, k), 12);
        ASSERT_NE(rec, nullptr);
        const EXIFINFO& e = exif.GetEntry(i, k);
        EXPECT_EQ(LoadLE16(rec), e.wTag);
        EXPECT_EQ(LoadLE32(rec + 4), e.dwCount);
        EXPECT_EQ(std::memcmp(rec + 8, &e.dwValue, 4), 0) << std::hex << e.wTag;
      }
    }
  }
}

TEST(Writer, WorkedValuesOfABigEndianSource) {
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, FullSample(true).Block()), ExifLoad::kLoaded);
  ASSERT_TRUE(exif.RebuildBlock());
  const std::string block = BlockOf(exif);
  EXPECT_EQ(block.substr(0, 8), std::string("II\x2A\x00\x08\x00\x00\x00", 8));
  auto valueOf = [&](int ifd, uint16_t tag, size_t n) {
    for (int k = 0; k < exif.GetEntryCount(ifd); ++k) {
      const EXIFINFO& e = exif.GetEntry(ifd, k);
      if (e.wTag != tag) continue;
      if (n <= 4) return std::string(reinterpret_cast<const char*>(&e.dwValue), n);
      return block.substr(e.dwValue, n);
    }
    return std::string("missing");
  };
  struct {
    int ifd;
    uint16_t tag;
    std::string bytes;
  } cases[] = {
      {kIfdExif, 0x829A, std::string("\x01\0\0\0\x03\0\0\0", 8)},          // RATIONAL 1/3
      {kIfdExif, 0x9204, std::string("\xFF\xFF\xFF\xFF\x03\0\0\0", 8)},    // SRATIONAL -1/3
      {kIfd0, 0x0112, std::string("\x06\0", 2)},                            // SHORT inline
      {kIfd0, 0x0213, std::string("\x01\0\x02\0", 4)},                      // two SHORTs inline
      {kIfd0, 0x0117, std::string("\x04\x03\x02\x01", 4)},                  // LONG inline
      {kIfdExif, 0xA001, std::string("\xFF\xFF\x02\0\x02\x01", 6)},         // SSHORT out of line
      {kIfdExif, 0xA002, std::string("\x04\x03", 2)},                       // SSHORT inline
      {kIfdExif, 0xA003, std::string("\0\0\x80\x3F\xDB\x0F\x49\x40", 8)},   // FLOAT
      {kIfdExif, 0xA010, std::string("\0\0\0\0\0\0\x0A\x40", 8)},           // DOUBLE 3.25
      {kIfdExif, 0xA011, std::string("\xFF\x01\x02\x03\x04", 5)},           // SBYTE unchanged
      {kIfdExif, 0x927C, std::string("MAKER\x01\x02", 7)},                  // maker note unchanged
  };
  for (auto& c : cases) EXPECT_EQ(valueOf(c.ifd, c.tag, c.bytes.size()), c.bytes) << std::hex << c.tag;
}

// The directory chain: the 0th IFD's link is 0 without a 1st IFD, and a pointer
// tag whose directory has no entries is set to 0 instead of its stale offset.
TEST(Writer, EmptyFirstIfdAndStalePointers) {
  CExifBuilder b(true);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Field(kTagGpsIfd, kTypeLong, 1, 0x7000);
  b.Ifd(kIfdExif).Short(0xA001, 1).Field(kTagInteropIfd, kTypeLong, 1, 0x7100);
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
  ASSERT_EQ(exif.GetEntryCount(kIfd1), 0);
  ASSERT_TRUE(exif.RebuildBlock());
  const std::string block = BlockOf(exif);
  CBlockReader rd(exif.GetBlock(), exif.GetBlockSize(), false);
  uint32_t link = 1;
  ASSERT_TRUE(rd.U32(8 + 2 + 12 * 3, link));
  EXPECT_EQ(link, 0u);
  for (auto [ifd, tag] : {std::pair{kIfd0, kTagGpsIfd}, std::pair{kIfdExif, kTagInteropIfd}})
    for (int k = 0; k < exif.GetEntryCount(ifd); ++k)
      if (exif.GetEntry(ifd, k).wTag == tag) { EXPECT_EQ(exif.GetEntry(ifd, k).dwValue, 0u) << std::hex << tag; }
  // The Exif IFD comes right after the 0th IFD's values, and the block ends with it.
  uint32_t exifIfd = 0;
  for (int k = 0; k < exif.GetEntryCount(kIfd0); ++k)
    if (exif.GetEntry(kIfd0, k).wTag == kTagExifIfd) exifIfd = exif.GetEntry(kIfd0, k).dwValue;
  EXPECT_EQ(exifIfd, 8u + 2 + 3 * 12 + 4 + 6);  // "Maker\0" is the only value
  EXPECT_EQ(block.size(), exifIfd + 2 + 2 * 12 + 4);
  std::vector<uint8_t> thumb;
  EXPECT_EQ(exif.GetThumbnail(thumb), 0u);
}

// Values, maker note and thumbnail whose offsets lie outside the block are absent:
// the entries stay but point at nothing, and no bytes from beyond the block appear.
TEST(Writer, AreasOutsideTheBlockAreDropped) {
  for (bool be : {false, true}) {
    CExifBuilder b(be);
    b.Ifd(kIfd0).Ascii(0x010F, "Maker").Field(0x0110, kTypeAscii, 40, 0xFFF0).Field(0x0102, kTypeShort, 3, 0xFFFFFFF0u);
    b.Ifd(kIfdExif).Field(0x927C, kTypeUndefined, 0x7FFFFFFF, 0x30);
    b.Ifd(kIfd1).Short(0x0103, 6).Field(kTagThumbOffset, kTypeLong, 1, 0x40).Field(kTagThumbLength, kTypeLong, 1, 0x10000);
    CMyExif exif;
    ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
    ASSERT_TRUE(exif.RebuildBlock());
    struct {
      int ifd;
      uint16_t tag;
      uint32_t count, value;
    } expect[] = {
        {kIfd0, 0x0110, 0, 0}, {kIfd0, 0x0102, 0, 0}, {kIfdExif, 0x927C, 0, 0},
        {kIfd1, kTagThumbOffset, 1, 0}, {kIfd1, kTagThumbLength, 1, 0},
    };
    for (auto& x : expect) {
      bool found = false;
      for (int k = 0; k < exif.GetEntryCount(x.ifd); ++k) {
        const EXIFINFO& e = exif.GetEntry(x.ifd, k);
        if (e.wTag != x.tag) continue;
        found = true;
        EXPECT_EQ(e.dwCount, x.count) << std::hex << x.tag;
        EXPECT_EQ(e.dwValue, x.value) << std::hex << x.tag;
      }
      EXPECT_TRUE(found) << std::hex << x.tag;
    }
    EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x010F), "Maker");
    // Header, three directories, "Maker\0" and nothing else.
    EXPECT_EQ(exif.GetBlockSize(), 8u + (2 + 12 * 4 + 4 + 6) + (2 + 12 + 4) + (2 + 12 * 3 + 4));
  }
}

// A block that would not fit in a JPEG segment is refused and the model is unchanged.
TEST(Writer, BlockLargerThanASegmentIsRefused) {
  CExifBuilder b(false);
  // The last value of odd length, so that the block can end at the odd limit.
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Bytes(0x8773, kTypeUndefined, std::string(65001, 'x'));
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
  const std::string before = BlockOf(exif);
  const std::vector<EXIFINFO> entries = exif.m_arrEntries[kIfd0];

  std::string big(600, 'a');
  EXIFINFO e{0x010E, kTypeAscii, static_cast<uint32_t>(big.size()), 0};
  EXPECT_FALSE(exif.SetTagValue(kIfd0, e, true, reinterpret_cast<const uint8_t*>(big.data())));
  EXPECT_EQ(BlockOf(exif), before);
  ASSERT_EQ(exif.m_arrEntries[kIfd0].size(), entries.size());
  EXPECT_EQ(std::memcmp(exif.m_arrEntries[kIfd0].data(), entries.data(), entries.size() * sizeof(EXIFINFO)), 0);

  // What still fits goes in: the block may reach exactly 65527 bytes.
  const uint32_t room = kMaxJpegBlock - exif.GetBlockSize() - 12;
  std::string fits(room, 'b');
  e.dwCount = room;
  EXPECT_TRUE(exif.SetTagValue(kIfd0, e, true, reinterpret_cast<const uint8_t*>(fits.data())));
  EXPECT_EQ(exif.GetBlockSize(), kMaxJpegBlock);
}

TEST(Writer, SwapArray) {
  struct {
    int n, unit;
    std::string in, out;
  } cases[] = {
      {2, 2, "\x01\x02\x03\x04", "\x02\x01\x04\x03"},
      {1, 4, "\x01\x02\x03\x04", "\x04\x03\x02\x01"},
      {1, 2, "\x01\x02\x03\x04", "\x02\x01\x03\x04"},
      {1, 1, "\x01\x02\x03\x04", "\x01\x02\x03\x04"},
      {1, 8, "\x01\x02\x03\x04", "\x01\x02\x03\x04"},
  };
  for (auto& c : cases) {
    std::string s = c.in;
    CMyExif::SwapArray(s.data(), c.n, c.unit);
    EXPECT_EQ(s, c.out) << c.n << "x" << c.unit;
  }
}

namespace {

// A JPEG whose Exif segment sits between other segments, so that the bytes before and
// after it must survive a save unchanged.
struct CJpegParts {
  std::string before = JpegSegment(0xE0, std::string("JFIF\0\1\2\0\0\1\0\1\0\0", 14)) +
                       JpegSegment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33));
  std::string after = JpegSegment(0xE2, std::string("ICC_PROFILE\0\1\1", 14));
  std::string Make(const std::string& block) const { return MakeJpeg(block, before, after); }
  // Everything after the Exif segment.
  std::string Tail(const std::string& jpeg) const {
    size_t seg = 2 + before.size();
    size_t len = (uint8_t(jpeg[seg + 2]) << 8) | uint8_t(jpeg[seg + 3]);
    return jpeg.substr(seg + 2 + len);
  }
};

std::string ArtistBlock(bool be, const std::string& artist) {
  CExifBuilder b(be);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Short(0x0128, 2).Ascii(0x013B, artist);
  b.Ifd(kIfdExif).Rational(0x829A, {{1, 3}});
  b.Thumbnail("\xFF\xD8tiny\xFF\xD9");
  return b.Block();
}

bool SetArtist(CMyExif& exif, const std::string& s) {
  std::string bytes = s + std::string(1, '\0');
  EXIFINFO e{0x013B, kTypeAscii, static_cast<uint32_t>(bytes.size()), 0};
  if (bytes.size() <= 4) std::memcpy(&e.dwValue, bytes.data(), bytes.size());
  return exif.SetTagValue(kIfd0, e, true, reinterpret_cast<const uint8_t*>(bytes.data()));
}

bool FailReplace(const std::string&) { return false; }

size_t FilesIn(const std::string& dir) {
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

// A big-endian file comes back little-endian with its values, the segment length
// follows the block, the bytes around the segment are untouched, and a file that
// shrank is exactly as long as its new content.
TEST(Writer, SaveRewritesTheSegmentOnly) {
  CJpegParts parts;
  for (bool be : {false, true}) {
    CTempDir dir;
    const std::string path = dir.File("a.jpg");
    const std::string original = parts.Make(ArtistBlock(be, std::string(40, 'A')));
    WriteBytes(path, original);
    CMyExif exif;
    ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
    ASSERT_TRUE(SetArtist(exif, "Kim"));
    ASSERT_TRUE(exif.SaveFile());

    const std::string saved = ReadBytes(path);
    const std::string block = BlockOf(exif);
    EXPECT_EQ(saved.size(), 2 + parts.before.size() + 10 + block.size() + parts.Tail(original).size());
    EXPECT_LT(saved.size(), original.size());
    EXPECT_EQ(saved.substr(0, 2 + parts.before.size()), original.substr(0, 2 + parts.before.size()));
    const size_t seg = 2 + parts.before.size();
    EXPECT_EQ(saved.substr(seg, 10), std::string("\xFF\xE1", 2) + char((block.size() + 8) >> 8) +
                                         char((block.size() + 8) & 0xFF) + std::string("Exif\0\0", 6));
    EXPECT_EQ(saved.substr(seg + 10, block.size()), block);
    EXPECT_EQ(parts.Tail(saved), parts.Tail(original));

    CMyExif reread;
    ASSERT_EQ(reread.LoadFile(path), ExifLoad::kLoaded);
    EXPECT_FALSE(reread.IsBigEndian());
    EXPECT_EQ(reread.GetTagValueText(kIfd0, 0x013B), "Kim");
    EXPECT_EQ(reread.GetTagValueText(kIfd0, 0x010F), "Maker");
    EXPECT_EQ(reread.GetTagValueText(kIfd0, 0x0128), exif.GetTagValueText(kIfd0, 0x0128));
    EXPECT_EQ(reread.GetTagValueText(kIfdExif, 0x829A), exif.GetTagValueText(kIfdExif, 0x829A));
    std::vector<uint8_t> thumb;
    ASSERT_EQ(reread.GetThumbnail(thumb), 8u);
    EXPECT_EQ(std::string(thumb.begin(), thumb.end()), "\xFF\xD8tiny\xFF\xD9");
  }
}

TEST(Writer, SaveIntoATargetMovesTheModelThere) {
  CTempDir dir;
  const std::string src = dir.File("src.jpg"), dst = dir.File("copy.jpg");
  const std::string original = MakeJpeg(ArtistBlock(false, "Someone"));
  WriteBytes(src, original);
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(src), ExifLoad::kLoaded);
  ASSERT_TRUE(SetArtist(exif, "New artist"));
  ASSERT_TRUE(exif.SaveFile(dst));
  EXPECT_EQ(exif.GetFilePath(), dst);
  EXPECT_EQ(ReadBytes(src), original);
  ASSERT_TRUE(SetArtist(exif, "Third"));
  ASSERT_TRUE(exif.SaveFile());
  EXPECT_EQ(ReadBytes(src), original);
  CMyExif reread;
  ASSERT_EQ(reread.LoadFile(dst), ExifLoad::kLoaded);
  EXPECT_EQ(reread.GetTagValueText(kIfd0, 0x013B), "Third");
  // An existing target is replaced as a whole.
  WriteBytes(src, std::string(100000, 'z'));
  ASSERT_TRUE(exif.SaveFile(src));
  EXPECT_EQ(ReadBytes(src), ReadBytes(dst));
}

// Every way a save can fail returns false and leaves the file byte for byte as it
// was, with no temporary file left behind.
TEST(Writer, FailedSaveLeavesTheFileAlone) {
  const std::string block = ArtistBlock(false, "Someone");
  struct {
    const char* what;
    std::string file;           // what is on disk when saving
    bool bInterrupt;            // the replace fails after the temporary file is written
  } cases[] = {
      {"interrupted rename", MakeJpeg(block), true},
      {"Exif segment removed meanwhile", MakeJpegWithoutExif(), false},
      {"not a JPEG any more", std::string("GIF89a....."), false},
      {"segment runs past the end", MakeJpeg(block).substr(0, 40), false},
  };
  for (auto& c : cases) {
    CTempDir dir;
    const std::string path = dir.File("a.jpg");
    WriteBytes(path, MakeJpeg(block));
    chmod(path.c_str(), 0640);
    CMyExif exif;
    ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
    ASSERT_TRUE(SetArtist(exif, "Changed"));
    WriteBytes(path, c.file);
    SetReplaceFileHook(c.bInterrupt ? FailReplace : nullptr);
    EXPECT_FALSE(exif.SaveFile()) << c.what;
    SetReplaceFileHook(nullptr);
    EXPECT_EQ(ReadBytes(path), c.file) << c.what;
    EXPECT_EQ(FilesIn(dir.Path()), 1u) << c.what;
  }
  // A TIFF model is never written; a successful save keeps the permissions.
  CTempDir dir;
  const std::string tiff = dir.File("a.tif"), jpg = dir.File("b.jpg");
  WriteBytes(tiff, MakeTiff(block, 4096));
  WriteBytes(jpg, MakeJpeg(block));
  chmod(jpg.c_str(), 0640);
  CMyExif t, j;
  ASSERT_EQ(t.LoadFile(tiff), ExifLoad::kLoaded);
  EXPECT_FALSE(t.SaveFile());
  EXPECT_EQ(ReadBytes(tiff), MakeTiff(block, 4096));
  ASSERT_EQ(j.LoadFile(jpg), ExifLoad::kLoaded);
  ASSERT_TRUE(j.SaveFile());
  struct stat st;
  ASSERT_EQ(stat(jpg.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A photo opened through a symbolic link is rewritten where the link points; the link
// stays a link (and DeleteExif does the same).
TEST(Writer, SaveThroughALinkRewritesThePhoto) {
  CTempDir dir;
  const std::string photo = dir.File("photo.jpg"), link = dir.File("link.jpg");
  WriteBytes(photo, MakeJpeg(ArtistBlock(false, "Someone")));
  fs::create_symlink("photo.jpg", link);
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(link), ExifLoad::kLoaded);
  ASSERT_TRUE(SetArtist(exif, "Changed"));
  ASSERT_TRUE(exif.SaveFile());
  EXPECT_TRUE(fs::is_symlink(link));
  CMyExif reread;
  ASSERT_EQ(reread.LoadFile(photo), ExifLoad::kLoaded);
  EXPECT_EQ(reread.GetTagValueText(kIfd0, 0x013B), "Changed");
  ASSERT_TRUE(exif.DeleteExif());
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(reread.LoadFile(photo), ExifLoad::kNoExif);
  EXPECT_EQ(FilesIn(dir.Path()), 2u);
}

// Damaged input: every byte of a built block flipped in turn, and the block cut at
// every length. Whatever loads must go through the edit operations without reading
// outside the block, and every rebuilt block must read back as its tables say.
TEST(Writer, DamagedBlocksRebuildConsistently) {
  auto checkConsistent = [](const CMyExif& exif, const std::string& what) {
    CMyExif again;
    ASSERT_EQ(LoadJpeg(again, BlockOf(exif)), ExifLoad::kLoaded) << what;
    const bool reachable[kIfdCount] = {true, exif.GetEntryCount(kIfd0) > 0, exif.GetEntryCount(kIfd0) > 0,
                                       exif.GetEntryCount(kIfdExif) > 0, exif.GetEntryCount(kIfd0) > 0};
    for (int i = 0; i < kIfdCount; ++i) {
      if (!reachable[i]) continue;
      ASSERT_EQ(again.GetEntryCount(i), exif.GetEntryCount(i)) << what << " IFD " << i;
      for (int k = 0; k < exif.GetEntryCount(i); ++k)
        EXPECT_EQ(std::memcmp(&again.GetEntry(i, k), &exif.GetEntry(i, k), sizeof(EXIFINFO)), 0) << what;
    }
  };
  const std::string artist(30, 'a');
  for (bool be : {false, true}) {
    const std::string good = FullSample(be).Block();
    std::vector<std::string> damaged;
    for (size_t i = 0; i < good.size(); ++i) {
      std::string d = good;
      d[i] = static_cast<char>(d[i] ^ (i % 2 ? 0xFF : 0x80));
      damaged.push_back(d);
    }
    for (size_t n = 0; n < good.size(); n += 3) damaged.push_back(good.substr(0, n));
    for (size_t j = 0; j < damaged.size(); ++j) {
      const std::string what = std::string(be ? "MM " : "II ") + std::to_string(j);
      CMyExif exif;
      if (LoadJpeg(exif, damaged[j]) != ExifLoad::kLoaded) continue;
      std::vector<uint8_t> out;
      exif.GetMakerNote(out);
      exif.GetThumbnail(out);
      if (exif.RebuildBlock()) checkConsistent(exif, what + " rebuild");
      EXIFINFO e{0x013B, kTypeAscii, static_cast<uint32_t>(artist.size() + 1), 0};
      if (exif.SetTagValue(kIfd0, e, true, reinterpret_cast<const uint8_t*>(artist.c_str()))) {
        checkConsistent(exif, what + " artist");
        EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x013B), artist) << what;
      }
      if (exif.AddGpsIfd()) checkConsistent(exif, what + " gps");
      exif.GetMakerNote(out);
      exif.GetThumbnail(out);
    }
  }
}

namespace {

// The values of a SHORT or LONG entry of the little-endian block (inline or not).
std::vector<uint32_t> UnsignedValues(const CMyExif& exif, int nIfd, uint16_t wTag) {
  CBlockReader rd(exif.GetBlock(), exif.GetBlockSize(), false);
  for (int k = 0; k < exif.GetEntryCount(nIfd); ++k) {
    const EXIFINFO& e = exif.GetEntry(nIfd, k);
    if (e.wTag != wTag) continue;
    const uint32_t unit = e.wType == kTypeShort ? 2 : 4;
    const uint64_t at = unit * e.dwCount <= 4 ? exif.m_arrOffsets[nIfd][k] + 8 : e.dwValue;
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < e.dwCount; ++i) {
      uint16_t s = 0;
      uint32_t l = 0;
      if (unit == 2 ? !rd.U16(at + 2 * i, s) : !rd.U32(at + 4 * i, l)) return {0xDEAD};
      out.push_back(unit == 2 ? s : l);
    }
    return out;
  }
  return {};
}

// A block whose 1st IFD holds a thumbnail as strips after the block's other bytes (or,
// with bOutside, at offsets past its end).
std::string StripBlock(bool be, uint16_t type, const std::vector<std::string>& strips, bool bOutside = false) {
  auto build = [&](uint32_t at) {
    CExifBuilder b(be);
    b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x013B, "Someone");
    std::vector<uint32_t> offsets, lengths;
    for (const std::string& s : strips) {
      offsets.push_back(at);
      lengths.push_back(static_cast<uint32_t>(s.size()));
      at += static_cast<uint32_t>(s.size());
    }
    b.Ifd(kIfd1).Short(0x0103, 1);
    if (type == kTypeShort) {
      b.Short(0x0111, std::vector<uint16_t>(offsets.begin(), offsets.end()));
      b.Short(0x0117, std::vector<uint16_t>(lengths.begin(), lengths.end()));
    } else {
      b.Long(0x0111, offsets).Long(0x0117, lengths);
    }
    return b.Block();
  };
  const size_t size = build(0).size();
  std::string block = build(static_cast<uint32_t>(size) + (bOutside ? 0x1000 : 0));
  for (const std::string& s : strips) block += s;
  return block;
}

}  // namespace

// An uncompressed thumbnail stored as strips is carried along: after a rewrite that
// moves everything, each strip's bytes lie at its new offset. Strips that are not
// inside the block are dropped: offsets and byte counts become 0.
TEST(Writer, StripThumbnailIsCarried) {
  struct {
    const char* what;
    bool be;
    uint16_t type;
    std::vector<std::string> strips;
    bool bOutside;
  } cases[] = {
      {"two LONG strips, big-endian", true, kTypeLong, {"stripONE", "strip2"}, false},
      {"one SHORT strip inline", false, kTypeShort, {"only strip"}, false},
      {"two SHORT strips inline, big-endian", true, kTypeShort, {"ab", "cdefg"}, false},
      {"three SHORT strips", true, kTypeShort, {"1111", "22", "333333"}, false},
      {"strips past the end", false, kTypeLong, {"lost", "too"}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMyExif exif;
    ASSERT_EQ(LoadJpeg(exif, StripBlock(c.be, c.type, c.strips, c.bOutside)), ExifLoad::kLoaded);
    ASSERT_TRUE(SetArtist(exif, std::string(50, 'a')));
    std::vector<uint32_t> offsets = UnsignedValues(exif, kIfd1, 0x0111);
    std::vector<uint32_t> lengths = UnsignedValues(exif, kIfd1, 0x0117);
    ASSERT_EQ(offsets.size(), c.strips.size());
    ASSERT_EQ(lengths.size(), c.strips.size());
    const std::string block = BlockOf(exif);
    for (size_t i = 0; i < c.strips.size(); ++i) {
      if (c.bOutside) {
        EXPECT_EQ(offsets[i], 0u);
        EXPECT_EQ(lengths[i], 0u);
        continue;
      }
      ASSERT_EQ(lengths[i], c.strips[i].size());
      ASSERT_LE(offsets[i] + lengths[i], block.size());
      EXPECT_EQ(block.substr(offsets[i], lengths[i]), c.strips[i]) << i;
    }
    CMyExif reread;
    ASSERT_EQ(LoadJpeg(reread, block), ExifLoad::kLoaded);
    EXPECT_EQ(reread.GetTagValueText(kIfd0, 0x013B), std::string(50, 'a'));
  }
}

// Strip entries that claim 2^32 - 1 values of an odd type (so that none of them is
// read or carried) are cleared in no time rather than looped over value by value.
TEST(Writer, CraftedStripCountsAreRewrittenAtOnce) {
  for (uint16_t type : {0x99, int(kTypeShort), int(kTypeLong)}) {
    SCOPED_TRACE(type);
    CExifBuilder b(false);
    b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x013B, "Someone");
    b.Ifd(kIfd1).Short(0x0103, 1).Field(0x0111, type, 0xFFFFFFFFu, 0x10).Field(0x0117, type, 0xFFFFFFFFu, 0x20);
    CMyExif exif;
    ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(SetArtist(exif, std::string(50, 'a')));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    CMyExif reread;
    ASSERT_EQ(LoadJpeg(reread, BlockOf(exif)), ExifLoad::kLoaded);
    EXPECT_EQ(reread.GetTagValueText(kIfd0, 0x013B), std::string(50, 'a'));
  }
}

// Thumbnail entries with no bytes to carry are kept as they were: offset and length
// both 0, and an offset without a length (its field, in little-endian order now).
TEST(Writer, ThumbnailFieldsWithoutBytesAreKept) {
  struct {
    const char* what;
    bool bLength;
    uint32_t offset;
  } cases[] = {
      {"offset 0, length 0", true, 0},
      {"offset without length", false, 0x40},
  };
  for (bool be : {false, true}) {
    for (auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (be ? " MM" : " II"));
      CExifBuilder b(be);
      b.Ifd(kIfd0).Ascii(0x010F, "Maker");
      b.Ifd(kIfd1).Short(0x0103, 6).Field(kTagThumbOffset, kTypeLong, 1, c.offset);
      if (c.bLength) b.Field(kTagThumbLength, kTypeLong, 1, 0);
      CMyExif exif;
      ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
      ASSERT_TRUE(exif.RebuildBlock());
      const std::string block = BlockOf(exif);
      const int n = exif.GetEntryCount(kIfd1);
      ASSERT_EQ(n, c.bLength ? 3 : 2);
      std::string records;
      for (int k = 1; k < n; ++k) records += block.substr(exif.GetEntryOffset(kIfd1, k), 12);
      std::string want = std::string("\x01\x02\x04\x00\x01\x00\x00\x00", 8) + char(c.offset) + std::string(3, '\0');
      if (c.bLength) want += std::string("\x02\x02\x04\x00\x01\x00\x00\x00\x00\x00\x00\x00", 12);
      EXPECT_EQ(records, want);
    }
  }
}

// An edit whose old value shares bytes with the thumbnail (or its strips) is not written
// over them: the block is laid out afresh and the thumbnail keeps its bytes.
TEST(Writer, EditOverlappingTheThumbnailLeavesIt) {
  const std::string artist(20, 'o');
  for (bool bStrips : {false, true}) {
    SCOPED_TRACE(bStrips ? "strips" : "JPEG thumbnail");
    auto build = [&](uint32_t at) {
      CExifBuilder b(false);
      b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x013B, artist);
      b.Ifd(kIfd1).Short(0x0103, 6);
      if (bStrips)
        b.Long(0x0111, {at, at + 4}).Long(0x0117, {4, 6});
      else
        b.Field(kTagThumbOffset, kTypeLong, 1, at).Field(kTagThumbLength, kTypeLong, 1, 10);
      return b.Block();
    };
    CMyExif probe;
    ASSERT_EQ(LoadJpeg(probe, build(0)), ExifLoad::kLoaded);
    uint32_t at = 0;
    for (int k = 0; k < probe.GetEntryCount(kIfd0); ++k)
      if (probe.GetEntry(kIfd0, k).wTag == 0x013B) at = probe.GetEntry(kIfd0, k).dwValue;
    ASSERT_NE(at, 0u);
    CMyExif exif;
    ASSERT_EQ(LoadJpeg(exif, build(at)), ExifLoad::kLoaded);
    ASSERT_TRUE(SetArtist(exif, std::string(20, 'N')));  // same size as the old value
    EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x013B), std::string(20, 'N'));
    const std::string block = BlockOf(exif);
    if (bStrips) {
      std::vector<uint32_t> offsets = UnsignedValues(exif, kIfd1, 0x0111);
      ASSERT_EQ(offsets.size(), 2u);
      EXPECT_EQ(block.substr(offsets[0], 4) + block.substr(offsets[1], 6), std::string(10, 'o'));
    } else {
      std::vector<uint8_t> thumb;
      ASSERT_EQ(exif.GetThumbnail(thumb), 10u);
      EXPECT_EQ(std::string(thumb.begin(), thumb.end()), std::string(10, 'o'));
    }
  }
}
