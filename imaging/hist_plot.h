// The histogram plot without text: the backdrop (white ground, frame, base line, the
// tick under the middle) and the 256 bars of one channel, as a 262 × 114 picture of
// red, green, blue bytes. The window adds the scale labels "0", "128" and "255".
#pragma once

#include <cstdint>
#include <vector>

constexpr int kHistPlotW = 262;
constexpr int kHistPlotH = 114;
constexpr int kHistBaseY = 101;  // the base line; bars stand on the row above it
constexpr int kHistLeftX = 2;    // frame lines
constexpr int kHistRightX = 259;
constexpr int kHistTickX = 132;  // the tick under value 128 (not exactly the middle of the frame)

struct CHistColour {
  uint8_t r, g, b;
};

// The backdrop, then bar i from (i + 3, 100) upwards, pBars[i] pixels high (0 to 100;
// higher values are cut at 100). pBars may be null (backdrop only).
std::vector<uint8_t> DrawHistogramPlot(const uint8_t* pBars, CHistColour colour);
