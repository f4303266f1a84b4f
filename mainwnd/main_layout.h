// The main window's geometry that needs no pixels drawn: where the controls go when the
// window is resized, and the 44-byte window placement record kept in the settings.
#pragma once

#include <cstdint>
#include <vector>

struct CLayoutRect {
  int x = 0, y = 0, w = 0, h = 0;
  int Right() const { return x + w; }
  int Bottom() const { return y + h; }
  bool operator==(const CLayoutRect&) const = default;
};

// Minimum outer size of the main window, in pixels.
constexpr int kMainMinWidth = 593;
constexpr int kMainMinHeight = 551;

// Status bar panes: widths in pixels (pane 0 stretches from this minimum).
constexpr int kPaneWidths[4] = {100, 70, 130, 100};

class CMainLayout {
 public:
  // Where the controls start (from the window's template, in pixels).
  CLayoutRect m_rcFrameBox;  // group box "画像情報"
  CLayoutRect m_rcPicture;
  CLayoutRect m_rcInfo;
  CLayoutRect m_rcList;

  // After a size change to a client area of cx × cy (status bar included) whose exit
  // button rectangle is nButtonHeight high (pane 3 enlarged by 2 pixels at top and
  // bottom): the box keeps left, top and bottom and ends 13 from the right; the
  // information box ends 26 from the right; the list keeps left and top, ends 13 from
  // the right and 9 above the button. Sizes never go below zero.
  void Resize(int cx, int cy, int nButtonHeight);
};

// The window placement record: length, flags, show command, minimized position,
// maximized position, normal rectangle; eleven 32-bit little-endian values.
//   length (4) | flags (4) | show (4) | min x, y (8) | max x, y (8) | left, top, right, bottom (16)
struct CWindowPlacement {
  static constexpr uint32_t kSize = 44;
  enum { kShowNormal = 1, kShowMinimized = 2, kShowMaximized = 3 };
  uint32_t nLength = kSize;
  uint32_t nFlags = 0;
  uint32_t nShowCmd = kShowNormal;
  int32_t ptMinX = -1, ptMinY = -1;
  int32_t ptMaxX = -1, ptMaxY = -1;
  int32_t nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;

  // The normal rectangle from a position and size.
  void SetBounds(int x, int y, int w, int h) {
    nLeft = x;
    nTop = y;
    nRight = x + w;
    nBottom = y + h;
  }
  std::vector<uint8_t> Encode() const;
  // False (and nothing changed) unless the bytes are exactly 44 long, say length 44
  // and hold a normal rectangle of positive size.
  bool Decode(const std::vector<uint8_t>& bytes);
};
