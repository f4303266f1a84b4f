// The edit operations: replacing entries across the inline/out-of-line line, adding
// in tag order, the default GPS IFD, cutting the Exif segment, and the maker-note and
// thumbnail copies.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "platform/file_io.h"
#include "platform/safe_write.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

// The model as a fresh load of its own block sees it: every entry's tag and value text
// (but the directory pointers, whose offsets move with the layout).
std::vector<std::string> Reread(const CMyExif& exif) {
  CMyExif again;
  EXPECT_EQ(LoadJpeg(again, BlockOf(exif)), ExifLoad::kLoaded);
  std::vector<std::string> out;
  std::string texts[2];
  for (int i = 0; i < kIfdCount; ++i)
    for (int k = 0; k < again.GetEntryCount(i); ++k) {
      uint16_t tag = again.GetTagText(i, k, texts);
      if (tag == kTagExifIfd || tag == kTagGpsIfd || tag == kTagInteropIfd) continue;
      out.push_back(std::to_string(i) + "/" + std::to_string(tag) + "=" + texts[1]);
    }
  return out;
}

// An entry for SetTagValue from the value bytes (little-endian), with the inline rule.
struct CValue {
  EXIFINFO e;
  std::string bytes;
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(bytes.data()); }
};
CValue MakeValue(uint16_t tag, uint16_t type, uint32_t count, std::string bytes) {
  CValue v{{tag, type, count, 0}, bytes};
  if (IsInlineValue(type, count)) std::memcpy(&v.e.dwValue, bytes.data(), std::min<size_t>(4, bytes.size()));
  return v;
}
CValue AsciiValue(uint16_t tag, const std::string& s) {
  return MakeValue(tag, kTypeAscii, static_cast<uint32_t>(s.size() + 1), s + std::string(1, '\0'));
}

CExifBuilder Sample(bool be) {
  CExifBuilder b(be);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0x0110, "EOS").Ascii(0x0132, "2020:01:02 03:04:05").Short(0x0128, 2).Ascii(0x013B, "0123456789");
  b.Ifd(kIfdExif).Rational(0x829A, {{1, 250}}).Ascii(0x9003, "2020:01:02 03:04:05").Short(0xA001, 1);
  b.Ifd(kIfdInterop).Ascii(0x0001, "R98");
  return b;
}

}  // namespace

// Replacing a value: how the block changes with the shape of the old and new value.
TEST(Edit, SetEntryAcrossTheInlineLine) {
  struct {
    const char* what;
    bool be;
    CValue value;
    int nGrowth;           // expected change of the block length
    const char* expected;  // value text afterwards
  } cases[] = {
      // The old 11 bytes and the pad byte after them leave.
      {"10 bytes to 3 inline: the old bytes leave", false, AsciiValue(0x013B, "Kim"), -12, "Kim"},
      // 20 bytes for 11 and their pad byte.
      {"10 bytes to 20", false, AsciiValue(0x013B, "abcdefghijklmnopqrs"), 8, "abcdefghijklmnopqrs"},
      {"same size in place", false, AsciiValue(0x0132, "2021:12:31 23:59:58"), 0, "2021:12:31 23:59:58"},
      {"same size, big-endian", true, AsciiValue(0x0132, "2021:12:31 23:59:58"), 0, "2021:12:31 23:59:58"},
      {"inline SHORT, big-endian", true, MakeValue(0x0128, kTypeShort, 1, std::string("\x03\0", 2)), 0,
       "dot/cm(センチメートル)"},
      {"inline to out of line", false, AsciiValue(0x0110, "EOS 40D"), 8, "EOS 40D"},
      {"inline to out of line, big-endian", true, AsciiValue(0x0110, "EOS 40D"), 8, "EOS 40D"},
  };
  for (auto& c : cases) {
    CMyExif exif, before;
    ASSERT_EQ(LoadJpeg(exif, Sample(c.be).Block()), ExifLoad::kLoaded);
    ASSERT_EQ(LoadJpeg(before, Sample(false).Block()), ExifLoad::kLoaded);
    const uint32_t nOld = exif.GetBlockSize();
    std::vector<std::string> expect = Reread(before);
    ASSERT_TRUE(exif.SetTagValue(kIfd0, c.value.e, false, c.value.Data())) << c.what;
    EXPECT_FALSE(exif.IsBigEndian()) << c.what;
    EXPECT_EQ(static_cast<int>(exif.GetBlockSize()) - static_cast<int>(nOld), c.nGrowth) << c.what;
    EXPECT_EQ(exif.GetTagValueText(kIfd0, c.value.e.wTag), c.expected) << c.what;
    // Everything else reads as before, from the block alone.
    std::vector<std::string> got = Reread(exif);
    ASSERT_EQ(got.size(), expect.size()) << c.what;
    for (size_t i = 0; i < got.size(); ++i) {
      if (got[i].starts_with("0/" + std::to_string(c.value.e.wTag) + "=")) continue;
      EXPECT_EQ(got[i], expect[i]) << c.what;
    }
  }
}

// An inline value that grows out of line gets an area; a same-size value on a
// little-endian block changes only its own bytes.
TEST(Edit, SetEntryGrowsAndOverwritesInPlace) {
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, Sample(false).Block()), ExifLoad::kLoaded);
  CValue grow = AsciiValue(0x0128, "x");  // wrong type: refused
  EXPECT_FALSE(exif.SetTagValue(kIfd0, grow.e, false, grow.Data()));
  CValue shorts = MakeValue(0x0128, kTypeShort, 3, std::string("\x01\0\x02\0\x03\0", 6));
  const std::string before = BlockOf(exif);
  ASSERT_TRUE(exif.SetTagValue(kIfd0, shorts.e, false, shorts.Data()));
  EXPECT_EQ(exif.GetBlockSize(), before.size() + 6);
  int k = 0;
  while (exif.GetEntry(kIfd0, k).wTag != 0x0128) ++k;
  EXPECT_EQ(BlockOf(exif).substr(exif.GetEntry(kIfd0, k).dwValue, 6), shorts.bytes);

  const std::string mid = BlockOf(exif);
  const std::string oldDate = "2020:01:02 03:04:05", newDate = "1999:09:09 09:09:09";
  CValue date = AsciiValue(0x0132, newDate);
  ASSERT_TRUE(exif.SetTagValue(kIfd0, date.e, false, date.Data()));
  const std::string after = BlockOf(exif);
  ASSERT_EQ(after.size(), mid.size());
  const size_t area = mid.find(oldDate);
  ASSERT_NE(area, std::string::npos);
  EXPECT_EQ(after.substr(area, newDate.size()), newDate);
  EXPECT_EQ(after.substr(0, area), mid.substr(0, area));
  EXPECT_EQ(after.substr(area + newDate.size()), mid.substr(area + newDate.size()));
}

// Two entries of a malformed file share one value area: changing one in place would
// change the other, so the block is laid out afresh instead.
TEST(Edit, SharedAreaIsNotOverwritten) {
  CExifBuilder b(false);
  b.Ifd(kIfd0).Ascii(0x010F, "SharedText").Field(0x0110, kTypeAscii, 11, 8 + 2 + 12 * 2 + 4);
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
  ASSERT_EQ(exif.GetTagValueText(kIfd0, 0x0110), "SharedText");
  CValue v = AsciiValue(0x010F, "OtherValue");
  ASSERT_TRUE(exif.SetTagValue(kIfd0, v.e, false, v.Data()));
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x010F), "OtherValue");
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x0110), "SharedText");
}

// A malformed value area that covers a directory's next-IFD link and the next
// directory's entry count: written in place, the new text would cut off the 1st IFD.
TEST(Edit, AreaOverADirectoryLinkIsNotOverwritten) {
  CExifBuilder b(false);
  // 0th IFD at 8 with two entries: its link lies at 34, the 1st IFD's count at 38.
  b.Ifd(kIfd0).Short(0x0128, 2).Field(0x013B, kTypeAscii, 6, 8 + 2 + 12 * 2);
  b.Ifd(kIfd1).Short(0x0103, 6);
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
  ASSERT_EQ(exif.GetEntryCount(kIfd1), 1);
  CValue v = AsciiValue(0x013B, "Kim12");
  ASSERT_TRUE(exif.SetTagValue(kIfd0, v.e, false, v.Data()));
  CMyExif again;
  ASSERT_EQ(LoadJpeg(again, BlockOf(exif)), ExifLoad::kLoaded);
  EXPECT_EQ(again.GetTagValueText(kIfd0, 0x013B), "Kim12");
  ASSERT_EQ(again.GetEntryCount(kIfd1), 1);
  EXPECT_EQ(again.GetTagValueText(kIfd1, 0x0103), "JPEG圧縮");
}

// Two pointers at one directory: its records belong to the Exif and the GPS table at
// once, so rewriting a record in place would change the other table's entry unseen.
TEST(Edit, SharedRecordIsNotOverwritten) {
  CExifBuilder b(false);
  const uint32_t kExifAt = 8 + 2 + 12 * 2 + 4;
  b.Ifd(kIfd0).Field(kTagExifIfd, kTypeLong, 1, kExifAt).Field(kTagGpsIfd, kTypeLong, 1, kExifAt);
  b.Ifd(kIfdExif).Short(0xA001, 1);
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
  ASSERT_EQ(exif.GetTagValueText(kIfdGps, 0xA001), "1");
  CValue v = MakeValue(0xA001, kTypeShort, 1, std::string("\xFF\xFF", 2));
  ASSERT_TRUE(exif.SetTagValue(kIfdExif, v.e, false, v.Data()));
  CMyExif again;
  ASSERT_EQ(LoadJpeg(again, BlockOf(exif)), ExifLoad::kLoaded);
  EXPECT_EQ(again.GetTagValueText(kIfdExif, 0xA001), "Uncalibrated");
  EXPECT_EQ(again.GetTagValueText(kIfdGps, 0xA001), exif.GetTagValueText(kIfdGps, 0xA001));
}

TEST(Edit, SetTagValueFailuresChangeNothing) {
  CExifBuilder b(true);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Short(0x0128, 2);
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
  const std::string before = BlockOf(exif);
  CValue date = AsciiValue(0x9003, "2020:01:02 03:04:05");
  CValue unit = AsciiValue(0x0128, "2");
  CValue missing = AsciiValue(0x013B, "Kim");
  EXPECT_FALSE(exif.SetTagValue(kIfdExif, date.e, true, date.Data()));       // no Exif IFD
  EXPECT_FALSE(exif.SetTagValue(kIfd0, unit.e, true, unit.Data()));          // SHORT entry, ASCII value
  EXPECT_FALSE(exif.SetTagValue(kIfd0, missing.e, false, missing.Data()));   // missing, no adding
  EXPECT_FALSE(exif.SetTagValue(7, missing.e, true, missing.Data()));
  EXPECT_FALSE(exif.SetEntry(kIfd0, missing.e, missing.Data(), 5));
  CValue noBytes = AsciiValue(0x010F, "Longer maker");
  EXPECT_FALSE(exif.SetTagValue(kIfd0, noBytes.e, false, nullptr));
  EXPECT_TRUE(exif.IsBigEndian());
  EXPECT_EQ(BlockOf(exif), before);
}

TEST(Edit, AddEntryKeepsTagOrder) {
  struct {
    std::vector<uint16_t> tags;  // existing Exif IFD, in directory order
    uint16_t add;
    size_t index;
  } cases[] = {
      {{0x829A, 0x9004, 0xA001}, 0x9003, 1},
      {{0x829A, 0x9004}, 0x8000, 0},
      {{0x829A, 0x9004}, 0xA420, 2},
      {{0x9004, 0x829A}, 0x9003, 0},   // unsorted: before the first greater id
      {{0x829A, 0x9003}, 0x9003, 2},   // equal ids are passed
  };
  for (auto& c : cases) {
    for (bool be : {false, true}) {
      CExifBuilder b(be);
      b.Ifd(kIfd0).Ascii(0x010F, "Maker");
      for (uint16_t t : c.tags) b.Ifd(kIfdExif).Short(t, 1);
      CMyExif exif;
      ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
      CValue v = AsciiValue(c.add, "2020:01:02 03:04:05");
      ASSERT_TRUE(exif.AddEntry(kIfdExif, v.e, v.Data()));
      ASSERT_EQ(exif.GetEntryCount(kIfdExif), static_cast<int>(c.tags.size() + 1));
      EXPECT_EQ(exif.GetEntry(kIfdExif, static_cast<int>(c.index)).wTag, c.add) << std::hex << c.add;
      CMyExif again;
      ASSERT_EQ(LoadJpeg(again, BlockOf(exif)), ExifLoad::kLoaded);
      EXPECT_EQ(again.GetEntry(kIfdExif, static_cast<int>(c.index)).wTag, c.add);
      std::string texts[2];
      EXPECT_EQ(again.GetTagText(kIfdExif, static_cast<int>(c.index), texts), c.add);
      EXPECT_EQ(texts[1], "2020:01:02 03:04:05");
    }
  }
}

// The default GPS IFD follows the Interoperability IFD (or the 1st IFD), before the
// thumbnail; the 0th IFD gains 0x8825 in tag order; a second call fails.
TEST(Edit, AddGpsIfdPlacement) {
  struct {
    const char* what;
    bool be, interop, thumb;
  } cases[] = {
      {"after the Interoperability IFD", true, true, true},
      {"after the 1st IFD", false, false, true},
      {"after the Exif IFD", false, false, false},
  };
  for (auto& c : cases) {
    CExifBuilder b(c.be);
    b.Ifd(kIfd0).Ascii(0x010F, "Maker").Ascii(0xA000, "late tag");
    b.Ifd(kIfdExif).Rational(0x829A, {{1, 250}});
    if (c.interop) b.Ifd(kIfdInterop).Ascii(0x0001, "R98");
    if (c.thumb) b.Ifd(kIfd1).Short(0x0103, 6).Thumbnail("\xFF\xD8thumb\xFF\xD9");
    CMyExif exif;
    ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
    ASSERT_TRUE(exif.AddGpsIfd()) << c.what;
    EXPECT_FALSE(exif.AddGpsIfd()) << c.what;

    // 0x8825 sits before the first greater tag of the 0th IFD.
    int k = 0;
    while (k < exif.GetEntryCount(kIfd0) && exif.GetEntry(kIfd0, k).wTag != kTagGpsIfd) ++k;
    ASSERT_LT(k, exif.GetEntryCount(kIfd0)) << c.what;
    EXPECT_EQ(exif.GetEntry(kIfd0, k + 1).wTag, 0xA000) << c.what;
    // The GPS IFD starts where the last other directory's values end.
    const uint32_t gps = exif.GetEntry(kIfd0, k).dwValue;
    int last = c.interop ? kIfdInterop : c.thumb ? kIfd1 : kIfdExif;
    int n = exif.GetEntryCount(last);
    uint32_t end = exif.GetEntryOffset(last, n - 1) + 12 + 4;
    for (int j = 0; j < n; ++j) {
      const EXIFINFO& e = exif.GetEntry(last, j);
      if (!IsInlineValue(e.wType, e.dwCount)) end += UnitSize(e.wType) * e.dwCount;
    }
    EXPECT_EQ(gps, end) << c.what;
    EXPECT_EQ(exif.GetEntryOffset(kIfdGps, 0), gps + 2) << c.what;
    // The three rationals lie one after the other right after the directory.
    const uint32_t values = gps + 2 + 7 * 12 + 4;
    EXPECT_EQ(exif.GetEntry(kIfdGps, 2).dwValue, values);
    const std::string expect = std::string("\x23\0\0\0\1\0\0\0\x2A\0\0\0\1\0\0\0\x30\0\0\0\1\0\0\0", 24) +
                               std::string("\x8B\0\0\0\1\0\0\0\x2E\0\0\0\1\0\0\0\x1D\0\0\0\1\0\0\0", 24) +
                               std::string("\xB8\x22\0\0\1\0\0\0", 8);
    EXPECT_EQ(BlockOf(exif).substr(values, 56), expect) << c.what;
    std::vector<uint8_t> thumb;
    EXPECT_EQ(exif.GetThumbnail(thumb), c.thumb ? 9u : 0u) << c.what;
    if (c.thumb) { EXPECT_EQ(exif.GetBlockSize(), values + 56 + 9) << c.what; }

    // Read back from the block: the seven entries and their values.
    CMyExif again;
    ASSERT_EQ(LoadJpeg(again, BlockOf(exif)), ExifLoad::kLoaded);
    ASSERT_EQ(again.GetEntryCount(kIfdGps), 7);
    EXPECT_EQ(again.GetTagValueText(kIfdGps, 1), "北緯");
    EXPECT_EQ(again.GetTagValueText(kIfdGps, 3), "東経");
    EXPECT_EQ(again.GetTagValueText(kIfdGps, 6), exif.GetTagValueText(kIfdGps, 6));
    EXPECT_EQ(again.GetTagValueText(kIfd0, 0x010F), "Maker");
  }
}

// A 0x8825 that points at no directory is reused, not doubled.
TEST(Edit, AddGpsIfdReusesAStalePointer) {
  CExifBuilder b(false);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Field(kTagGpsIfd, kTypeLong, 1, 0x7000);
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, b.Block()), ExifLoad::kLoaded);
  ASSERT_TRUE(exif.AddGpsIfd());
  int n = 0;
  for (int k = 0; k < exif.GetEntryCount(kIfd0); ++k) n += exif.GetEntry(kIfd0, k).wTag == kTagGpsIfd;
  EXPECT_EQ(n, 1);
  CMyExif again;
  ASSERT_EQ(LoadJpeg(again, BlockOf(exif)), ExifLoad::kLoaded);
  EXPECT_EQ(again.GetEntryCount(kIfdGps), 7);
}

bool FailReplace(const std::string&) { return false; }

TEST(Edit, DeleteExif) {
  const std::string before = JpegSegment(0xE0, "JFIF\0");
  const std::string xmp = JpegSegment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0<x/>", 33));
  const std::string block = Sample(false).Block();
  struct {
    const char* what;
    std::string file, expected;
    bool result;
  } cases[] = {
      {"segment cut out", MakeJpeg(block, before + xmp), MakeJpegWithoutExif(before + xmp).substr(0, 2 + before.size() + xmp.size()) +
                                                         MakeJpeg(block).substr(2 + 10 + block.size()), true},
      {"only an XMP packet", MakeJpegWithoutExif(xmp), MakeJpegWithoutExif(xmp), true},
      {"not a JPEG", std::string("II*\0\x08\0\0\0", 8), std::string("II*\0\x08\0\0\0", 8), false},
      {"segment longer than the file", MakeJpeg(block).substr(0, 60), MakeJpeg(block).substr(0, 60), false},
  };
  for (auto& c : cases) {
    CTempDir dir;
    const std::string path = dir.File("a.jpg");
    WriteBytes(path, c.file);
    CMyExif exif;
    exif.LoadFile(path);
    exif.m_strFilePath = path;
    EXPECT_EQ(exif.DeleteExif(), c.result) << c.what;
    EXPECT_EQ(ReadBytes(path), c.expected) << c.what;
  }
  // An interrupted rewrite leaves the photo as it was.
  CTempDir dir;
  const std::string path = dir.File("a.jpg");
  WriteBytes(path, MakeJpeg(block));
  CMyExif exif;
  ASSERT_EQ(exif.LoadFile(path), ExifLoad::kLoaded);
  SetReplaceFileHook(FailReplace);
  EXPECT_FALSE(exif.DeleteExif());
  SetReplaceFileHook(nullptr);
  EXPECT_EQ(ReadBytes(path), MakeJpeg(block));
}

TEST(Edit, MakerNoteAndThumbnailCopies) {
  const std::string note("NOTE\0\1\2\3\4", 9);
  const std::string thumb("\xFF\xD8small\xFF\xD9", 9);
  struct {
    const char* what;
    std::string block;
    bool tiff;
    size_t noteSize, thumbSize;
  } cases[] = {
      {"both, little-endian", CExifBuilder(false).Ifd(kIfd0).Ascii(0x010F, "M").Ifd(kIfdExif)
                                   .Bytes(0x927C, kTypeUndefined, note).Ifd(kIfd1).Short(0x0103, 6).Thumbnail(thumb).Block(),
       false, 9, 9},
      {"both, big-endian", CExifBuilder(true).Ifd(kIfd0).Ascii(0x010F, "M").Ifd(kIfdExif)
                                .Bytes(0x927C, kTypeUndefined, note).Ifd(kIfd1).Short(0x0103, 6).Thumbnail(thumb).Block(),
       false, 9, 9},
      {"maker note of another type", CExifBuilder(false).Ifd(kIfd0).Ascii(0x010F, "M").Ifd(kIfdExif)
                                          .Bytes(0x927C, kTypeByte, note).Block(),
       false, 9, 0},
      {"TIFF: no thumbnail", CExifBuilder(false).Ifd(kIfd0).Ascii(0x010F, "M").Ifd(kIfd1).Short(0x0103, 6).Thumbnail(thumb).Block(),
       true, 0, 0},
      {"0x201 without 0x202", CExifBuilder(false).Ifd(kIfd0).Ascii(0x010F, "M").Ifd(kIfd1)
                                   .Field(kTagThumbOffset, kTypeLong, 1, 8).Block(),
       false, 0, 0},
      {"areas beyond the block", CExifBuilder(false).Ifd(kIfd0).Ascii(0x010F, "M").Ifd(kIfdExif)
                                      .Field(0x927C, kTypeUndefined, 100, 0x40).Ifd(kIfd1)
                                      .Field(kTagThumbOffset, kTypeLong, 1, 0x30).Field(kTagThumbLength, kTypeLong, 1, 0xFFFFFFF0u).Block(),
       false, 0, 0},
  };
  for (auto& c : cases) {
    CMyExif exif;
    std::string file = c.tiff ? MakeTiff(c.block, 4096) : MakeJpeg(c.block);
    ASSERT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "x"), ExifLoad::kLoaded) << c.what;
    std::vector<uint8_t> out;
    EXPECT_EQ(exif.GetMakerNote(out), c.noteSize) << c.what;
    if (c.noteSize) { EXPECT_EQ(std::string(out.begin(), out.end()), note) << c.what; }
    EXPECT_EQ(exif.GetThumbnail(out), c.thumbSize) << c.what;
    if (c.thumbSize) { EXPECT_EQ(std::string(out.begin(), out.end()), thumb) << c.what; }
  }
}
