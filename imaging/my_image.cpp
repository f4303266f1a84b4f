/*
 * Keeps a picture as unpadded rows of 8-bit channels and shrinks, turns, counts and scales it.
 * Create sets up the buffer and clears all earlier state, so SetFullSource has to come after it. A
 * reduced picture then carries functions that reach the full-size one, which CalcWholeHistogram
 * uses before falling back on the pixels held here. Both histogram paths share BarsFromCounts, and
 * both scalers end in ScaleNearestRegion, which leaves the source untouched.
 */
#include "imaging/my_image.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Transform type of each orientation value 2 to 8 (1 needs none).
//   2 mirror left-right, 3 rotate 180, 4 mirror top-bottom, 5 transpose,
//   6 rotate 90 clockwise, 7 transverse, 8 rotate 90 counter-clockwise
constexpr int kOrientationType[9] = {-1, -1, 5, 4, 6, 3, 1, 2, 0};

// Where the pixel in column c, row r of a W × H image goes, per transform type.
struct CPlace {
  int c, r;
};
// Types 0 to 3 swap the sides, so their result is H wide and W high. With W = 3 and H = 2, type 1
// sends the top-left pixel to column 1, row 0: the top-right corner of the 2 × 3 result.
CPlace PlacePixel(int nType, int c, int r, int W, int H) {
  switch (nType) {
    case 0: return {r, W - 1 - c};          // rotate 90 counter-clockwise
    case 1: return {H - 1 - r, c};          // rotate 90 clockwise
    case 2: return {H - 1 - r, W - 1 - c};  // transverse
    case 3: return {r, c};                  // transpose
    case 4: return {W - 1 - c, H - 1 - r};  // rotate 180
    case 5: return {W - 1 - c, r};          // mirror left-right
    default: return {c, H - 1 - r};         // 6: mirror top-bottom
  }
}

}  // namespace

// Destroys the old picture before testing the arguments, so a refused size leaves an empty image
// and not the former one. The new pixels are all zero.
bool CMyImage::Create(int nWidth, int nHeight, int nBpp) {
  Destroy();
  if (nWidth <= 0 || nHeight <= 0 || nBpp <= 0 || nBpp % 8 != 0) return false;
  uint64_t n = static_cast<uint64_t>(nWidth) * static_cast<uint64_t>(nHeight) * static_cast<uint64_t>(nBpp / 8);
  if (n > (uint64_t{1} << 32)) return false;  // beyond any picture we decode
  m_aBits.assign(static_cast<size_t>(n), 0);
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nBpp = nBpp;
  return true;
}

void CMyImage::Destroy() {
  m_aBits.clear();
  // clear() alone would keep the capacity; this asks for the pixel memory back.
  m_aBits.shrink_to_fit();
  m_nWidth = m_nHeight = m_nBpp = 0;
  m_nReduction = 1;
  m_nFullWidth = m_nFullHeight = 0;
  m_strSourcePath.clear();
  m_fnFullDecode = nullptr;
  m_fnFullCount = nullptr;
}

void CMyImage::SetFullSource(int nFullW, int nFullH, int nReduction, const std::string& strPath, FullDecoder fnDecode) {
  // Destroy leaves 1 for a picture at its full size, so one with a full source gets at least 2.
  m_nReduction = nReduction < 2 ? 2 : nReduction;
  m_nFullWidth = nFullW;
  m_nFullHeight = nFullH;
  m_strSourcePath = strPath;
  m_fnFullDecode = std::move(fnDecode);
  // A counter from an earlier source would win over the new decoder in CalcWholeHistogram, so it
  // is dropped; a new one must be set after this call.
  m_fnFullCount = nullptr;
}

// Averages blocks of nFactor × nFactor pixels, channel by channel. It leaves the reduction factor
// and the full size alone; SetFullSource records those.
bool CMyImage::Reduce(int nFactor) {
  if (nFactor < 2 || IsNull() || m_nBpp < 8) return false;
  const int B = m_nBpp / 8;
  // Rounded up so that a partial block at the edge keeps a pixel: width 10 with factor 4 gives 3
  // columns, from 4, 4 and 2 source columns.
  const int w = (m_nWidth + nFactor - 1) / nFactor;
  const int h = (m_nHeight + nFactor - 1) / nFactor;
  std::vector<uint8_t> out(static_cast<size_t>(w) * B * static_cast<size_t>(h));
  std::vector<uint32_t> sum(static_cast<size_t>(w) * B);
  for (int y = 0; y < h; ++y) {
    std::fill(sum.begin(), sum.end(), 0u);
    const int y0 = y * nFactor, y1 = std::min(m_nHeight, y0 + nFactor);
    for (int sy = y0; sy < y1; ++sy) {
      const uint8_t* row = GetPixelAddress(0, sy);
      for (int sx = 0; sx < m_nWidth; ++sx)
        for (int b = 0; b < B; ++b) sum[static_cast<size_t>(sx / nFactor) * B + b] += row[static_cast<size_t>(sx) * B + b];
    }
    uint8_t* dst = out.data() + static_cast<size_t>(y) * w * B;
    for (int x = 0; x < w; ++x) {
      // The number of source pixels really in this block, smaller at the right and bottom edges;
      // dividing by the full block would darken them.
      const uint32_t n = static_cast<uint32_t>((std::min(m_nWidth, (x + 1) * nFactor) - x * nFactor) * (y1 - y0));
      // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
      for (int b = 0; b < B; ++b) dst[static_cast<size_t>(x) * B + b] = static_cast<uint8_t>((sum[static_cast<size_t>(x) * B + b] + n / 2) / n);
    }
  }
  // Buffer and size change only now, because the loops above still read the old rows through
  // GetPixelAddress.
  m_aBits = std::move(out);
  m_nWidth = w;
  m_nHeight = h;
  return true;
}

// True means the value was within 1 to 8, not that pixels moved: 1 leaves the picture as it is.
// Value 6 maps to type 1, a clockwise quarter turn.
bool CMyImage::ApplyOrientation(unsigned nOrientation) {
  if (nOrientation < 1 || nOrientation > 8) return false;
  if (nOrientation > 1) Transform(kOrientationType[nOrientation]);
  return true;
}

bool CMyImage::Transform(int nType) {
  int B = m_nBpp / 8;
  if (B < 1 || IsNull() || nType < 0 || nType > 6) return false;
  const int W = m_nWidth, H = m_nHeight;
  // Pixels are written back into m_aBits, so they must be read from a copy. The buffer keeps its
  // length, since swapping the sides does not change the pixel count.
  std::vector<uint8_t> src = m_aBits;
  const size_t nSrcPitch = GetPitch();
  if (nType <= 3) {
    m_nWidth = H;
    m_nHeight = W;
  }
  // Read again after the swap: the row length follows the new width, while nSrcPitch still
  // describes the copy.
  const size_t nDstPitch = GetPitch();
  for (int r = 0; r < H; ++r) {
    const uint8_t* pRow = src.data() + r * nSrcPitch;
    for (int c = 0; c < W; ++c) {
      CPlace p = PlacePixel(nType, c, r, W, H);
      memcpy(m_aBits.data() + p.r * nDstPitch + static_cast<size_t>(p.c) * B, pRow + static_cast<size_t>(c) * B, B);
    }
  }
  return true;
}

CFitRect AspectFit(int nImageW, int nImageH, int nBoxW, int nBoxH) {
  if (nImageW <= 0 || nImageH <= 0 || nBoxW <= 0 || nBoxH <= 0) return {};
  const int64_t W = nImageW, H = nImageH, w = nBoxW, h = nBoxH;
  CFitRect rc;
  // Compares the two aspect ratios by cross-multiplying in 64 bits, without rounding. A 400 × 300
  // image in a 200 × 100 box gives 40000 < 60000, so the height limits: 133 × 100 at x = 33.
  if (h * W < w * H) {
    rc.h = nBoxH;
    rc.w = static_cast<int>(h * W / H);
    rc.x = (nBoxW - rc.w) / 2;
    rc.y = 0;
  } else {
    rc.w = nBoxW;
    // Rounds down, so a very flat image can end with height 0: 1000 × 1 in a 100 × 100 box.
    rc.h = static_cast<int>(w * H / W);
    rc.x = 0;
    rc.y = (nBoxH - rc.h) / 2;
  }
  return rc;
}

// Adds to counts without clearing them, so the caller zeroes them first and may count a picture in
// several pieces. The n pixels must lie back to back.
void CMyImage::CountPixels(const uint8_t* p, size_t n, int nBytes, ChannelCounts& counts) {
  for (size_t i = 0; i < n; ++i, p += nBytes) {
    // Our pixels are red, green, blue; a grey pixel is the same value three times.
    const unsigned R = p[0], G = nBytes >= 3 ? p[1] : p[0], Bl = nBytes >= 3 ? p[2] : p[0];
    ++counts[0][(R + G + Bl) / 3];
    ++counts[1][R];
    ++counts[2][G];
    ++counts[3][Bl];
  }
}

void CMyImage::BarsFromCounts(const ChannelCounts& counts, uint8_t* pMaster, uint8_t* pRed, uint8_t* pGreen,
                              uint8_t* pBlue) {
  uint8_t* aOut[4] = {pMaster, pRed, pGreen, pBlue};
  for (int ch = 0; ch < 4; ++ch) {
    uint64_t nMax = 0;
    for (uint64_t n : counts[ch]) nMax = n > nMax ? n : nMax;
    // Each channel is scaled to its own peak, so bar heights cannot be compared between channels.
    // With a peak of 2000, a count of 500 gives 25 and one of 19 gives 0; a channel with no counts
    // stays at 0.
    for (int v = 0; v < 256; ++v) aOut[ch][v] = static_cast<uint8_t>(nMax ? counts[ch][v] * 100 / nMax : 0);
  }
}

bool CMyImage::CalcHistogram(uint8_t* pMaster, uint8_t* pRed, uint8_t* pGreen, uint8_t* pBlue) const {
  const int B = m_nBpp / 8;
  if (B < 1 || IsNull()) return false;
  ChannelCounts counts = {};
  CountPixels(m_aBits.data(), static_cast<size_t>(m_nWidth) * m_nHeight, B, counts);
  BarsFromCounts(counts, pMaster, pRed, pGreen, pBlue);
  return true;
}

bool CMyImage::CalcWholeHistogram(uint8_t* pMaster, uint8_t* pRed, uint8_t* pGreen, uint8_t* pBlue) const {
  // The counter comes before the decoder, as it needs no second image here. If it fails, the
  // reduced pixels are counted and the decoder is not tried.
  if (IsReduced() && m_fnFullCount) {
    ChannelCounts counts = {};
    if (m_fnFullCount(counts)) {
      BarsFromCounts(counts, pMaster, pRed, pGreen, pBlue);
      return true;
    }
  } else if (IsReduced() && m_fnFullDecode) {
    // Lives only for this call, so the full-size pixels are freed on return.
    CMyImage whole;
    if (m_fnFullDecode(whole)) return whole.CalcHistogram(pMaster, pRed, pGreen, pBlue);
  }
  return CalcHistogram(pMaster, pRed, pGreen, pBlue);
}

bool ScaleNearest(const CMyImage& src, int nWidth, int nHeight, std::vector<uint8_t>& rgb) {
  return ScaleNearestRegion(src, 0, 0, src.GetWidth(), src.GetHeight(), nWidth, nHeight, rgb);
}

bool ScaleNearestRegion(const CMyImage& src, int sx, int sy, int sw, int sh, int nWidth, int nHeight,
                        std::vector<uint8_t>& rgb) {
  // Cleared before the checks, so a refused call leaves rgb empty.
  rgb.clear();
  if (src.IsNull() || nWidth <= 0 || nHeight <= 0 || sw <= 0 || sh <= 0) return false;
  // Subtracting on the right side avoids the overflow that sx + sw could have.
  if (sx < 0 || sy < 0 || sx > src.GetWidth() - sw || sy > src.GetHeight() - sh) return false;
  const int B = src.GetBpp() / 8;
  const int64_t W = sw, H = sh;
  rgb.resize(static_cast<size_t>(nWidth) * nHeight * 3);
  std::vector<int> aCol(nWidth);
  // Source columns are worked out once and reused for each row. Width 10 scaled to 4 takes columns
  // 0, 2, 5 and 7; the quotient stays below W, so no read leaves the region.
  for (int x = 0; x < nWidth; ++x) aCol[x] = sx + static_cast<int>(x * W / nWidth);
  uint8_t* pOut = rgb.data();
  for (int y = 0; y < nHeight; ++y) {
    int r = sy + static_cast<int>(y * H / nHeight);
    for (int x = 0; x < nWidth; ++x, pOut += 3) {
      const uint8_t* p = src.GetPixelAddress(aCol[x], r);
      if (B >= 3) {
        pOut[0] = p[0], pOut[1] = p[1], pOut[2] = p[2];
      } else {
        pOut[0] = pOut[1] = pOut[2] = p[0];
      }
    }
  }
  return true;
}
