// Pictures of the newer formats: made by the Debian tools from the bundled sample
// photo, decoded by their libraries, shown upright (the Exif orientation applied to PNG
// and WebP, not a second time to JPEG XL, which carries its own, or to HEIF, whose
// container rotation libheif applies), reduced for the box; the worker that decodes
// them for the window delivers only the latest request.
#include <gtest/gtest.h>

#include "imaging/photo_picture.h"
#include "imaging/picture_worker.h"
#include "tests/posted_tasks.h"
#include "tests/test_util.h"
#include "tests/tool_run.h"

namespace {

// The sample photo (480 × 320) with Orientation 6, and the kinds made from it.
class PhotoPictureTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!Have("exiftool") || !Have("convert")) GTEST_SKIP() << "exiftool or ImageMagick is absent: no fixtures";
    m_jpg = m_dir.File("turned.jpg");
    std::filesystem::copy_file(std::string(TAGMIRA_SOURCE_DIR) + "/res/sample.jpg", m_jpg);
    ASSERT_EQ(RunQuiet("exiftool -q -overwrite_original -n -Orientation=6 " + m_jpg), 0);
  }
  // The tool's command with IN and OUT for the two files; "" when the tool is absent.
  std::string Make(const char* tool, const std::string& name, std::string cmd) {
    if (!Have(tool)) return "";
    const std::string path = m_dir.File(name);
    cmd.replace(cmd.find("IN"), 2, m_jpg);
    cmd.replace(cmd.find("OUT"), 3, path);
    EXPECT_EQ(RunQuiet(cmd), 0) << cmd;
    return path;
  }
  CTempDir m_dir;
  std::string m_jpg;
};

}  // namespace

TEST(PhotoPicture, ReduceAveragesBlocks) {
  CMyImage img;
  ASSERT_TRUE(img.Create(5, 3, 8));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) *img.GetPixelAddress(c, r) = static_cast<uint8_t>(10 * r + c);
  ASSERT_TRUE(img.Reduce(2));
  ASSERT_EQ(img.GetWidth(), 3);
  ASSERT_EQ(img.GetHeight(), 2);
  // (0+1+10+11)/4, (2+3+12+13)/4, (4+14)/2; then the last row alone: (20+21)/2, (22+23)/2, 24.
  const uint8_t want[6] = {6, 8, 9, 21, 23, 24};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(img.GetBits()[i], want[i]) << i;
  EXPECT_FALSE(img.Reduce(1));
  EXPECT_FALSE(CMyImage().Reduce(2));
}

TEST_F(PhotoPictureTest, EachKindUprightAndReduced) {
  struct {
    PhotoKind kind;
    std::string path;
    int w, h;  // upright, whole
  } cases[] = {
      // The Exif orientation turns these.
      {PhotoKind::kPng, Make("convert", "a.png", "convert IN OUT"), 320, 480},
      {PhotoKind::kWebp, Make("cwebp", "a.webp", "cwebp -quiet -metadata exif IN -o OUT"), 320, 480},
      // cjxl moves the orientation into the codestream; libjxl turns the picture by it.
      {PhotoKind::kJxl, Make("cjxl", "a.jxl", "cjxl --lossless_jpeg=0 -q 50 IN OUT"), 320, 480},
      // heif-enc keeps the Exif orientation but writes no irot: shown as stored.
      {PhotoKind::kHeif, Make("heif-enc", "a.heic", "heif-enc -q 30 IN -o OUT"), 480, 320},
  };
  int nMade = 0;
  for (const auto& c : cases) {
    if (c.path.empty()) continue;
    ++nMade;
    const char* what = PhotoKindName(c.kind);
    CMyImage whole;
    ASSERT_TRUE(LoadPhotoPicture(whole, c.path, c.kind, 6, 0, 0)) << what;
    EXPECT_EQ(whole.GetWidth(), c.w) << what;
    EXPECT_EQ(whole.GetHeight(), c.h) << what;
    EXPECT_FALSE(whole.IsReduced()) << what;
    // For a box of a quarter of the picture: reduced by 4, the whole one decoded on demand.
    CMyImage small;
    ASSERT_TRUE(LoadPhotoPicture(small, c.path, c.kind, 6, c.w / 4, c.h / 4)) << what;
    EXPECT_TRUE(small.IsReduced()) << what;
    EXPECT_EQ(small.GetWidth(), c.w / 4) << what;
    EXPECT_EQ(small.GetFullWidth(), c.w) << what;
    EXPECT_TRUE(small.NeedsFullSize(c.w, c.h)) << what;
    ASSERT_TRUE(small.LoadFullSize()) << what;
    EXPECT_EQ(small.GetWidth(), c.w) << what;
    EXPECT_EQ(small.GetHeight(), c.h) << what;
  }
  if (nMade == 0) GTEST_SKIP() << "none of cwebp, cjxl, heif-enc is installed";
}

TEST_F(PhotoPictureTest, HeifThumbnailItemStandsIn) {
  if (!Have("heif-enc")) GTEST_SKIP() << "heif-enc is absent";
  const std::string with = Make("heif-enc", "t.heic", "heif-enc -q 30 -t 64 IN -o OUT");
  const std::string without = Make("heif-enc", "n.heic", "heif-enc -q 30 IN -o OUT");
  CMyImage thumb;
  ASSERT_TRUE(LoadPhotoThumbnail(thumb, with, PhotoKind::kHeif, 6));
  EXPECT_EQ(thumb.GetWidth(), 64);
  EXPECT_TRUE(thumb.IsReduced());
  EXPECT_TRUE(thumb.NeedsFullSize(480, 320));
  ASSERT_TRUE(thumb.LoadFullSize());
  EXPECT_EQ(thumb.GetWidth(), 480);
  EXPECT_FALSE(LoadPhotoThumbnail(thumb, without, PhotoKind::kHeif, 6));
  EXPECT_TRUE(thumb.IsNull());
}

// The phone photo whose container turns it a quarter (irot 270): libheif's upright
// picture, not turned again by its Exif orientation.
TEST(PhotoPicture, RotatedPhonePhotoUpright) {
  const std::string path = CorpusDir() + "/heic/HMD_Nokia_8.3_5G.heif";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no corpus of phone photos (../shared/corpus/heic)";
  CMyImage img;
  ASSERT_TRUE(LoadPhotoPicture(img, path, PhotoKind::kHeif, 6, 432, 576));
  EXPECT_EQ(img.GetFullWidth(), 3456);
  EXPECT_EQ(img.GetFullHeight(), 4608);
  EXPECT_EQ(img.GetWidth(), 432);
}

TEST_F(PhotoPictureTest, WorkerDeliversOnlyTheLatest) {
  const std::string png = Make("convert", "w.png", "convert IN OUT");
  CPostedTasks posted;
  std::vector<int> delivered;
  {
    CPictureWorker worker(posted.Post());
    worker.Start(png, PhotoKind::kPng, 1, 0, 0, [&](CMyImage& img) { delivered.push_back(1); });
    worker.Start(png, PhotoKind::kPng, 6, 0, 0, [&](CMyImage& img) { delivered.push_back(img.GetWidth()); });
    posted.RunWhenDone(worker);
    EXPECT_EQ(delivered, std::vector<int>{320}) << "only the second, turned";
    worker.Start(png, PhotoKind::kPng, 1, 0, 0, [&](CMyImage&) { delivered.push_back(3); });
    worker.Cancel();
    posted.RunWhenDone(worker);
    EXPECT_EQ(delivered.size(), 1u) << "nothing after a cancel";
    worker.Start(m_dir.File("missing.png"), PhotoKind::kPng, 1, 0, 0, [&](CMyImage&) { delivered.push_back(4); });
    posted.RunWhenDone(worker);
    EXPECT_EQ(delivered.size(), 1u) << "a picture that cannot be decoded is not delivered";
    worker.Start(png, PhotoKind::kPng, 1, 0, 0, [&](CMyImage&) { delivered.push_back(5); });
  }  // the destructor waits for the last one; its result is dropped
  posted.RunAll();
  EXPECT_EQ(delivered.size(), 1u);
}
