#include <gtest/gtest.h>

#include "engine/exif.h"
#include "tests/exif_builder.h"

TEST(Loader, BuilderRoundTrip) {
  for (bool be : {false, true}) {
    CExifBuilder b(be);
    b.Ifd(kIfd0).Ascii(0x010F, "Canon").Short(0x0112, 6);
    b.Ifd(kIfdExif).Rational(0x829A, {{1, 250}});
    std::string jpeg = MakeJpeg(b.Block());
    CMyExif exif;
    ASSERT_EQ(exif.LoadBuffer(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size(), "x.jpg"), 0);
    EXPECT_EQ(exif.IsBigEndian(), be);
    EXPECT_EQ(exif.GetTagValueText(kIfd0, 0x010F), "Canon");
    EXPECT_EQ(exif.GetEntryCount(kIfdExif), 1);
  }
}
