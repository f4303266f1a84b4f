// A big JPEG in the main window: its Exif thumbnail, turned upright, is shown as soon as
// the photo is opened, the window keeps handling events while the worker decodes the
// sharp picture, which then replaces the thumbnail; a photo opened meanwhile wins.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "imaging/photo_picture.h"
#include "mainwnd/tagmira_dlg_wx.h"
#include "tests/exif_builder.h"
#include "tests/gui/gui_test_util.h"
#include "tests/gui/modal_test_util.h"
#include "tests/jpeg_fixture.h"
#include "tests/test_util.h"

namespace {

using BigPhotoTest = CMainWindowTest;

// A photo of W × H noisy pixels (so that it is big on disk: about 3 bytes a pixel at
// quality 95) with Orientation 6 and a 64 × 48 Exif thumbnail of flat quadrants.
std::string MakeBigPhoto(CTempDir& dir, int W, int H) {
  std::vector<uint8_t> px(static_cast<size_t>(W) * H * 3);
  std::minstd_rand rnd(7);
  for (uint8_t& b : px) b = static_cast<uint8_t>(rnd());
  EXPECT_TRUE(WriteTestJpeg(dir.File("plain.jpg"), W, H, 3, px));
  EXPECT_TRUE(WriteTestJpeg(dir.File("thumb.jpg"), 64, 48, 3, QuadrantPixels(64, 48, 3)));
  CExifBuilder b;
  b.Ifd(kIfd0).Short(0x0112, 6).Ascii(0x010F, "Big");
  b.Thumbnail(ReadBytes(dir.File("thumb.jpg")));
  const std::string path = dir.File("big.jpg");
  WriteBytes(path, WithExifSegment(ReadBytes(dir.File("plain.jpg")), b.Block()));
  return path;
}

// The shown picture is the photo's thumbnail stand-in: 48 × 64 once turned.
bool ShowsThumbnail(const CMyImage& img) { return img.GetWidth() == 48 && img.GetHeight() == 64 && img.IsReduced(); }

}  // namespace

TEST_F(BigPhotoTest, ThumbnailAtOnceSharpPictureLater) {
  const std::string path = MakeBigPhoto(m_dir, 3000, 2000);
  ASSERT_GT(std::filesystem::file_size(path), kSharpNowMaxBytes);
  const wxSize szBox = m_pDlg->m_pPicture->GetClientSize();
  CMyImage sharp;
  const auto t0 = std::chrono::steady_clock::now();
  ASSERT_TRUE(sharp.LoadJpeg(path, 6, szBox.x, szBox.y));
  const auto decodeTime = std::chrono::steady_clock::now() - t0;

  const auto t1 = std::chrono::steady_clock::now();
  m_pDlg->OpenImageFile(path);
  const auto openTime = std::chrono::steady_clock::now() - t1;
  EXPECT_GT(m_pDlg->GetRowCount(), 2u);
  ASSERT_TRUE(ShowsThumbnail(m_pDlg->m_Image)) << m_pDlg->m_Image.GetWidth() << " × " << m_pDlg->m_Image.GetHeight();
  EXPECT_EQ(m_pDlg->m_Image.GetFullWidth(), 2000);
  EXPECT_EQ(m_pDlg->m_Image.GetFullHeight(), 3000);
  EXPECT_LT(openTime, decodeTime) << "the open waited for the decode";

  // Events posted after the open are handled while the thumbnail is still shown.
  bool bHandled = false, bThumbnailThen = false;
  m_pDlg->CallAfter([&] {
    bHandled = true;
    bThumbnailThen = ShowsThumbnail(m_pDlg->m_Image);
  });
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end && ShowsThumbnail(m_pDlg->m_Image)) PumpEvents(10);
  EXPECT_TRUE(bHandled);
  EXPECT_TRUE(bThumbnailThen);
  const CMyImage& shown = m_pDlg->m_Image;
  ASSERT_EQ(shown.GetWidth(), sharp.GetWidth());
  ASSERT_EQ(shown.GetHeight(), sharp.GetHeight());
  EXPECT_EQ(memcmp(shown.GetBits(), sharp.GetBits(), sharp.GetPitch() * sharp.GetHeight()), 0);
  Screenshot("big_photo_sharp");
}

TEST_F(BigPhotoTest, PhotoOpenedMeanwhileWins) {
  const std::string big = MakeBigPhoto(m_dir, 3000, 2000);
  const std::string small = std::string(TAGMIRA_SOURCE_DIR) + "/res/sample.jpg";
  m_pDlg->OpenImageFile(big);
  ASSERT_TRUE(ShowsThumbnail(m_pDlg->m_Image));
  m_pDlg->OpenImageFile(small);
  const CMyImage& shown = m_pDlg->m_Image;
  ASSERT_EQ(shown.GetSourcePath(), small);
  const int w = shown.GetWidth(), h = shown.GetHeight();
  // Long enough for the big photo's decode to have ended, had it not stopped.
  PumpEvents(1500);
  EXPECT_EQ(shown.GetSourcePath(), small);
  EXPECT_EQ(shown.GetWidth(), w);
  EXPECT_EQ(shown.GetHeight(), h);
}
