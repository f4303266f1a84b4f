// The image view, the preview and the histogram on corpus photos, opened from the main
// window on the virtual display.
#include <gtest/gtest.h>

#include <cstring>

#include <wx/choice.h>
#include <wx/display.h>
#include <wx/uiaction.h>

#include "app/tagmira_app_wx.h"
#include "gui/wx_text_wx.h"
#include "imaging/hist_dlg_wx.h"
#include "imaging/hist_plot.h"
#include "imaging/my_image_wx.h"
#include "imaging/preview_dlg_wx.h"
#include "imaging/view_dlg_wx.h"
#include "mainwnd/tagmira_dlg_wx.h"
#include "platform/settings.h"
#include "tests/gui/gui_test_util.h"
#include "tests/gui/modal_test_util.h"
#include "tests/exif_builder.h"
#include "tests/jpeg_fixture.h"
#include "tests/test_util.h"

namespace {

// The colour of pixel (x, y) of a bitmap as 0xRRGGBB.
int PixelAt(const wxBitmap& bmp, int x, int y) {
  wxImage img = bmp.ConvertToImage();
  return (img.GetRed(x, y) << 16) | (img.GetGreen(x, y) << 8) | img.GetBlue(x, y);
}

// A photo as large as a phone's (3264 × 2448, larger than the screen) with Exif data
// but no thumbnail, made in the folder.
std::string LargePhoneLikePhoto(const CTempDir& dir) {
  const std::string path = dir.File("phone.jpg");
  if (!std::filesystem::exists(path)) {
    EXPECT_TRUE(WriteTestJpeg(path, 3264, 2448, 3, QuadrantPixels(3264, 2448, 3), 50));
    CExifBuilder b;
    b.Ifd(kIfd0).Ascii(0x010F, "Phone maker").Ascii(0x0110, "Phone");
    b.Ifd(kIfdExif).Long(0xA002, {3264}).Long(0xA003, {2448});
    WriteBytes(path, WithExifSegment(ReadBytes(path), b.Block()));
  }
  return path;
}

using ViewsTest = CMainWindowTest;

}  // namespace

// The view shows the thumbnail and the main picture on black; the photo stays reduced
// when its small picture covers the main box; Escape closes it.
TEST_F(ViewsTest, ImageViewShowsThumbnailAndPicture) {
  m_pDlg->OpenImageFile(TestPhoto("DSCN0010.jpg"));  // 640 × 480 with a 160 × 120 thumbnail
  ASSERT_TRUE(m_pDlg->m_Image.IsReduced());
  const int nSmallW = m_pDlg->m_Image.GetWidth();
  bool bSeen = false;
  WhenShown<CViewDlg>([&](CViewDlg& dlg) {
    bSeen = true;
    EXPECT_EQ(dlg.m_pMainImage, &m_pDlg->m_Image);
    EXPECT_EQ(dlg.m_imgThumb.GetWidth(), 160);
    EXPECT_EQ(dlg.m_imgThumb.GetHeight(), 120);
    ASSERT_TRUE(dlg.m_bmpThumb.IsOk());
    ASSERT_TRUE(dlg.m_bmpMain.IsOk());
    const wxSize sz = dlg.m_pMainBox->GetClientSize();
    EXPECT_EQ(dlg.m_bmpMain.GetSize(), sz);
    CFitRect fit = AspectFit(640, 480, sz.x, sz.y);
    ASSERT_GT(fit.y, 0);  // bars above and below
    EXPECT_EQ(PixelAt(dlg.m_bmpMain, sz.x / 2, fit.y - 1), 0);
    EXPECT_NE(PixelAt(dlg.m_bmpMain, sz.x / 2, fit.y + fit.h / 2), 0);
    EXPECT_NE(PixelAt(dlg.m_bmpThumb, sz.x / 2, sz.y / 2), 0);
    EXPECT_EQ(Utf8(dlg.GetTitle()), "画像表示");
    Screenshot("image_view");
    PressEscape();
  });
  m_pDlg->OnImageView();
  EXPECT_TRUE(bSeen);
  EXPECT_TRUE(m_pDlg->m_Image.IsReduced());
  EXPECT_EQ(m_pDlg->m_Image.GetWidth(), nSmallW);

  // A phone photo without a thumbnail leaves the left box black.
  m_pDlg->OpenImageFile(LargePhoneLikePhoto(m_dir));
  WhenShown<CViewDlg>([&](CViewDlg& dlg) {
    EXPECT_TRUE(dlg.m_imgThumb.IsNull());
    wxImage thumb = dlg.m_bmpThumb.ConvertToImage();
    EXPECT_EQ(std::count(thumb.GetData(), thumb.GetData() + thumb.GetWidth() * thumb.GetHeight() * 3, 0),
              thumb.GetWidth() * thumb.GetHeight() * 3);
    PressEscape();
  });
  m_pDlg->OnImageView();
}

// A click on the main picture opens the preview at full size over the whole screen;
// the picture is dragged with the hand, the context menu switches the mode or closes
// the window, and so do a double click and Escape.
TEST_F(ViewsTest, PreviewDragsAndSwitchesModeFromTheMenu) {
  m_pDlg->OpenImageFile(LargePhoneLikePhoto(m_dir));
  ASSERT_TRUE(m_pDlg->m_Image.IsReduced());
  bool bPreview = false;
  WhenShown<CViewDlg>([&](CViewDlg& view) {
    WhenShown<CPreviewDlg>([&](CPreviewDlg& dlg) {
      bPreview = true;
      EXPECT_FALSE(m_pDlg->m_Image.IsReduced());
      EXPECT_EQ(dlg.m_pImage->GetWidth(), 3264);
      const wxRect rcScreen = wxDisplay(0u).GetGeometry();
      EXPECT_EQ(dlg.GetRect(), rcScreen);
      EXPECT_TRUE(dlg.HasFlag(wxSTAY_ON_TOP));
      EXPECT_FALSE(dlg.m_state.m_bFit);
      EXPECT_EQ(dlg.m_state.m_nDragState, CPreviewState::kCanDrag);

      wxUIActionSimulator sim;
      const wxPoint c = rcScreen.GetPosition() + wxPoint(rcScreen.width / 2, rcScreen.height / 2);
      sim.MouseMove(c);
      PumpEvents(50);
      sim.MouseDown();
      PumpEvents(50);
      EXPECT_EQ(dlg.m_state.m_nDragState, CPreviewState::kDragging);
      sim.MouseMove(c + wxPoint(-150, -40));
      PumpEvents(50);
      sim.MouseMove(c + wxPoint(-300, -80));
      PumpEvents(50);
      sim.MouseUp();
      PumpEvents(50);
      EXPECT_EQ(dlg.m_state.m_ptOffset, (CPreviewPoint{-300, -80}));
      EXPECT_EQ(dlg.m_state.m_nDragState, CPreviewState::kCanDrag);
      Screenshot("preview_actual_size");

      // Right click: the menu with the check on 実物大; Down and Return pick the first item,
      // 画面に合わせる.
      new CAfter(400, [] { wxUIActionSimulator().Char(WXK_DOWN); });
      new CAfter(600, [] { wxUIActionSimulator().Char(WXK_RETURN); });
      sim.MouseClick(wxMOUSE_BTN_RIGHT);
      PumpEvents(900);
      EXPECT_TRUE(dlg.m_state.m_bFit);
      EXPECT_EQ(dlg.m_state.m_ptOffset, (CPreviewPoint{0, 0}));
      EXPECT_EQ(dlg.m_state.m_nDragState, CPreviewState::kCannotDrag);
      Screenshot("preview_fit");
      sim.MouseDown();  // no drag in fit mode
      PumpEvents(30);
      sim.MouseUp();
      EXPECT_EQ(dlg.m_state.m_nDragState, CPreviewState::kCannotDrag);
      // The menu's third item closes the window.
      for (int i = 0; i < 3; ++i) new CAfter(400 + 100 * i, [] { wxUIActionSimulator().Char(WXK_DOWN); });
      new CAfter(800, [] { wxUIActionSimulator().Char(WXK_RETURN); });
      sim.MouseClick(wxMOUSE_BTN_RIGHT);
      PumpEvents(1100);
      EXPECT_FALSE(dlg.IsModal());
    });
    wxUIActionSimulator sim;
    sim.MouseMove(view.m_pMainBox->GetScreenRect().GetPosition() + wxPoint(20, 20));
    PumpEvents(50);
    sim.MouseClick();
    PumpEvents(100);
    view.Raise();  // no window manager gives the focus back after the preview
    view.SetFocus();
    PressEscape();
  });
  m_pDlg->OnImageView();
  EXPECT_TRUE(bPreview);

  // A double click closes the preview, and so does Escape.
  for (bool bEscape : {false, true}) {
    SCOPED_TRACE(bEscape ? "escape" : "double click");
    CPreviewDlg dlg(m_pDlg);
    dlg.m_pImage = &m_pDlg->m_Image;
    WhenShown<CPreviewDlg>([&](CPreviewDlg&) {
      if (bEscape) {
        PressEscape();
      } else {
        wxUIActionSimulator().MouseDblClick();
        PumpEvents(100);
      }
    });
    dlg.ShowModal();
  }
}

// The histogram is the one of the full-size picture; each channel paints its bars in
// its colour; Escape closes it.
TEST_F(ViewsTest, HistogramOfTheFullSizePicture) {
  const std::string path = TestPhoto("Canon_PowerShot_S40.jpg");
  m_pDlg->OpenImageFile(path);
  CMyImage full;
  ASSERT_TRUE(LoadMyImageFile(full, path));
  uint8_t want[4][256];
  ASSERT_TRUE(full.CalcHistogram(want[0], want[1], want[2], want[3]));
  bool bSeen = false;
  WhenShown<CHistDlg>([&](CHistDlg& dlg) {
    bSeen = true;
    EXPECT_EQ(Utf8(dlg.GetTitle()), "ヒストグラム");
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(memcmp(dlg.m_abyHist[ch], want[ch], 256), 0) << ch;
    ASSERT_EQ(dlg.m_cbChannel->GetCount(), 4u);
    EXPECT_EQ(dlg.m_cbChannel->GetSelection(), 0);
    const char* names[] = {"master", "red", "green", "blue"};
    for (int ch = 0; ch < 4; ++ch) {
      dlg.m_cbChannel->SetSelection(ch);
      wxCommandEvent e(wxEVT_CHOICE, dlg.m_cbChannel->GetId());
      e.SetInt(ch);
      dlg.m_cbChannel->GetEventHandler()->ProcessEvent(e);
      Screenshot((std::string("histogram_") + names[ch]).c_str());
    }
    PressEscape();
  });
  m_pDlg->OnHistogram();
  EXPECT_TRUE(bSeen);
  // The bars came from the whole picture; the window keeps its reduced one.
  EXPECT_TRUE(m_pDlg->m_Image.IsReduced());
}

// The scale labels stand whole inside the plot box and below the tick: no ink on the
// box's edge rows and columns, none beside the tick, and some under each mark.
TEST_F(ViewsTest, HistogramLabelsAreWholeAndClearOfTheTick) {
  m_pDlg->OpenImageFile(TestPhoto("Canon_40D.jpg"));
  bool bSeen = false;
  WhenShown<CHistDlg>([&](CHistDlg& dlg) {
    bSeen = true;
    dlg.m_pPlot->Refresh();
    dlg.m_pPlot->Update();
    wxYield();
    ASSERT_TRUE(dlg.m_bmpPlot.IsOk());
    const wxImage img = dlg.m_bmpPlot.ConvertToImage();
    const int w = img.GetWidth(), h = img.GetHeight();
    auto dark = [&](int x, int y) { return img.GetRed(x, y) + img.GetGreen(x, y) + img.GetBlue(x, y) < 3 * 160; };
    for (int x = 0; x < w; ++x) EXPECT_FALSE(dark(x, h - 1)) << "bottom row, x " << x;
    for (int y = kHistBaseY + 1; y < h; ++y) {
      EXPECT_FALSE(dark(0, y)) << "left column, y " << y;
      EXPECT_FALSE(dark(w - 1, y)) << "right column, y " << y;
    }
    for (int y = kHistBaseY + 1; y <= kHistBaseY + 4; ++y)
      for (int x = 0; x < w; ++x) {
        if (x == kHistTickX) continue;
        EXPECT_FALSE(dark(x, y)) << "beside the tick at " << x << ", " << y;
      }
    for (int mark : {kHistLeftX, kHistTickX, kHistRightX}) {
      int nInk = 0;
      for (int y = kHistBaseY + 5; y < h; ++y)
        for (int x = std::max(0, mark - 12); x < std::min(w, mark + 12); ++x) nInk += dark(x, y);
      EXPECT_GT(nInk, 0) << "no label under " << mark;
    }
    Screenshot("histogram_labels");
    PressEscape();
  });
  m_pDlg->OnHistogram();
  EXPECT_TRUE(bSeen);
}
