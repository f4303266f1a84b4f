// The picture's histogram and its plot, the JPEG decode at a reduced scale for a small box, and the
// full-size decode on demand.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "imaging/hist_plot.h"
#include "imaging/my_image.h"
#include "platform/jpeg_decode.h"
#include "tests/jpeg_fixture.h"
#include "tests/test_util.h"

namespace {

struct CHist {
  uint8_t a[4][256];  // master, red, green, blue
  bool Calc(const CMyImage& img) { return img.CalcHistogram(a[0], a[1], a[2], a[3]); }
};

// An image of n pixels in a row with the given red, green, blue values.
CMyImage Row(const std::vector<std::array<uint8_t, 3>>& px) {
  CMyImage img;
  EXPECT_TRUE(img.Create(static_cast<int>(px.size()), 1, 24));
  for (size_t i = 0; i < px.size(); ++i) memcpy(img.GetPixelAddress(static_cast<int>(i), 0), px[i].data(), 3);
  return img;
}

// Every entry of one channel: the listed ones at their height, the rest 0.
void ExpectBars(const uint8_t* pBars, std::vector<std::pair<int, int>> want, const char* pszChannel) {
  SCOPED_TRACE(pszChannel);
  int aWant[256] = {};
  for (auto [v, h] : want) aWant[v] = h;
  for (int v = 0; v < 256; ++v) EXPECT_EQ(pBars[v], aWant[v]) << "value " << v;
}

}  // namespace

TEST(Histogram, BarsPerChannel) {
  struct Case {
    const char* pszName;
    std::vector<std::array<uint8_t, 3>> px;
    std::vector<std::pair<int, int>> master, red, green, blue;
  };
  const Case cases[] = {
      {"uniform grey", {{128, 128, 128}, {128, 128, 128}, {128, 128, 128}},
       {{128, 100}}, {{128, 100}}, {{128, 100}}, {{128, 100}}},
      {"pure red", {{255, 0, 0}, {255, 0, 0}}, {{85, 100}}, {{255, 100}}, {{0, 100}}, {{0, 100}}},
      // 10 twice, 200 once: the rarer value stands at half height; master is the
      // plain average, not a weighted luminance ((10 + 20 + 31) / 3 = 20).
      {"half as frequent", {{10, 20, 31}, {10, 20, 31}, {200, 20, 31}},
       {{20, 100}, {83, 50}}, {{10, 100}, {200, 50}}, {{20, 100}}, {{31, 100}}},
      // Scaling rounds down: 3 of 7 is 42 %.
      {"rounding", {{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, {2, 0, 0}},
       {{0, 100}}, {{1, 75}, {2, 100}}, {{0, 100}}, {{0, 100}}},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.pszName);
    CHist h;
    ASSERT_TRUE(h.Calc(Row(t.px)));
    ExpectBars(h.a[0], t.master, "master");
    ExpectBars(h.a[1], t.red, "red");
    ExpectBars(h.a[2], t.green, "green");
    ExpectBars(h.a[3], t.blue, "blue");
  }
}

// A grey picture counts each value once in every channel, reading one byte a pixel
// (never three: the last pixels would reach past the buffer).
TEST(Histogram, GreyPictureAndRefusals) {
  CMyImage grey;
  ASSERT_TRUE(grey.Create(3, 1, 8));
  grey.GetBits()[0] = 7, grey.GetBits()[1] = 7, grey.GetBits()[2] = 250;
  CHist h;
  ASSERT_TRUE(h.Calc(grey));
  for (int ch = 0; ch < 4; ++ch) ExpectBars(h.a[ch], {{7, 100}, {250, 50}}, "grey");

  CHist untouched;
  memset(untouched.a, 0xAB, sizeof untouched.a);
  EXPECT_FALSE(untouched.Calc(CMyImage()));
  for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(untouched.a[ch][0], 0xAB);
}

TEST(JpegScale, LargestReductionThatCoversTheBox) {
  struct Case {
    int W, H, w, h, nWant;
  };
  const Case cases[] = {
      {6000, 4000, 160, 130, 8},  // a 24-megapixel photo in the main window: 750 × 500
      {128, 96, 16, 12, 8},       // exactly the 1/8 picture
      {128, 96, 20, 12, 8},       // drawn 16 × 12 in a wider box
      {128, 96, 17, 13, 4},       // drawn 17 wide: 1/8 (16) is short by one
      {128, 96, 64, 48, 2},
      {128, 96, 129, 97, 1},      // larger than the picture: full size
      {1000, 10, 160, 130, 4},    // a strip: drawn 160 × 1, 1/8 would be 125 wide
      {100, 100, 0, 50, 1},       // no box
      {0, 100, 50, 50, 1},        // no picture
  };
  for (const Case& t : cases)
    EXPECT_EQ(ChooseJpegScale(t.W, t.H, t.w, t.h), t.nWant) << t.W << "x" << t.H << " in " << t.w << "x" << t.h;
}

namespace {

enum Quadrant { kRed, kGreen, kBlue, kWhite };

// The quadrant colour at pixel (x, y) of a decoded image (grey or colour), -1 when it
// is none of them.
int QuadrantAt(const CMyImage& img, int x, int y) {
  static const uint8_t kRgb[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  static const uint8_t kGrey[4] = {40, 100, 160, 220};
  const uint8_t* p = img.GetPixelAddress(x, y);
  for (int q = 0; q < 4; ++q) {
    bool bMatch = true;
    if (img.GetBpp() == 8) {
      bMatch = std::abs(p[0] - kGrey[q]) <= 12;
    } else {
      for (int i = 0; i < 3; ++i) bMatch = bMatch && std::abs(p[i] - kRgb[q][i]) <= 12;
    }
    if (bMatch) return q;
  }
  return -1;
}

class JpegPicture : public testing::Test {
 protected:
  // 128 × 96: the quadrant edges fall on whole blocks even with the colour planes
  // halved, so every corner stays flat at any reduction.
  std::string Make(const char* pszName, int nComponents) {
    std::string path = m_dir.File(pszName);
    EXPECT_TRUE(WriteTestJpeg(path, 128, 96, nComponents, QuadrantPixels(128, 96, nComponents)));
    return path;
  }
  CTempDir m_dir;
};

}  // namespace

// Decoded at 1/8 for a small box and turned by each orientation: the size swaps for
// 5 to 8 and the corners land where the orientation puts them.
TEST_F(JpegPicture, ReducedDecodeTurnedByEachOrientation) {
  struct Case {
    unsigned nOrientation;
    int nTopLeft, nTopRight, nBottomLeft;
  };
  const Case cases[] = {
      {1, kRed, kGreen, kBlue},   {2, kGreen, kRed, kWhite}, {3, kWhite, kBlue, kGreen},
      {4, kBlue, kWhite, kRed},   {5, kRed, kBlue, kGreen},  {6, kBlue, kRed, kWhite},
      {7, kWhite, kGreen, kBlue}, {8, kGreen, kWhite, kRed},
  };
  for (int nComponents : {3, 1}) {
    std::string path = Make(nComponents == 3 ? "colour.jpg" : "grey.jpg", nComponents);
    for (const Case& t : cases) {
      SCOPED_TRACE(testing::Message() << "orientation " << t.nOrientation << ", components " << nComponents);
      CMyImage img;
      ASSERT_TRUE(img.LoadJpeg(path, t.nOrientation, 16, 16));
      const bool bSwap = t.nOrientation >= 5;
      EXPECT_EQ(img.GetBpp(), nComponents * 8);
      EXPECT_EQ(img.GetWidth(), bSwap ? 12 : 16);
      EXPECT_EQ(img.GetHeight(), bSwap ? 16 : 12);
      EXPECT_EQ(img.GetFullWidth(), bSwap ? 96 : 128);
      EXPECT_EQ(img.GetFullHeight(), bSwap ? 128 : 96);
      EXPECT_TRUE(img.IsReduced());
      const int xr = img.GetWidth() - 1, yb = img.GetHeight() - 1;
      EXPECT_EQ(QuadrantAt(img, 0, 0), t.nTopLeft);
      EXPECT_EQ(QuadrantAt(img, xr, 0), t.nTopRight);
      EXPECT_EQ(QuadrantAt(img, 0, yb), t.nBottomLeft);
    }
  }
}

// The full-size picture comes only when asked, turned as the reduced one was, and only
// once: a failed decode is not tried again and leaves the reduced picture.
TEST_F(JpegPicture, FullSizeOnDemandOnce) {
  std::string path = Make("photo.jpg", 3);
  CMyImage img;
  ASSERT_TRUE(img.LoadJpeg(path, 6, 40, 40));  // drawn 30 × 40: 1/2 is 48 × 64
  EXPECT_EQ(img.GetWidth(), 48);
  EXPECT_FALSE(img.NeedsFullSize(40, 40));
  EXPECT_FALSE(img.NeedsFullSize(200, 60));  // drawn 45 × 60
  EXPECT_TRUE(img.NeedsFullSize(200, 65));   // drawn 48 × 65
  ASSERT_TRUE(img.LoadFullSize());
  EXPECT_FALSE(img.IsReduced());
  EXPECT_EQ(img.GetWidth(), 96);
  EXPECT_EQ(img.GetHeight(), 128);
  EXPECT_EQ(QuadrantAt(img, 0, 0), kBlue);
  EXPECT_EQ(QuadrantAt(img, 95, 0), kRed);
  EXPECT_FALSE(img.NeedsFullSize(1000, 1000));  // nothing more to decode
  EXPECT_TRUE(img.LoadFullSize());

  CMyImage gone;
  ASSERT_TRUE(gone.LoadJpeg(path, 1, 16, 12));
  std::filesystem::remove(path);
  EXPECT_FALSE(gone.LoadFullSize());
  EXPECT_FALSE(gone.NeedsFullSize(1000, 1000));
  EXPECT_EQ(gone.GetWidth(), 16);  // the reduced picture stays
  EXPECT_FALSE(gone.LoadFullSize());
}

// The histogram of a reduced picture counts the whole one, row by row for a JPEG and
// through the kind's own whole decode otherwise, and leaves the image reduced; without a
// whole picture the reduced one counts.
TEST_F(JpegPicture, WholeHistogramOfAReducedPicture) {
  const std::string path = Make("photo.jpg", 3);
  uint8_t want[4][256], got[4][256], small[4][256];
  CMyImage full;
  ASSERT_TRUE(full.LoadJpeg(path, 6, 1000, 1000));
  ASSERT_FALSE(full.IsReduced());
  ASSERT_TRUE(full.CalcHistogram(want[0], want[1], want[2], want[3]));

  CMyImage img;
  ASSERT_TRUE(img.LoadJpeg(path, 6, 16, 16));
  ASSERT_TRUE(img.IsReduced());
  ASSERT_TRUE(img.CalcHistogram(small[0], small[1], small[2], small[3]));
  ASSERT_NE(memcmp(small, want, sizeof want), 0);  // the reduced picture's bars differ
  ASSERT_TRUE(img.CalcWholeHistogram(got[0], got[1], got[2], got[3]));
  EXPECT_EQ(memcmp(got, want, sizeof want), 0);
  EXPECT_TRUE(img.IsReduced());
  EXPECT_EQ(img.GetWidth(), 12);

  // Another kind's whole decode, called for the count and dropped.
  CMyImage other;
  ASSERT_TRUE(other.LoadJpeg(path, 1, 16, 16));
  int nDecodes = 0;
  other.SetFullSource(128, 96, 8, path, [&](CMyImage& whole) {
    ++nDecodes;
    return whole.LoadJpeg(path, 1, 1000, 1000);
  });
  ASSERT_TRUE(other.CalcWholeHistogram(got[0], got[1], got[2], got[3]));
  EXPECT_EQ(memcmp(got, want, sizeof want), 0);
  EXPECT_EQ(nDecodes, 1);
  EXPECT_TRUE(other.IsReduced());

  std::filesystem::remove(path);
  ASSERT_TRUE(img.CalcWholeHistogram(got[0], got[1], got[2], got[3]));
  EXPECT_EQ(memcmp(got, small, sizeof small), 0);
}

// Damaged and hostile files: a cut stream decodes as far as it goes, anything that is
// no JPEG fails, and a frame header claiming a huge picture is refused before any
// allocation.
TEST_F(JpegPicture, DamagedFiles) {
  std::string good = ReadBytes(Make("good.jpg", 3));
  CJpegPixels px;
  struct Case {
    const char* pszName;
    std::string bytes;
    bool bDecodes;
  };
  std::string huge = good;
  size_t sof = huge.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  huge[sof + 5] = huge[sof + 7] = '\xFD';  // height and width 0xFDxx: 65000 × 65000
  huge[sof + 6] = huge[sof + 8] = '\xE8';
  const size_t sos = good.find("\xFF\xDA");
  ASSERT_NE(sos, std::string::npos);
  const Case cases[] = {
      {"picture data cut in half", good.substr(0, sos + (good.size() - sos) / 2), true},
      {"cut before the picture data", good.substr(0, sos), false},
      {"only the start marker", good.substr(0, 2), false},
      {"no JPEG", "GIF89a and then some bytes", false},
      {"empty", "", false},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.pszName);
    std::string path = m_dir.File("case.jpg");
    WriteBytes(path, t.bytes);
    EXPECT_EQ(DecodeJpegFile(path, 1, px), t.bDecodes);
    EXPECT_EQ(px.aBits.empty(), !t.bDecodes);
    CMyImage img;
    EXPECT_EQ(img.LoadJpeg(path, 1, 160, 130), t.bDecodes);
    EXPECT_EQ(img.IsNull(), !t.bDecodes);
  }
  std::string path = m_dir.File("huge.jpg");
  WriteBytes(path, huge);
  EXPECT_FALSE(DecodeJpegFile(path, 1, px));  // 12.7 GB of pixels
  EXPECT_TRUE(px.aBits.empty());
  EXPECT_FALSE(DecodeJpegFile(m_dir.File("missing.jpg"), 1, px));
  EXPECT_FALSE(DecodeJpegFile(m_dir.File("good.jpg"), 3, px));  // no such reduction
}

// A region copied 1:1 and stretched, grey taken as three equal bytes.
TEST(MyImage, ScaleNearestRegion) {
  CMyImage grey;
  ASSERT_TRUE(grey.Create(4, 3, 8));
  for (int i = 0; i < 12; ++i) grey.GetBits()[i] = static_cast<uint8_t>(i);
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ScaleNearestRegion(grey, 1, 1, 2, 2, 2, 2, rgb));
  EXPECT_EQ(rgb, (std::vector<uint8_t>{5, 5, 5, 6, 6, 6, 9, 9, 9, 10, 10, 10}));
  ASSERT_TRUE(ScaleNearestRegion(grey, 3, 2, 1, 1, 2, 1, rgb));
  EXPECT_EQ(rgb, (std::vector<uint8_t>{11, 11, 11, 11, 11, 11}));
  EXPECT_FALSE(ScaleNearestRegion(grey, 3, 0, 2, 1, 2, 1, rgb));  // reaches past the right edge
  EXPECT_FALSE(ScaleNearestRegion(grey, -1, 0, 1, 1, 1, 1, rgb));
  EXPECT_FALSE(ScaleNearestRegion(grey, 0, 2, 1, 2, 1, 1, rgb));  // past the bottom
}

// The plot's pixels: frame, base line, tick, and bar i covering exactly its height
// on the row above the base line.
TEST(HistogramPlot, BackdropAndBars) {
  uint8_t aBars[256] = {};
  aBars[0] = 100, aBars[128] = 50, aBars[255] = 1;
  std::vector<uint8_t> rgb = DrawHistogramPlot(aBars, {255, 0, 0});
  ASSERT_EQ(rgb.size(), size_t{kHistPlotW} * kHistPlotH * 3);
  auto At = [&](int x, int y) {
    const uint8_t* p = rgb.data() + (size_t(y) * kHistPlotW + x) * 3;
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  const int kWhite = 0xFFFFFF, kBlack = 0, kRed = 0xFF0000;
  struct Case {
    int x, y, want;
    const char* pszWhat;
  };
  const Case cases[] = {
      {2, 2, kBlack, "left frame top"},      {2, 101, kBlack, "left frame foot"}, {259, 50, kBlack, "right frame"},
      {2, 1, kWhite, "above the frame"},     {100, 101, kBlack, "base line"},     {132, 103, kBlack, "tick"},
      {131, 103, kWhite, "beside the tick"}, {3, 100, kRed, "bar 0 foot"},        {3, 1, kRed, "bar 0 top (100)"},
      {3, 0, kWhite, "above bar 0"},         {131, 51, kRed, "bar 128 top"},      {131, 50, kWhite, "above bar 128"},
      {258, 100, kRed, "bar 255 (1)"},       {258, 99, kWhite, "above bar 255"},  {4, 100, kWhite, "bar 1 (0)"},
  };
  for (const Case& t : cases) EXPECT_EQ(At(t.x, t.y), t.want) << t.pszWhat;
  std::vector<uint8_t> empty = DrawHistogramPlot(nullptr, {0, 0, 0});
  EXPECT_EQ(empty[(100 * kHistPlotW + 3) * 3], 255);  // backdrop only
}
