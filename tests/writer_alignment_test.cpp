// Every directory and out-of-line value the writer lays out starts at an even offset, as
// TIFF asks (readers warn of odd offsets): rebuilt blocks of real photos, and an in-place
// edit of a value that lay at an odd offset.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/byte_reader.h"
#include "engine/exif.h"
#include "tests/exif_builder.h"
#include "tests/test_util.h"

namespace {

// The odd offsets of a block: "ifd/tag" of each directory or value that starts at one.
// The maker note keeps the offset it had (its own offsets count from there), so an odd
// one is no fault of the writer.
std::string OddOffsets(CMyExif& exif) {
  std::string odd;
  CBlockReader rd(exif.GetBlock(), exif.GetBlockSize(), exif.IsBigEndian());
  for (int i = 0; i < kIfdCount; ++i) {
    if (exif.GetEntryCount(i) == 0) continue;
    if ((exif.GetEntryOffset(i, 0) - 2) % 2) odd += std::to_string(i) + "/directory ";
    for (int k = 0; k < exif.GetEntryCount(i); ++k) {
      const EXIFINFO& e = exif.GetEntry(i, k);
      if (i == kIfdExif && e.wTag == 0x927C) continue;
      const uint64_t nSize = static_cast<uint64_t>(UnitSize(e.wType)) * e.dwCount;
      if (nSize > 4 && rd.FieldU32(e.dwValue) % 2) odd += std::to_string(i) + "/" + std::to_string(e.wTag) + " ";
    }
  }
  return odd;
}

bool SetAscii(CMyExif& exif, uint16_t wTag, const std::string& s) {
  std::string bytes = s + std::string(1, '\0');
  EXIFINFO e{wTag, kTypeAscii, static_cast<uint32_t>(bytes.size()), 0};
  if (bytes.size() <= 4) std::memcpy(&e.dwValue, bytes.data(), bytes.size());
  return exif.SetTagValue(kIfd0, e, true, reinterpret_cast<const uint8_t*>(bytes.data()));
}

// Values of odd lengths in both byte orders (a camera's big-endian block is rewritten
// little-endian), then a GPS IFD added after them.
TEST(WriterAlignment, RewrittenPhotosHaveEvenOffsetsOnly) {
  for (const char* name : {"Canon_40D.jpg", "Canon_PowerShot_S40.jpg", "Nikon_D70.jpg", "Samsung_Digimax_i50_MP3.jpg",
                           "long_description.jpg", "DSCN0010.jpg"}) {
    SCOPED_TRACE(name);
    CMyExif exif;
    ASSERT_EQ(exif.LoadFile(TestPhoto(name)), ExifLoad::kLoaded);
    ASSERT_TRUE(SetAscii(exif, 0x013B, "Kim"));            // 4 bytes, inline
    ASSERT_TRUE(SetAscii(exif, 0x010E, "odd length"));     // 11 bytes
    ASSERT_TRUE(SetAscii(exif, 0x0131, "tagmira test"));   // 13 bytes
    EXPECT_EQ(OddOffsets(exif), "");
    if (exif.GetEntryCount(kIfdGps) == 0) {
      ASSERT_TRUE(exif.AddGpsIfd());
      EXPECT_EQ(OddOffsets(exif), "");
    }
    CMyExif reread;
    ASSERT_EQ(LoadJpeg(reread, std::string(reinterpret_cast<const char*>(exif.GetBlock()), exif.GetBlockSize())), ExifLoad::kLoaded);
    EXPECT_EQ(reread.GetTagValueText(kIfd0, 0x010E), "odd length");
    EXPECT_EQ(reread.GetTagValueText(kIfd0, 0x0131), "tagmira test");
  }
}

// A value of the same size would be written where it stands; one that stands at an odd
// offset (a block from a writer that did not pad) is moved to an even one instead.
TEST(WriterAlignment, SameSizeEditOfAnOddValueMovesIt) {
  const std::string date = "2020:01:02 03:04:05";
  auto build = [&](uint32_t dwAt) {
    CExifBuilder b(false);
    b.Ifd(kIfd0).Ascii(0x010F, "Maker").Field(0x0132, kTypeAscii, static_cast<uint32_t>(date.size() + 1), dwAt);
    return b.Block();
  };
  const size_t nEnd = build(0).size();
  const uint32_t dwOdd = static_cast<uint32_t>(nEnd | 1);
  std::string block = build(dwOdd);
  block.resize(dwOdd, '\0');
  block += date + std::string(1, '\0');
  CMyExif exif;
  ASSERT_EQ(LoadJpeg(exif, block), ExifLoad::kLoaded);
  ASSERT_EQ(exif.GetTagValueText(kIfd0, 0x0132), date);
  ASSERT_NE(OddOffsets(exif), "");

  ASSERT_TRUE(SetAscii(exif, 0x0132, "2021:12:31 23:59:58"));
  EXPECT_EQ(OddOffsets(exif), "");
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x0132), "2021:12:31 23:59:58");
  EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x010F), "Maker");
}

}  // namespace
