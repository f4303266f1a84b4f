// The loader: file classification, the Exif segment search, directory parsing, and
// malformed input (cut and flipped bytes of built files).
#include <gtest/gtest.h>

#include <set>

#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "platform/file_io.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

ExifLoad Load(CMyExif& exif, const std::string& bytes) {
  return exif.LoadBuffer(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "mem.jpg");
}

std::string SimpleBlock(bool be = false) {
  CExifBuilder b(be);
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Short(0x0112, 1);
  b.Ifd(kIfdExif).Rational(0x829A, {{1, 250}});
  b.Ifd(kIfd1).Short(0x0103, 6);
  b.Ifd(kIfdInterop).Ascii(0x0001, "R98");
  b.Ifd(kIfdGps).Bytes(0x0000, kTypeByte, std::string("\x02\x02\x00\x00", 4));
  return b.Block();
}

}  // namespace

TEST(Loader, Classification) {
  struct {
    const char* what;
    std::string bytes;
    ExifLoad result;
  } cases[] = {
      {"empty file", "", ExifLoad::kNotPhoto},
      {"text file", "hello world", ExifLoad::kNotPhoto},
      {"only SOI", "\xFF\xD8", ExifLoad::kNoExif},
      {"JPEG without Exif", MakeJpegWithoutExif(), ExifLoad::kNoExif},
      {"JPEG with Exif", MakeJpeg(SimpleBlock()), ExifLoad::kLoaded},
      {"short II TIFF", std::string("II*\0", 4), ExifLoad::kLoaded},
      {"short MM TIFF", std::string("MM\0*", 4), ExifLoad::kLoaded},
      {"TIFF-like but wrong magic", std::string("II+\0", 4), ExifLoad::kNotPhoto},
  };
  for (auto& c : cases) {
    CMyExif exif;
    EXPECT_EQ(Load(exif, c.bytes), c.result) << c.what;
    EXPECT_EQ(exif.IsEmpty(), c.result != ExifLoad::kLoaded) << c.what;
  }
}

TEST(Loader, TiffBlockIsWholeFileAtLeast4096) {
  CMyExif exif;
  ASSERT_EQ(Load(exif, std::string("MM\0*", 4)), ExifLoad::kLoaded);
  EXPECT_TRUE(exif.IsTiff());
  EXPECT_TRUE(exif.IsBigEndian());
  EXPECT_EQ(exif.GetBlockSize(), 4096u);
  EXPECT_EQ(exif.GetBlock()[4096 - 1], 0);

  // A directory beyond byte 4096, as real TIFF files put it after the image data.
  CExifBuilder b(false);
  b.Ifd(kIfd0).Ascii(0x010F, "Scanner").Long(0x0100, 2000);
  std::string block = b.Block();
  std::string tiff = block.substr(0, 8) + std::string(9000, '\x55');
  uint32_t ifdAt = static_cast<uint32_t>(tiff.size());
  // Re-base the built directory at 9008: rebuild with offsets moved.
  std::string dir = block.substr(8);
  // Value offsets in the directory point at 8 + ...; shift them by (ifdAt - 8).
  uint16_t n = static_cast<uint16_t>(dir[0] | (dir[1] << 8));
  for (int k = 0; k < n; ++k) {
    size_t rec = 2 + 12 * k;
    uint32_t type = static_cast<uint8_t>(dir[rec + 2]);
    uint32_t count = static_cast<uint8_t>(dir[rec + 4]);
    if (type == kTypeAscii && count > 4) {
      uint32_t off = LoadLE32(reinterpret_cast<const uint8_t*>(&dir[rec + 8])) + ifdAt - 8;
      StoreLE32(reinterpret_cast<uint8_t*>(&dir[rec + 8]), off);
    }
  }
  tiff += dir;
  StoreLE32(reinterpret_cast<uint8_t*>(&tiff[4]), ifdAt);
  CMyExif t;
  ASSERT_EQ(Load(t, tiff), ExifLoad::kLoaded);
  EXPECT_EQ(t.GetBlockSize(), tiff.size());
  EXPECT_EQ(t.GetTagValueText(kIfd0, 0x010F), "Scanner");
  EXPECT_EQ(t.GetTagValueText(kIfd0, 0x0100), "2000 ピクセル");
}

TEST(Loader, SegmentSearch) {
  std::string block = SimpleBlock();
  std::string xmp = JpegSegment(0xE1, "http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>");
  std::string app0 = JpegSegment(0xE0, std::string("JFIF\0\x01\x02", 7));
  std::string dqt = JpegSegment(0xDB, std::string(65, '\x01'));
  struct {
    const char* what;
    std::string bytes;
    ExifLoad result;
  } cases[] = {
      {"Exif after an XMP APP1", MakeJpeg(block, app0 + xmp), ExifLoad::kLoaded},
      {"garbage bytes between segments", MakeJpeg(block, app0 + "\x00\x00\x00"), ExifLoad::kLoaded},
      {"Exif after the first DQT", MakeJpeg(block, dqt), ExifLoad::kNoExif},
      {"only an XMP APP1", MakeJpegWithoutExif(xmp), ExifLoad::kNoExif},
      {"length field runs past the end", std::string("\xFF\xD8\xFF\xE0\xFF\xFF", 6), ExifLoad::kNoExif},
      // The search steps over bytes that start no marker only for a bounded stretch;
      // segments skipped by their length do not count towards it.
      {"Exif after 64 KiB less one of non-marker bytes", MakeJpeg(block, std::string(65535, '\x00')), ExifLoad::kLoaded},
      {"Exif after 64 KiB of non-marker bytes", MakeJpeg(block, std::string(65536, '\x00')), ExifLoad::kNoExif},
      {"Exif after large segments", MakeJpeg(block, std::string(3, '\x00') + JpegSegment(0xE2, std::string(65000, 'i')) +
                                                        JpegSegment(0xE2, std::string(65000, 'i'))), ExifLoad::kLoaded},
  };
  for (auto& c : cases) {
    CMyExif exif;
    EXPECT_EQ(Load(exif, c.bytes), c.result) << c.what;
    if (c.result == ExifLoad::kLoaded) { EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x010F), "Maker") << c.what; }
  }
}

TEST(Loader, FiveDirectoriesInBothByteOrders) {
  for (bool be : {false, true}) {
    CMyExif exif;
    ASSERT_EQ(Load(exif, MakeJpeg(SimpleBlock(be))), ExifLoad::kLoaded);
    EXPECT_EQ(exif.IsBigEndian(), be);
    EXPECT_EQ(exif.GetEntryCount(kIfd0), 4);  // Make, Orientation and the two pointers
    EXPECT_EQ(exif.GetEntryCount(kIfdExif), 2);
    EXPECT_EQ(exif.GetEntryCount(kIfd1), 1);
    EXPECT_EQ(exif.GetEntryCount(kIfdInterop), 1);
    EXPECT_EQ(exif.GetEntryCount(kIfdGps), 1);
    // The entry with one SHORT value 1: tag/type/count in host order, the value field as stored.
    const EXIFINFO& e = exif.GetEntry(kIfd0, 1);
    EXPECT_EQ(e.wTag, 0x0112);
    EXPECT_EQ(e.wType, kTypeShort);
    EXPECT_EQ(e.dwCount, 1u);
    uint8_t raw[4];
    memcpy(raw, &e.dwValue, 4);
    if (be) {
      EXPECT_EQ(raw[0], 0); EXPECT_EQ(raw[1], 1);
    } else {
      EXPECT_EQ(raw[0], 1); EXPECT_EQ(raw[1], 0);
    }
    EXPECT_EQ(exif.GetEntryOffset(kIfd0, 1), 8u + 2 + 12);
    EXPECT_EQ(exif.GetFilePath(), "mem.jpg");
  }
}

TEST(Loader, EmptyAndZeroPointers) {
  // 0th IFD with no entries: the link right after the count leads to the 1st IFD.
  std::string block = std::string("II*\0", 4) + std::string("\x08\0\0\0", 4) + std::string("\0\0", 2) +
                      std::string("\x0E\0\0\0", 4) + std::string("\x01\0\x03\x01\x03\0\x01\0\0\0\x06\0\0\0", 14) +
                      std::string(4, '\0');
  CMyExif exif;
  ASSERT_EQ(Load(exif, MakeJpeg(block)), ExifLoad::kLoaded);
  EXPECT_EQ(exif.GetEntryCount(kIfd0), 0);
  EXPECT_EQ(exif.GetEntryCount(kIfd1), 1);
  EXPECT_EQ(exif.GetEntryCount(kIfdExif), 0);

  // 0th IFD offset 0: nothing parsed, still loaded.
  CMyExif z;
  ASSERT_EQ(Load(z, MakeJpeg(std::string("II*\0\0\0\0\0", 8))), ExifLoad::kLoaded);
  EXPECT_FALSE(z.IsEmpty());
  for (int i = 0; i < kIfdCount; ++i) EXPECT_EQ(z.GetEntryCount(i), 0);

  // A pointer tag with value 0 leaves its IFD empty.
  CExifBuilder b;
  b.Ifd(kIfd0).Ascii(0x010F, "Maker").Field(kTagExifIfd, kTypeLong, 1, 0);
  CMyExif p;
  ASSERT_EQ(Load(p, MakeJpeg(b.Block())), ExifLoad::kLoaded);
  EXPECT_EQ(p.GetEntryCount(kIfdExif), 0);
}

TEST(Loader, MalformedSegmentLengths) {
  std::string good = MakeJpeg(SimpleBlock());
  // The Exif APP1 starts at offset 2: length at 4..5.
  for (uint16_t len : {0, 1, 7}) {
    std::string bad = good;
    bad[4] = char(len >> 8);
    bad[5] = char(len & 0xFF);
    CMyExif exif;
    EXPECT_EQ(Load(exif, bad), ExifLoad::kNoExif) << len;
  }
  // A segment that runs past the end of the file.
  CMyExif cut;
  EXPECT_EQ(Load(cut, good.substr(0, 40)), ExifLoad::kNoExif);
  // Length 8 is an empty block: loaded, nothing inside.
  std::string empty = good;
  empty[4] = 0;
  empty[5] = 8;
  CMyExif e;
  EXPECT_EQ(Load(e, empty), ExifLoad::kLoaded);
  EXPECT_EQ(e.GetBlockSize(), 0u);
}

// Every record the loader keeps lies whole inside the block, and one directory never
// holds the same record twice.
void ExpectRecordsInsideBlock(CMyExif& exif) {
  for (int ifd = 0; ifd < kIfdCount; ++ifd) {
    std::set<uint32_t> seen;
    for (int k = 0; k < exif.GetEntryCount(ifd); ++k) {
      const uint32_t off = exif.GetEntryOffset(ifd, k);
      EXPECT_LE(uint64_t(off) + 12, exif.GetBlockSize()) << "IFD " << ifd << " entry " << k;
      EXPECT_TRUE(seen.insert(off).second) << "IFD " << ifd << ": record at " << off << " loaded twice";
    }
  }
}

// Every cut and every flipped byte of a built file loads or fails without reading
// outside the block (the sanitizer build checks the reads), keeps only records that lie
// inside the block, and renders every entry.
TEST(Loader, CutAndFlippedBytesNeverCrash) {
  for (bool be : {false, true}) {
    std::string block = SimpleBlock(be);
    std::string jpeg = MakeJpeg(block);
    for (size_t cut = 0; cut < jpeg.size(); ++cut) {
      CMyExif exif;
      if (Load(exif, jpeg.substr(0, cut)) == ExifLoad::kLoaded) ExpectRecordsInsideBlock(exif);
    }
    for (size_t i = 0; i < block.size(); ++i) {
      for (uint8_t flip : {0x01, 0x80, 0xFF}) {
        std::string b2 = block;
        b2[i] = char(b2[i] ^ flip);
        CMyExif exif;
        if (Load(exif, MakeJpeg(b2)) != ExifLoad::kLoaded) continue;
        ExpectRecordsInsideBlock(exif);
        std::string texts[2];
        for (int ifd = 0; ifd < kIfdCount; ++ifd)
          for (int k = 0; k < exif.GetEntryCount(ifd); ++k) exif.GetTagText(ifd, k, texts);
      }
    }
  }
}

TEST(Loader, DirectoryRunningPastTheBlockStopsAtTheLastWholeRecord) {
  CExifBuilder b;
  b.Ifd(kIfd0).Short(0x0100, 1).Short(0x0101, 2).Short(0x0112, 3);
  std::string block = b.Block();
  // Claim 200 entries: only the three records (and the link bytes) lie inside.
  block[8] = char(200);
  block.resize(8 + 2 + 12 * 3 + 4);
  CMyExif exif;
  ASSERT_EQ(Load(exif, MakeJpeg(block)), ExifLoad::kLoaded);
  EXPECT_EQ(exif.GetEntryCount(kIfd0), 3);
}

TEST(Loader, ValueOutsideTheBlockRendersEmpty) {
  CExifBuilder b;
  b.Ifd(kIfd0).Field(0x010F, kTypeAscii, 20, 60000).Field(0x011A, kTypeRational, 1, 0xFFFFFFF0u);
  CMyExif exif;
  ASSERT_EQ(Load(exif, MakeJpeg(b.Block())), ExifLoad::kLoaded);
  std::string texts[2];
  exif.GetTagText(kIfd0, 0, texts);
  EXPECT_EQ(texts[0], "画像入力機器のメーカー名");
  EXPECT_EQ(texts[1], "");
  exif.GetTagText(kIfd0, 1, texts);
  EXPECT_EQ(texts[0], "画像の幅の解像度");
  EXPECT_EQ(texts[1], "");
}

TEST(Loader, FileReadGivesWhatTheBufferGives) {
  CTempDir dir;
  std::string xmp = JpegSegment(0xE1, std::string("http://ns.adobe.com/xap/1.0/\0", 29) + std::string(10000, ' '));
  std::string jpeg = MakeJpeg(SimpleBlock(true), xmp);
  jpeg += std::string(300000, '\x11');  // image data the loader must not need
  std::string path = dir.File("a.jpg");
  WriteBytes(path, jpeg);
  CMyExif fromFile, fromBuffer;
  ASSERT_EQ(fromFile.LoadFile(path), ExifLoad::kLoaded);
  ASSERT_EQ(Load(fromBuffer, jpeg), ExifLoad::kLoaded);
  EXPECT_EQ(fromFile.m_block, fromBuffer.m_block);
  EXPECT_EQ(fromFile.GetFilePath(), path);
  EXPECT_EQ(fromFile.GetEntryCount(kIfdGps), 1);
  CMyExif missing;
  EXPECT_EQ(missing.LoadFile(dir.File("none.jpg")), ExifLoad::kNotPhoto);
}

TEST(Loader, ClearKeepsTiffFlagAndLoadResetsRendererMembers) {
  CMyExif exif;
  ASSERT_EQ(Load(exif, std::string("II*\0", 4)), ExifLoad::kLoaded);
  exif.Clear();
  EXPECT_TRUE(exif.IsEmpty());
  EXPECT_TRUE(exif.IsTiff());
  EXPECT_EQ(exif.GetEntryCount(kIfd0), 0);

  CExifBuilder b;
  b.Ifd(kIfd0).Short(0x0112, 6);
  ASSERT_EQ(Load(exif, MakeJpeg(b.Block())), ExifLoad::kLoaded);
  exif.GetTagValueText(kIfd0, 0x0112);
  EXPECT_EQ(exif.GetOrientation(), 6);
  exif.Clear();
  CExifBuilder none;
  none.Ifd(kIfd0).Ascii(0x010F, "X");
  ASSERT_EQ(Load(exif, MakeJpeg(none.Block())), ExifLoad::kLoaded);
  EXPECT_EQ(exif.GetOrientation(), 0);  // the previous file's orientation does not linger
}

// A 1 GiB file that starts FF D8 and holds no marker after it (a sparse file: the
// disk is not touched) is refused after the bounded search, reading little of it.
TEST(Loader, FileWithoutMarkersIsNotReadThrough) {
  CTempDir dir;
  const std::string path = dir.File("huge.jpg");
  WriteBytes(path, "\xFF\xD8");
  std::filesystem::resize_file(path, 1ull << 30);
  const uint64_t nBefore = BytesReadByProcess();
  CMyExif exif;
  EXPECT_EQ(exif.LoadFile(path), ExifLoad::kNoExif);
  EXPECT_LT(BytesReadByProcess() - nBefore, 1u << 20);
}
