// HEIF photos in the main window: the thumbnail item at once, the sharp picture from
// the worker a moment later, upright by the container's rotation, and the histogram of
// the whole picture.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "app/tagmira_app_wx.h"
#include "imaging/hist_dlg_wx.h"
#include "imaging/photo_picture.h"
#include "mainwnd/tagmira_dlg_wx.h"
#include "tests/gui/gui_test_util.h"
#include "tests/gui/modal_test_util.h"
#include "tests/test_util.h"

namespace {

using ContainerPictureTest = CMainWindowTest;

// Pumps events until the window shows a picture that is no thumbnail stand-in any
// more (or the time is up): a reduced sharp picture knows the whole picture's size,
// the stand-in only its own.
bool WaitForSharpPicture(CTagmiraDlg& dlg, int nMaxMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMaxMs);
  while (std::chrono::steady_clock::now() < end) {
    PumpEvents(20);
    const CMyImage& img = dlg.m_Image;
    if (!img.IsNull() && (!img.IsReduced() || img.GetFullWidth() != img.GetWidth())) return true;
  }
  return false;
}

}  // namespace

TEST_F(ContainerPictureTest, HeicThumbnailFirstThenSharpThenHistogram) {
  if (std::system("command -v heif-enc >/dev/null 2>&1") != 0) GTEST_SKIP() << "heif-enc is absent";
  const std::string path = m_dir.File("photo.heic");
  ASSERT_EQ(std::system(("heif-enc -q 40 -t 32 " + std::string(TAGMIRA_SOURCE_DIR) + "/res/sample.jpg -o " + path +
                         " >/dev/null 2>&1").c_str()),
            0);
  m_pDlg->OpenImageFile(path);
  // The list is filled and the thumbnail item shown before the picture is decoded.
  EXPECT_GT(m_pDlg->GetRowCount(), 10u);
  ASSERT_FALSE(m_pDlg->m_Image.IsNull());
  EXPECT_EQ(m_pDlg->m_Image.GetWidth(), 32);
  ASSERT_TRUE(WaitForSharpPicture(*m_pDlg, 5000));
  EXPECT_EQ(m_pDlg->m_Image.GetFullWidth(), 480);
  EXPECT_EQ(m_pDlg->m_Image.GetFullHeight(), 320);
  Screenshot("heic_main_window");

  CMyImage full;
  ASSERT_TRUE(LoadPhotoPicture(full, path, PhotoKind::kHeif, 1, 0, 0));
  uint8_t want[4][256];
  ASSERT_TRUE(full.CalcHistogram(want[0], want[1], want[2], want[3]));
  bool bSeen = false;
  WhenShown<CHistDlg>([&](CHistDlg& dlg) {
    bSeen = true;
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(memcmp(dlg.m_abyHist[ch], want[ch], 256), 0) << ch;
    Screenshot("heic_histogram");
    PressEscape();
  });
  m_pDlg->OnHistogram();
  EXPECT_TRUE(bSeen);
  // The bars came from the whole picture; the window keeps its reduced one.
  EXPECT_TRUE(m_pDlg->m_Image.IsReduced());
}

// The phone stored the picture on its side and says so in the container (irot): the
// window shows it upright, as tall as the phone held it, and the Exif orientation is
// not applied on top.
TEST_F(ContainerPictureTest, RotatedPhonePhotoShownUpright) {
  const std::string path = CorpusDir() + "/heic/HMD_Nokia_8.3_5G.heif";
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "no corpus of phone photos (../shared/corpus/heic)";
  m_pDlg->OpenImageFile(path);
  ASSERT_TRUE(WaitForSharpPicture(*m_pDlg, 15000));
  EXPECT_EQ(m_pDlg->m_Image.GetFullWidth(), 3456);
  EXPECT_EQ(m_pDlg->m_Image.GetFullHeight(), 4608);
  Screenshot("heic_rotated");
}
