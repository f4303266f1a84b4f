// The picture object: the seven transforms, the orientations, the aspect fit and the
// plain stretch copy.
#include <gtest/gtest.h>

#include "imaging/my_image.h"

namespace {

// A W × H 24-bit image whose pixel (c, r) holds the bytes c, r, 7.
CMyImage Numbered(int W, int H, int nBpp = 24) {
  CMyImage img;
  EXPECT_TRUE(img.Create(W, H, nBpp));
  for (int r = 0; r < H; ++r)
    for (int c = 0; c < W; ++c) {
      uint8_t* p = img.GetPixelAddress(c, r);
      p[0] = static_cast<uint8_t>(c);
      if (nBpp >= 16) p[1] = static_cast<uint8_t>(r);
      if (nBpp >= 24) p[2] = 7;
    }
  return img;
}

// Where (c, r) of the W × H source now is, found by its bytes.
std::pair<int, int> FindPixel(const CMyImage& img, int c, int r) {
  for (int y = 0; y < img.GetHeight(); ++y)
    for (int x = 0; x < img.GetWidth(); ++x) {
      const uint8_t* p = img.GetPixelAddress(x, y);
      if (p[0] == c && p[1] == r) return {x, y};
    }
  return {-1, -1};
}

}  // namespace

// Every pixel of a 5 × 3 image lands where the placement table puts it.
TEST(MyImage, TransformPlacesEveryPixel) {
  struct Case {
    int nType;
    int nNewW, nNewH;
    // new column and row of source (c, r) in a W × H image
    std::pair<int, int> (*place)(int c, int r, int W, int H);
  };
  const Case cases[] = {
      {0, 3, 5, [](int c, int r, int W, int H) { return std::pair{r, W - 1 - c}; }},
      {1, 3, 5, [](int c, int r, int W, int H) { return std::pair{H - 1 - r, c}; }},
      {2, 3, 5, [](int c, int r, int W, int H) { return std::pair{H - 1 - r, W - 1 - c}; }},
      {3, 3, 5, [](int c, int r, int W, int H) { return std::pair{r, c}; }},
      {4, 5, 3, [](int c, int r, int W, int H) { return std::pair{W - 1 - c, H - 1 - r}; }},
      {5, 5, 3, [](int c, int r, int W, int H) { return std::pair{W - 1 - c, r}; }},
      {6, 5, 3, [](int c, int r, int W, int H) { return std::pair{c, H - 1 - r}; }},
  };
  const int W = 5, H = 3;
  for (const Case& t : cases) {
    SCOPED_TRACE(t.nType);
    CMyImage img = Numbered(W, H);
    ASSERT_TRUE(img.Transform(t.nType));
    EXPECT_EQ(img.GetWidth(), t.nNewW);
    EXPECT_EQ(img.GetHeight(), t.nNewH);
    for (int r = 0; r < H; ++r)
      for (int c = 0; c < W; ++c) {
        auto [x, y] = t.place(c, r, W, H);
        const uint8_t* p = img.GetPixelAddress(x, y);
        EXPECT_EQ(p[0], c) << "source " << c << "," << r;
        EXPECT_EQ(p[1], r) << "source " << c << "," << r;
        EXPECT_EQ(p[2], 7);
      }
  }
}

// Orientation values turn the picture upright: where the source's top-left and
// bottom-left corners go, and the size.
TEST(MyImage, ApplyOrientationTurnsUpright) {
  struct Case {
    unsigned nOrientation;
    bool bSwap;
    std::pair<int, int> topLeft;     // new place of source (0, 0)
    std::pair<int, int> bottomLeft;  // new place of source (0, H-1)
  };
  const int W = 4, H = 3;
  const Case cases[] = {
      {1, false, {0, 0}, {0, 2}},  // unchanged
      {2, false, {3, 0}, {3, 2}},  // mirror left-right
      {3, false, {3, 2}, {3, 0}},  // 180: top-left to bottom-right
      {4, false, {0, 2}, {0, 0}},  // mirror top-bottom
      {5, true, {0, 0}, {2, 0}},   // transpose
      {6, true, {2, 0}, {0, 0}},   // 90 clockwise: the bottom-left becomes the top-left
      {7, true, {2, 3}, {0, 3}},   // transverse
      {8, true, {0, 3}, {2, 3}},   // 90 counter-clockwise
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.nOrientation);
    CMyImage img = Numbered(W, H);
    ASSERT_TRUE(img.ApplyOrientation(t.nOrientation));
    EXPECT_EQ(img.GetWidth(), t.bSwap ? H : W);
    EXPECT_EQ(img.GetHeight(), t.bSwap ? W : H);
    EXPECT_EQ(FindPixel(img, 0, 0), t.topLeft);
    EXPECT_EQ(FindPixel(img, 0, H - 1), t.bottomLeft);
  }
}

TEST(MyImage, OrientationSixOnACameraSizedPicture) {
  CMyImage img;
  ASSERT_TRUE(img.Create(4000, 3000, 24));
  uint8_t* pBottomLeft = img.GetPixelAddress(0, 2999);
  pBottomLeft[0] = 1, pBottomLeft[1] = 2, pBottomLeft[2] = 3;
  ASSERT_TRUE(img.ApplyOrientation(6));
  EXPECT_EQ(img.GetWidth(), 3000);
  EXPECT_EQ(img.GetHeight(), 4000);
  const uint8_t* p = img.GetPixelAddress(0, 0);
  EXPECT_EQ(p[0], 1);
  EXPECT_EQ(p[1], 2);
  EXPECT_EQ(p[2], 3);
}

TEST(MyImage, RefusalsLeaveTheImageAlone) {
  CMyImage img = Numbered(3, 2);
  for (unsigned n : {0u, 9u, 100u}) EXPECT_FALSE(img.ApplyOrientation(n)) << n;
  EXPECT_FALSE(img.Transform(-1));
  EXPECT_FALSE(img.Transform(7));
  EXPECT_EQ(img.GetWidth(), 3);
  EXPECT_EQ(FindPixel(img, 2, 1), std::pair(2, 1));

  CMyImage empty;
  EXPECT_FALSE(empty.Transform(1));
  EXPECT_TRUE(empty.ApplyOrientation(6));  // a valid value is still answered TRUE
  EXPECT_FALSE(empty.Create(0, 5, 24));
  EXPECT_FALSE(empty.Create(5, 5, 4));  // under 8 bits per pixel we do not keep
  EXPECT_TRUE(empty.IsNull());

  // One byte per pixel moves like any other depth.
  CMyImage grey = Numbered(3, 2, 8);
  ASSERT_TRUE(grey.Transform(4));
  EXPECT_EQ(grey.GetPixelAddress(0, 0)[0], 2);
  EXPECT_EQ(grey.GetPixelAddress(2, 1)[0], 0);
}

TEST(MyImage, AspectFit) {
  struct Case {
    int W, H, w, h;
    CFitRect want;
  };
  const Case cases[] = {
      {160, 120, 200, 230, {0, 40, 200, 150}},  // thumbnail in the view's box
      {100, 100, 300, 100, {100, 0, 100, 100}},  // square in a wide box: bars left and right
      {3000, 4000, 150, 120, {30, 0, 90, 120}},  // portrait: as high as the box
      {4000, 3000, 150, 120, {0, 4, 150, 112}},  // landscape: 150·3000/4000 = 112 (rounded down)
      {10, 10, 33, 33, {0, 0, 33, 33}},          // equal shapes: the box
      {1, 1000, 7, 7, {3, 0, 0, 7}},             // a hair-thin picture may round to nothing wide
      {0, 10, 50, 50, {}},                       // empty picture
      {10, 10, 0, 50, {}},                       // empty box
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(testing::Message() << t.W << "x" << t.H << " in " << t.w << "x" << t.h);
    CFitRect got = AspectFit(t.W, t.H, t.w, t.h);
    EXPECT_EQ(got.x, t.want.x);
    EXPECT_EQ(got.y, t.want.y);
    EXPECT_EQ(got.w, t.want.w);
    EXPECT_EQ(got.h, t.want.h);
  }
  // Camera-sized sizes in large boxes must not overflow.
  CFitRect big = AspectFit(60000, 40000, 60000, 60000);
  EXPECT_EQ(big.w, 60000);
  EXPECT_EQ(big.h, 40000);
  EXPECT_EQ(big.y, 10000);
}

TEST(MyImage, ScaleNearestTakesWholePixels) {
  CMyImage img = Numbered(4, 2);
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ScaleNearest(img, 8, 1, rgb));  // twice as wide, half as high
  ASSERT_EQ(rgb.size(), 8u * 3);
  const int wantCol[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  for (int x = 0; x < 8; ++x) {
    EXPECT_EQ(rgb[x * 3], wantCol[x]) << x;
    EXPECT_EQ(rgb[x * 3 + 1], 0);
    EXPECT_EQ(rgb[x * 3 + 2], 7);
  }
  ASSERT_TRUE(ScaleNearest(img, 2, 2, rgb));
  EXPECT_EQ(rgb[3], 2);      // second pixel of the first row is source column 2
  EXPECT_EQ(rgb[3 * 3 + 1], 1);  // the last pixel is from row 1
  EXPECT_FALSE(ScaleNearest(CMyImage(), 2, 2, rgb));
  EXPECT_FALSE(ScaleNearest(img, 0, 2, rgb));
}
