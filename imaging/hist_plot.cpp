/*
 * Paints frame, base line and tick first, then the bars over the white ground.
 */
#include "imaging/hist_plot.h"

#include <algorithm>

namespace {

constexpr int kTickLength = 4;

// Checks no bounds: x must stay below kHistPlotW and y below kHistPlotH.
void SetPixel(std::vector<uint8_t>& rgb, int x, int y, CHistColour c) {
  uint8_t* p = rgb.data() + (static_cast<size_t>(y) * kHistPlotW + x) * 3;
  p[0] = c.r, p[1] = c.g, p[2] = c.b;
}

}  // namespace

std::vector<uint8_t> DrawHistogramPlot(const uint8_t* pBars, CHistColour colour) {
  std::vector<uint8_t> rgb(static_cast<size_t>(kHistPlotW) * kHistPlotH * 3, 255);
  const CHistColour black{0, 0, 0};
  // kHistLeftX serves as the top row too: the frame lines run from y = 2 to 101.
  for (int y = kHistLeftX; y <= kHistBaseY; ++y) {
    SetPixel(rgb, kHistLeftX, y, black);
    SetPixel(rgb, kHistRightX, y, black);
  }
  for (int x = kHistLeftX; x <= kHistRightX; ++x) SetPixel(rgb, x, kHistBaseY, black);
  for (int y = kHistBaseY + 1; y <= kHistBaseY + kTickLength; ++y) SetPixel(rgb, kHistTickX, y, black);
  if (!pBars) return rgb;
  for (int i = 0; i < 256; ++i) {
    const int h = std::min<int>(pBars[i], 100);
    // h = 3 fills rows 100, 99 and 98. Columns 3 to 258 lie just inside the frame lines.
    for (int y = 100; y > 100 - h; --y) SetPixel(rgb, i + 3, y, colour);
  }
  return rgb;
}
