// The preview window's modes, drag state and drag clamping, as arithmetic.
#include <gtest/gtest.h>

#include "imaging/preview_state.h"

TEST(PreviewState, DragStateByModeAndSize) {
  struct Case {
    int cw, ch, iw, ih;
    bool bFit;
    int nWant;
  };
  const Case cases[] = {
      {1280, 1024, 6000, 4000, false, CPreviewState::kCanDrag},
      {1280, 1024, 1300, 500, false, CPreviewState::kCanDrag},   // wider only
      {1280, 1024, 500, 1025, false, CPreviewState::kCanDrag},   // higher only
      {1280, 1024, 1280, 1024, false, CPreviewState::kCannotDrag},
      {1280, 1024, 640, 480, false, CPreviewState::kCannotDrag},
      {1280, 1024, 6000, 4000, true, CPreviewState::kCannotDrag},  // fit: never
  };
  for (const Case& t : cases) {
    CPreviewState st;
    st.SetSizes(t.cw, t.ch, t.iw, t.ih);
    st.SetMode(t.bFit);
    EXPECT_EQ(st.m_nDragState, t.nWant) << t.iw << "x" << t.ih << (t.bFit ? " fit" : "");
  }
}

// A smaller picture is centred and a drag never starts.
TEST(PreviewState, SmallPictureIsCentredAndStays) {
  CPreviewState st;
  st.SetSizes(1280, 1024, 641, 480);
  st.SetMode(false);
  EXPECT_EQ(st.ActualSizeBlit(), (CPreviewBlit{320, 272, 641, 480, 0, 0}));
  EXPECT_FALSE(st.BeginDrag({10, 10}));
  EXPECT_FALSE(st.DragTo({500, 500}));
  EXPECT_EQ(st.m_ptOffset, (CPreviewPoint{0, 0}));
  EXPECT_EQ(st.m_nDragState, CPreviewState::kCannotDrag);
}

// The picture follows the mouse; far past an edge it stops with that edge on the
// window's edge; a direction in which it is smaller than the window stays at 0.
TEST(PreviewState, DragFollowsTheMouseAndClamps) {
  CPreviewState st;
  st.SetSizes(1000, 800, 3000, 600);  // wider, but lower than the window
  st.SetMode(false);
  ASSERT_TRUE(st.BeginDrag({500, 400}));
  EXPECT_EQ(st.m_nDragState, CPreviewState::kDragging);
  struct Step {
    CPreviewPoint to, wantOffset;
  };
  const Step steps[] = {
      {{400, 350}, {-100, 0}},     // left and up: x follows, y stays (picture lower than window)
      {{380, 350}, {-120, 0}},
      {{-5000, 0}, {-2000, 0}},    // far left: the right edge of the picture on the window's
      {{-4900, 0}, {-1900, 0}},    // and back from the clamped place, not from the mouse's
      {{9000, 0}, {0, 0}},         // far right: the left edge at 0
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(st.DragTo(s.to));
    EXPECT_EQ(st.m_ptOffset, s.wantOffset) << s.to.x << "," << s.to.y;
  }
  ASSERT_TRUE(st.EndDrag());
  EXPECT_EQ(st.m_nDragState, CPreviewState::kCanDrag);
  EXPECT_FALSE(st.EndDrag());
  EXPECT_FALSE(st.DragTo({0, 0}));

  ASSERT_TRUE(st.BeginDrag({0, 0}));
  ASSERT_TRUE(st.DragTo({-700, -700}));
  EXPECT_EQ(st.m_ptOffset, (CPreviewPoint{-700, 0}));
  EXPECT_EQ(st.ActualSizeBlit(), (CPreviewBlit{0, 100, 1000, 600, 700, 0}));

  // A mode change, even to the same mode, puts the picture back at its corner.
  st.EndDrag();
  st.SetMode(false);
  EXPECT_EQ(st.m_ptOffset, (CPreviewPoint{0, 0}));
  EXPECT_EQ(st.m_nDragState, CPreviewState::kCanDrag);
  st.SetMode(true);
  EXPECT_FALSE(st.BeginDrag({0, 0}));
}
