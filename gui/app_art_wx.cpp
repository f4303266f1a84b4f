#include "gui/app_art_wx.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

namespace {

// 16 × 16 cursor pictures: '#' outline, '.' fill, ' ' transparent.
const char* const kOpenHand[16] = {
    "       ##       ",
    "   ## #..###    ",
    "  #..##..#..#   ",
    "  #..##..#..# # ",
    "   #..#..#..##.#",
    "   #..#..#..#..#",
    " ## #.......#..#",
    "#..##..........#",
    "#...#.........# ",
    " #............# ",
    "  #...........# ",
    "  #..........#  ",
    "   #.........#  ",
    "    #.......#   ",
    "     #......#   ",
    "     #......#   ",
};
// An arrow with a magnifying glass at its foot: a click shows the picture larger.
const char* const kZoom[16] = {
    "#               ",
    "##              ",
    "#.#             ",
    "#..#            ",
    "#...#           ",
    "#....#          ",
    "#.....#         ",
    "#..#####  ####  ",
    "#.#     ##....# ",
    "##     #...##..#",
    "#      #..#..#.#",
    "       #..#..#.#",
    "       #...##..#",
    "        #.....# ",
    "         ####.##",
    "              ##",
};
const char* const kClosedHand[16] = {
    "                ",
    "                ",
    "                ",
    "                ",
    "    ## ## ##    ",
    "   #..#..#..##  ",
    "   #........#.# ",
    "    #.........# ",
    "   ##.........# ",
    "  #...........# ",
    "  #...........# ",
    "  #..........#  ",
    "   #.........#  ",
    "    #.......#   ",
    "     #......#   ",
    "     #......#   ",
};

wxCursor CursorFromArt(const char* const art[16], int nHotX, int nHotY) {
  wxImage img(16, 16);
  const unsigned char kMask = 1;
  img.SetMaskColour(kMask, kMask, kMask);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      char ch = art[y][x];
      unsigned char v = ch == '#' ? 0 : ch == '.' ? 255 : kMask;
      img.SetRGB(x, y, v, v, v);
    }
  }
  img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, nHotX);
  img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, nHotY);
  return wxCursor(img);
}

}  // namespace

wxCursor MakeZoomCursor() { return CursorFromArt(kZoom, 0, 0); }
wxCursor MakeOpenHandCursor() { return CursorFromArt(kOpenHand, 8, 8); }
wxCursor MakeClosedHandCursor() { return CursorFromArt(kClosedHand, 8, 8); }

// A frame in the colours of the list's heading rows with a small picture inside.
wxIcon MakeAppIcon() {
  wxBitmap bmp(32, 32, 24);
  {
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(wxColour(50, 150, 100)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(255, 255, 100), 2));
    dc.SetBrush(wxBrush(wxColour(255, 250, 250)));
    dc.DrawRectangle(4, 7, 24, 18);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(80, 120, 200)));
    dc.DrawCircle(16, 16, 6);
    dc.SetBrush(wxBrush(wxColour(255, 255, 100)));
    dc.DrawRectangle(21, 9, 4, 3);
  }
  wxIcon icon;
  icon.CopyFromBitmap(bmp);
  return icon;
}
