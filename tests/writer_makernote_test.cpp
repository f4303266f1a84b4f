// The writer and the maker note: a maker note whose offsets count from the block's TIFF
// header keeps its offset through every rewrite, one with a TIFF header of its own moves
// as a whole with the bytes its directory points at past its count, and a rewrite that
// cannot keep it readable inside a segment is refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iostream>

#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

const std::string kInside("INSIDE!", 8);  // the maker note's one value, with its NUL

enum class Kind { kUnknown, kCanon, kOwnHeader };

// A maker note that is a directory of one ASCII entry, its value after the directory.
// kUnknown and kCanon count the value's offset from the block's TIFF header (the maker
// note lies at dwAt), kOwnHeader from the TIFF header at its byte 10; that kind's count
// stops short of its value, as some cameras write it.
struct CNote {
  std::string bytes;
  uint32_t dwCount;
};

CNote MakeNote(const CExifBuilder& b, bool be, Kind kind, uint32_t dwAt) {
  std::string dir = b.U16(1) + b.U16(0x0001) + b.U16(kTypeAscii) + b.U32(8);
  if (kind == Kind::kOwnHeader) {
    CExifBuilder own(be);
    std::string head = std::string("Nikon\0\x02\x10\0\0", 10) + (be ? "MM" : "II") + own.U16(42) + own.U32(8);
    dir = own.U16(1) + own.U16(0x0001) + own.U16(kTypeAscii) + own.U32(8) + own.U32(8 + 18) + own.U32(0);
    std::string bytes = head + dir + kInside;
    return {bytes, static_cast<uint32_t>(bytes.size() - 8)};
  }
  std::string bytes = dir + b.U32(dwAt + 18) + b.U32(0) + kInside;
  return {bytes, static_cast<uint32_t>(bytes.size())};
}

// A block with Make, Artist, an Exif IFD holding the maker note, and a thumbnail. The
// maker note's offset is found by building once and then built to point at itself.
// The bytes past an own-header note's count are the value of an entry of tailType.
std::string NoteBlock(bool be, Kind kind, uint16_t tailType = 0x99) {
  auto build = [&](uint32_t dwAt) {
    CExifBuilder b(be);
    b.Ifd(kIfd0).Ascii(0x010F, kind == Kind::kCanon ? "Canon" : "Maker").Ascii(0x013B, "Someone");
    CNote note = MakeNote(b, be, kind, dwAt);
    // The builder lays out count bytes; the bytes past the count follow as the value of
    // another entry, by default of a type that is not carried over, so that only the
    // maker note brings them.
    b.Ifd(kIfdExif).Rational(0x829A, {{1, 3}}).Raw(0x927C, kTypeUndefined, note.dwCount, note.bytes.substr(0, note.dwCount));
    if (note.dwCount < note.bytes.size()) b.Raw(0xC000, tailType, 8, note.bytes.substr(note.dwCount));
    b.Ifd(kIfd1).Short(0x0103, 6).Thumbnail("\xFF\xD8thumb\xFF\xD9");
    return b.Block();
  };
  CMyExif probe;
  LoadJpeg(probe, build(0));
  CBlockReader rd(probe.GetBlock(), probe.GetBlockSize(), be);
  uint32_t dwAt = 0;
  for (int k = 0; k < probe.GetEntryCount(kIfdExif); ++k)
    if (probe.GetEntry(kIfdExif, k).wTag == kTagMakerNote) dwAt = rd.FieldU32(probe.GetEntry(kIfdExif, k).dwValue);
  return build(dwAt);
}

uint32_t NoteOffset(const CMyExif& exif) {
  CBlockReader rd(exif.GetBlock(), exif.GetBlockSize(), exif.IsBigEndian());
  for (int k = 0; k < exif.GetEntryCount(kIfdExif); ++k)
    if (exif.GetEntry(kIfdExif, k).wTag == kTagMakerNote) return rd.FieldU32(exif.GetEntry(kIfdExif, k).dwValue);
  return 0;
}

// The value the maker note's one entry points at, read as a maker-note reader would:
// in the maker note's own byte order (bNoteBig) and from the base of its kind.
std::string NoteValue(const CMyExif& exif, Kind kind, bool bNoteBig) {
  const uint32_t dwAt = NoteOffset(exif);
  CBlockReader rd(exif.GetBlock(), exif.GetBlockSize(), bNoteBig);
  const uint64_t nBase = kind == Kind::kOwnHeader ? dwAt + 10 : 0;
  const uint64_t nDir = kind == Kind::kOwnHeader ? nBase + 8 : dwAt;
  uint16_t n = 0, tag = 0;
  uint32_t count = 0, off = 0;
  if (!rd.U16(nDir, n) || n != 1 || !rd.U16(nDir + 2, tag) || !rd.U32(nDir + 6, count) || !rd.U32(nDir + 10, off))
    return "no directory";
  const uint8_t* p = rd.Bytes(nBase + off, count);
  return p ? std::string(reinterpret_cast<const char*>(p), count) : "outside";
}

bool SetArtist(CMyExif& exif, const std::string& s) {
  std::string bytes = s + std::string(1, '\0');
  EXIFINFO e{0x013B, kTypeAscii, static_cast<uint32_t>(bytes.size()), 0};
  if (bytes.size() <= 4) std::memcpy(&e.dwValue, bytes.data(), bytes.size());
  return exif.SetTagValue(kIfd0, e, true, reinterpret_cast<const uint8_t*>(bytes.data()));
}

}  // namespace

// Rewrites that move everything around the maker note: a longer Artist pushes the Exif
// IFD past it, a shorter one leaves a gap before it, the GPS IFD is added, and a
// big-endian block becomes little-endian. The maker note's value still reads, kinds
// counting from the block keep their offset, and the rest of the block reads back.
TEST(WriterMakerNote, ValuesStayReadableThroughRewrites) {
  struct {
    const char* what;
    bool be;
    Kind kind;
    std::string artist;
  } cases[] = {
      {"unknown kind, longer text", false, Kind::kUnknown, std::string(300, 'a')},
      {"unknown kind, shorter text", false, Kind::kUnknown, "A"},
      {"unknown kind, big-endian", true, Kind::kUnknown, std::string(300, 'a')},
      {"Canon, longer text", false, Kind::kCanon, std::string(300, 'a')},
      {"Canon, big-endian", true, Kind::kCanon, "Kim"},
      {"own header, longer text", false, Kind::kOwnHeader, std::string(300, 'a')},
      {"own header, big-endian", true, Kind::kOwnHeader, "Kim"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    CMyExif exif;
    ASSERT_EQ(LoadJpeg(exif, NoteBlock(c.be, c.kind)), ExifLoad::kLoaded);
    ASSERT_EQ(NoteValue(exif, c.kind, c.be), kInside);
    const uint32_t dwBefore = NoteOffset(exif);
    std::vector<uint8_t> note;
    exif.GetMakerNote(note);

    ASSERT_TRUE(SetArtist(exif, c.artist));
    ASSERT_TRUE(exif.AddGpsIfd());
    EXPECT_FALSE(exif.IsBigEndian());
    EXPECT_EQ(NoteValue(exif, c.kind, c.be), kInside);
    if (c.kind != Kind::kOwnHeader) { EXPECT_EQ(NoteOffset(exif), dwBefore); }
    std::vector<uint8_t> after;
    exif.GetMakerNote(after);
    EXPECT_EQ(after, note);

    CMyExif reread;
    ASSERT_EQ(LoadJpeg(reread, BlockOf(exif)), ExifLoad::kLoaded);
    EXPECT_EQ(reread.GetTagValueText(kIfd0, 0x013B), c.artist);
    EXPECT_EQ(reread.GetTagValueText(kIfdExif, 0x829A), exif.GetTagValueText(kIfdExif, 0x829A));
    EXPECT_EQ(reread.GetEntryCount(kIfdGps), 7);
    std::vector<uint8_t> thumb;
    ASSERT_EQ(reread.GetThumbnail(thumb), 9u);
    EXPECT_EQ(std::string(thumb.begin(), thumb.end()), "\xFF\xD8thumb\xFF\xD9");
    EXPECT_EQ(NoteValue(reread, c.kind, c.be), kInside);
  }
}

// A maker note with its own TIFF header is laid out like any value (the block stays as
// compact as before), and the value past its count travels with it.
TEST(WriterMakerNote, OwnHeaderMovesAsAWhole) {
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, NoteBlock(false, Kind::kOwnHeader)), ExifLoad::kLoaded);
  const uint32_t dwBefore = NoteOffset(exif);
  ASSERT_TRUE(SetArtist(exif, std::string(100, 'a')));
  EXPECT_EQ(NoteOffset(exif), dwBefore + 100 - 7 + 1);  // and a pad byte: it starts at an even offset
  EXPECT_EQ(NoteValue(exif, Kind::kOwnHeader, false), kInside);
}

// An edit of a value that the maker note points into is not written in place: the
// maker note keeps the bytes it pointed at, the entry gets its new value elsewhere.
TEST(WriterMakerNote, EditOfAValueItPointsIntoLeavesItsBytes) {
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, NoteBlock(false, Kind::kOwnHeader, kTypeUndefined)), ExifLoad::kLoaded);
  ASSERT_EQ(NoteValue(exif, Kind::kOwnHeader, false), kInside);
  const std::string bytes("CHANGED", 8);
  EXIFINFO e{0xC000, kTypeUndefined, 8, 0};
  ASSERT_TRUE(exif.SetTagValue(kIfdExif, e, false, reinterpret_cast<const uint8_t*>(bytes.data())));
  EXPECT_EQ(NoteValue(exif, Kind::kOwnHeader, false), kInside);
  const std::string block = BlockOf(exif);
  for (int k = 0; k < exif.GetEntryCount(kIfdExif); ++k)
    if (exif.GetEntry(kIfdExif, k).wTag == 0xC000) { EXPECT_EQ(block.substr(exif.GetEntry(kIfdExif, k).dwValue, 8), bytes); }
}

// A maker note kept in place that leaves no room for the rest under the segment limit:
// the edit is refused and the model stays as it was.
TEST(WriterMakerNote, RefusedWhenItCannotStayInASegment) {
  CExifBuilder b(false);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker");
  b.Ifd(kIfdExif).Bytes(0x927C, kTypeUndefined, std::string(65000, 'n'));
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
  const std::string before = BlockOf(exif);
  EXPECT_FALSE(SetArtist(exif, std::string(600, 'a')));
  EXPECT_EQ(BlockOf(exif), before);
  EXPECT_EQ(exif.GetEntryCount(kIfd0), 2);
  EXPECT_TRUE(SetArtist(exif, std::string(100, 'a')));
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x013B), std::string(100, 'a'));
}

// A maker note that overlaps the block's header cannot stay there: refused.
TEST(WriterMakerNote, OverTheHeaderIsRefused) {
  CExifBuilder b(false);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker");
  b.Ifd(kIfdExif).Field(0x927C, kTypeUndefined, 40, 4);
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
  const std::string before = BlockOf(exif);
  EXPECT_FALSE(exif.RebuildBlock());
  EXPECT_FALSE(SetArtist(exif, std::string(30, 'a')));
  EXPECT_EQ(BlockOf(exif), before);
}

namespace {

// The shape of some older Olympus photos: the maker note ("OLYMP\0", offsets from the
// block's TIFF header) points with 0x0088/0x0089 at a preview that lies after the Exif
// segment, here in an APP2 segment of its own; the camera padded the block with 2,000
// zero bytes, which a rebuild does not carry.
const std::string kPreview = MakeJpegWithoutExif();

std::string PreviewPastSegmentJpeg(const std::string& artist) {
  auto block = [&](uint32_t dwPreview) {
    CExifBuilder b(false);
    b.Ifd(kIfd0).Ascii(0x010F, "OLYMPUS OPTICAL CO.,LTD").Ascii(0x0110, "C2040Z").Ascii(0x013B, artist);
    const std::string note = std::string("OLYMP\0\x01\0", 8) + b.U16(2) + b.U16(0x0088) + b.U16(kTypeLong) + b.U32(1) +
                             b.U32(dwPreview) + b.U16(0x0089) + b.U16(kTypeLong) + b.U32(1) +
                             b.U32(static_cast<uint32_t>(kPreview.size())) + b.U32(0);
    b.Ifd(kIfdExif).Rational(0x829A, {{1, 60}}).Bytes(0x927C, kTypeUndefined, note);
    return b.Block();
  };
  // The TIFF header follows SOI, the APP1 marker and length, and "Exif\0\0"; the
  // preview follows the block, the APP2 marker and its length.
  const std::string kPadding(2000, '\0');
  const std::string strBlock = block(static_cast<uint32_t>(block(0).size() + kPadding.size() + 4)) + kPadding;
  return MakeJpeg(strBlock, "", JpegSegment(0xE2, kPreview));
}

// The preview as the maker note points at it in the file: 0x0088 counted from the TIFF
// header at byte 12.
std::string PreviewByTheNote(const std::string& file) {
  CMyExif exif;
  if (exif.LoadBuffer(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "p.jpg") != ExifLoad::kLoaded) return "unreadable";
  std::vector<uint8_t> note;
  exif.GetMakerNote(note);
  if (note.size() < 8 + 2 + 24) return "no maker note";
  const uint32_t dwStart = LoadLE32(&note[8 + 2 + 8]);
  return dwStart + 12 + kPreview.size() <= file.size() ? file.substr(dwStart + 12, kPreview.size()) : "past the end";
}

std::string ExiftoolPreview(const std::string& path) {
  FILE* p = popen(("exiftool -b -PreviewImage '" + path + "' 2>/dev/null").c_str(), "r");
  if (!p) return "";
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof(buf), p)) > 0;) out.append(buf, n);
  pclose(p);
  return out;
}

}  // namespace

// A rewrite that shortens the block pads it to the segment's old length, so that the
// preview after the segment stays where the maker note points; one that would
// lengthen it is refused like one past the segment limit, and the photo stays as it was.
TEST(WriterMakerNote, PointerPastTheSegmentKeepsItsLength) {
  CTempDir dir;
  const std::string path = dir.File("olympus.jpg");
  const std::string original = PreviewPastSegmentJpeg("Someone");
  WriteBytes(path, original);
  ASSERT_EQ(PreviewByTheNote(original), kPreview);
  const bool bExiftool = system("exiftool -ver >/dev/null 2>&1") == 0;
  if (bExiftool) {
    ASSERT_EQ(ExiftoolPreview(path), kPreview) << "exiftool does not read the fixture's preview";
  } else {
    std::cout << "exiftool is not installed: the preview is checked by its pointer only\n";
  }

  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
  const uint32_t nSize = exif.GetBlockSize();
  ASSERT_TRUE(SetArtist(exif, "Short"));
  EXPECT_EQ(exif.GetBlockSize(), nSize);
  ASSERT_TRUE(exif.SaveFile());
  const std::string rewritten = ReadBytes(path);
  EXPECT_EQ(rewritten.size(), original.size());
  EXPECT_EQ(PreviewByTheNote(rewritten), kPreview);
  if (bExiftool) {
    EXPECT_EQ(ExiftoolPreview(path), kPreview);
  }
  CMyExif reread;
  ASSERT_EQ(reread.LoadFile(path), ExifLoad::kLoaded);
  EXPECT_EQ(reread.GetTagValueText(kIfd0, 0x013B), "Short");

  const std::string before = BlockOf(reread);
  EXPECT_FALSE(SetArtist(reread, std::string(2100, 'b')));
  EXPECT_EQ(BlockOf(reread), before);
  EXPECT_TRUE(SetArtist(reread, std::string(1900, 'b')));
}
