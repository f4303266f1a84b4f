// The window's first picture of a photo: a small JPEG decoded for the box at once, a big
// one's Exif thumbnail standing in (turned as the picture is) until the sharp picture
// comes from the worker, whose decode of a photo no longer shown stops early.
#include <gtest/gtest.h>

#include <cstring>

#include "imaging/photo_picture.h"
#include "imaging/picture_worker.h"
#include "tests/exif_builder.h"
#include "tests/jpeg_fixture.h"
#include "tests/posted_tasks.h"
#include "tests/test_util.h"

namespace {

// A JPEG of W × H quadrants written to path and read back as bytes.
std::string QuadrantJpeg(const std::string& path, int W, int H) {
  EXPECT_TRUE(WriteTestJpeg(path, W, H, 3, QuadrantPixels(W, H, 3)));
  return ReadBytes(path);
}

// The colour class of a pixel: 0 red, 1 green, 2 blue, 3 white (the quadrants' order).
int Quadrant(const CMyImage& img, int c, int r) {
  const uint8_t* p = img.GetPixelAddress(c, r);
  if (p[0] > 128 && p[1] > 128) return 3;
  return p[0] > 128 ? 0 : p[1] > 128 ? 1 : 2;
}

// The quadrant in each corner (top-left, top-right, bottom-left, bottom-right).
std::vector<int> Corners(const CMyImage& img) {
  const int w = img.GetWidth() - 1, h = img.GetHeight() - 1;
  return {Quadrant(img, 0, 0), Quadrant(img, w, 0), Quadrant(img, 0, h), Quadrant(img, w, h)};
}

// A 640 × 480 photo with Orientation 6 and a 64 × 48 Exif thumbnail of the same picture.
class FirstPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    m_thumb = QuadrantJpeg(m_dir.File("thumb.jpg"), 64, 48);
    const std::string plain = QuadrantJpeg(m_dir.File("plain.jpg"), 640, 480);
    CExifBuilder b;
    b.Ifd(kIfd0).Short(0x0112, 6);
    b.Thumbnail(m_thumb);
    m_photo = m_dir.File("photo.jpg");
    WriteBytes(m_photo, WithExifSegment(plain, b.Block()));
  }
  std::vector<uint8_t> Thumb() const { return {m_thumb.begin(), m_thumb.end()}; }
  CTempDir m_dir;
  std::string m_thumb, m_photo;
};

}  // namespace

TEST(FirstPicture, ChoiceByKindSizeAndStandIn) {
  constexpr uint64_t kMax = kSharpNowMaxBytes;
  struct {
    PhotoKind kind;
    uint64_t nBytes;
    bool bStandIn;
    FirstPicture want;
  } cases[] = {
      {PhotoKind::kJpeg, 150'000, true, FirstPicture::kSharpNow},
      {PhotoKind::kJpeg, kMax, false, FirstPicture::kSharpNow},
      {PhotoKind::kJpeg, kMax + 1, true, FirstPicture::kStandInThenSharp},
      {PhotoKind::kJpeg, 9'600'000, false, FirstPicture::kSharpLater},
      // TIFF goes through the toolkit; a file without Exif kind as well.
      {PhotoKind::kTiff, 50'000'000, true, FirstPicture::kSharpNow},
      {PhotoKind::kUnknown, 50'000'000, false, FirstPicture::kSharpNow},
      // The newer formats always decode on the worker, however small.
      {PhotoKind::kHeif, 1'000, true, FirstPicture::kStandInThenSharp},
      {PhotoKind::kPng, 1'000, false, FirstPicture::kSharpLater},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ChooseFirstPicture(c.kind, c.nBytes, c.bStandIn), c.want) << PhotoKindName(c.kind) << " " << c.nBytes;
}

// The thumbnail stands in turned as the picture is, knows the whole picture's upright
// size, and the views and the histogram get the photo's own pixels from it.
TEST_F(FirstPictureTest, ExifThumbnailStandsInForTheJpeg) {
  CMyImage sharp;
  ASSERT_TRUE(LoadSharpPicture(sharp, m_photo, PhotoKind::kJpeg, 6, 160, 130));
  CMyImage img;
  ASSERT_TRUE(LoadStandInPicture(img, m_photo, PhotoKind::kJpeg, 6, Thumb()));
  EXPECT_EQ(img.GetWidth(), 48);
  EXPECT_EQ(img.GetHeight(), 64);
  EXPECT_EQ(Corners(img), Corners(sharp)) << "turned as the sharp picture is";
  EXPECT_EQ(Corners(img), (std::vector<int>{2, 0, 3, 1}));
  EXPECT_TRUE(img.IsReduced());
  EXPECT_EQ(img.GetFullWidth(), 480);
  EXPECT_EQ(img.GetFullHeight(), 640);
  EXPECT_EQ(img.GetSourcePath(), m_photo);
  EXPECT_TRUE(img.NeedsFullSize(160, 130));

  // The histogram counts the photo, not the thumbnail.
  CMyImage whole;
  ASSERT_TRUE(whole.LoadJpeg(m_photo, 6, 0, 0));
  uint8_t want[4][256], got[4][256];
  ASSERT_TRUE(whole.CalcHistogram(want[0], want[1], want[2], want[3]));
  ASSERT_TRUE(img.CalcWholeHistogram(got[0], got[1], got[2], got[3]));
  for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(memcmp(got[ch], want[ch], 256), 0) << ch;

  ASSERT_TRUE(img.LoadFullSize());
  EXPECT_EQ(img.GetWidth(), 480);
  EXPECT_EQ(img.GetHeight(), 640);
  EXPECT_EQ(Corners(img), Corners(whole));
}

TEST_F(FirstPictureTest, NoStandInWithoutAUsableThumbnail) {
  CMyImage img;
  EXPECT_FALSE(LoadStandInPicture(img, m_photo, PhotoKind::kJpeg, 6, {}));
  std::vector<uint8_t> broken = Thumb();
  broken.resize(20);  // the start of a JPEG and no frame
  EXPECT_FALSE(LoadStandInPicture(img, m_photo, PhotoKind::kJpeg, 6, broken));
  EXPECT_TRUE(img.IsNull());
  // A thumbnail of a photo that is gone: nothing to stand in for.
  EXPECT_FALSE(LoadStandInPicture(img, m_dir.File("gone.jpg"), PhotoKind::kJpeg, 1, Thumb()));
  EXPECT_TRUE(img.IsNull());
}

// A decode asked to stop ends early and gives nothing; one never asked completes.
TEST_F(FirstPictureTest, StoppedJpegDecodeGivesNothing) {
  int nAsked = 0;
  CMyImage img;
  EXPECT_FALSE(LoadSharpPicture(img, m_photo, PhotoKind::kJpeg, 1, 160, 130, [&] { return ++nAsked >= 2; }));
  EXPECT_EQ(nAsked, 2) << "asked as the decode went, and not after it stopped";
  EXPECT_TRUE(img.IsNull());
  nAsked = 0;
  EXPECT_TRUE(LoadSharpPicture(img, m_photo, PhotoKind::kJpeg, 1, 160, 130, [&] { return ++nAsked < 0; }));
  EXPECT_GT(nAsked, 2);
  EXPECT_EQ(img.GetWidth(), 160);
}

// A newer open wins: the worker delivers the last photo's picture only, and the decode
// of the one it replaced stops instead of running to its end.
TEST_F(FirstPictureTest, WorkerDropsAndStopsTheStaleDecode) {
  const std::string big = m_dir.File("big.jpg");
  QuadrantJpeg(big, 4000, 3000);
  CPostedTasks posted;
  std::vector<int> delivered;
  CPictureWorker worker(posted.Post());
  // The whole 12 megapixels take far longer to decode than the next Start takes to come.
  worker.Start(big, PhotoKind::kJpeg, 1, 0, 0, [&](CMyImage& img) { delivered.push_back(img.GetWidth()); });
  worker.Start(m_photo, PhotoKind::kJpeg, 6, 160, 130, [&](CMyImage& img) { delivered.push_back(img.GetWidth()); });
  EXPECT_EQ(posted.RunWhenDone(worker), 1u) << "the stale decode posted nothing";
  EXPECT_EQ(delivered, std::vector<int>{120}) << "only the photo opened last, reduced for the box and turned";
  EXPECT_EQ(worker.Stopped(), 1u) << "the stale decode ran to its end";
  // A decode that is not replaced is not stopped.
  worker.Start(m_photo, PhotoKind::kJpeg, 1, 160, 130, [&](CMyImage& img) { delivered.push_back(img.GetWidth()); });
  posted.RunWhenDone(worker);
  EXPECT_EQ(worker.Stopped(), 1u);
  EXPECT_EQ(delivered.back(), 160);
}
