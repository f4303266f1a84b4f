/*
 * Draws the cursors, icon and message pictures in code, so no image files are loaded. The cursors
 * start as 16-line character pictures, which CursorFromArt turns into a masked image with a hot
 * spot. The icon and the about picture share DrawAppPicture, which scales one layout to the size
 * asked for. The message pictures are painted on a bitmap that begins fully transparent.
 */
#include "gui/app_art_wx.h"

#include <algorithm>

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
// The last six rows equal those of kOpenHand and both cursors use the hot spot (8, 8), so the palm
// stays in place when one replaces the other.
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

// The finger tip is the "##" at columns 5 and 6 of the top row, which is why its hot spot is (5,
// 0); moving the drawing means moving that too.
const char* const kPointingHand[16] = {
    "     ##         ",
    "    #..#        ",
    "    #..#        ",
    "    #..#        ",
    "    #..###      ",
    "    #..#..###   ",
    "    #..#..#..## ",
    " ## #..#..#..#.#",
    "#..##........#.#",
    "#...#..........#",
    " #.............#",
    "  #............#",
    "   #..........# ",
    "    #.........# ",
    "     #.......#  ",
    "     #########  ",
};

// Reads exactly 16 rows of 16 characters without checking lengths, so a shorter row would be read
// past its end. A character other than '#' or '.' becomes transparent.
wxCursor CursorFromArt(const char* const art[16], int nHotX, int nHotY) {
  wxImage img(16, 16);
  // The mask grey must differ from the outline's 0 and the fill's 255, or that part of the picture
  // would vanish.
  const unsigned char kMask = 1;
  img.SetMaskColour(kMask, kMask, kMask);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      char ch = art[y][x];
      unsigned char v = ch == '#' ? 0 : ch == '.' ? 255 : kMask;
      img.SetRGB(x, y, v, v, v);
    }
  }
  // The hot spot travels as image options, so both must be set before the cursor is made from the
  // image.
  img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_X, nHotX);
  img.SetOption(wxIMAGE_OPTION_CUR_HOTSPOT_Y, nHotY);
  return wxCursor(img);
}

}  // namespace

wxCursor MakeZoomCursor() { return CursorFromArt(kZoom, 0, 0); }
wxCursor MakeOpenHandCursor() { return CursorFromArt(kOpenHand, 8, 8); }
wxCursor MakeClosedHandCursor() { return CursorFromArt(kClosedHand, 8, 8); }

wxCursor MakePointingHandCursor() { return CursorFromArt(kPointingHand, 5, 0); }

namespace {

// A frame in the colours of the list's heading rows with a small picture inside, drawn
// for a square of n pixels (the shapes are laid out on a grid of 32).
wxBitmap DrawAppPicture(int n) {
  wxBitmap bmp(n, n, 24);
  // Integer scaling from the 32 grid, rounded down: at n = 48, at(4) is 6 and at(7) is 10; at n =
  // 32 the values are unchanged.
  auto at = [n](int v) { return v * n / 32; };
  {
    // The block ends the DC's life, and with it the bitmap's selection, before the bitmap is
    // handed out.
    wxMemoryDC dc(bmp);
    dc.SetBackground(wxBrush(wxColour(50, 150, 100)));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(255, 255, 100), std::max(2, at(2))));
    dc.SetBrush(wxBrush(wxColour(255, 250, 250)));
    dc.DrawRectangle(at(4), at(7), at(24), at(18));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(80, 120, 200)));
    dc.DrawCircle(at(16), at(16), at(6));
    dc.SetBrush(wxBrush(wxColour(255, 255, 100)));
    dc.DrawRectangle(at(21), at(9), at(4), at(3));
  }
  return bmp;
}

}  // namespace

wxBitmap MakeMessageBitmap(MessageArt kind) {
  constexpr int n = 32;
  wxImage img(n, n);
  // InitAlpha makes the pixels opaque, so the loop that clears them has to come after it. What the
  // shape does not cover then stays see-through.
  img.InitAlpha();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) img.SetAlpha(x, y, 0);
  wxBitmap bmp(img);
  {
    wxMemoryDC dc(bmp);
    const wxColour red(200, 40, 40), blue(40, 90, 190), yellow(240, 190, 30);
    dc.SetPen(*wxTRANSPARENT_PEN);
    if (kind == MessageArt::kWarning) {
      // With n = 32 the corners are (16, 1), (31, 29) and (0, 29).
      const wxPoint tri[3] = {{n / 2, 1}, {n - 1, n - 3}, {0, n - 3}};
      dc.SetBrush(wxBrush(yellow));
      dc.DrawPolygon(3, tri);
    } else {
      dc.SetBrush(wxBrush(kind == MessageArt::kError ? red : blue));
      dc.DrawCircle(n / 2, n / 2, n / 2 - 1);
    }
    if (kind == MessageArt::kError) {
      dc.SetPen(wxPen(*wxWHITE, 4));
      dc.DrawLine(10, 10, 22, 22);
      dc.DrawLine(22, 10, 10, 22);
    } else {
      // The error kind never gets here, so the final "!" stands for the warning.
      const char* pszMark = kind == MessageArt::kQuestion ? "?" : kind == MessageArt::kInformation ? "i" : "!";
      wxFont font(wxFontInfo(wxSize(0, 22)).Bold().Family(wxFONTFAMILY_SWISS));
      dc.SetFont(font);
      dc.SetTextForeground(kind == MessageArt::kWarning ? *wxBLACK : *wxWHITE);
      // The extent depends on the font selected above. A mark 10 wide and 26 high would go to x =
      // 11, y = 3; the warning's is moved 3 pixels down, where the triangle is wider.
      const wxSize szText = dc.GetTextExtent(wxString::FromUTF8(pszMark));
      dc.DrawText(wxString::FromUTF8(pszMark), (n - szText.x) / 2, (n - szText.y) / 2 + (kind == MessageArt::kWarning ? 3 : 0));
    }
  }
  return bmp;
}

wxBitmap MakeAboutBitmap() { return DrawAppPicture(48); }

wxIcon MakeAppIcon() {
  wxBitmap bmp = DrawAppPicture(32);
  wxIcon icon;
  icon.CopyFromBitmap(bmp);
  return icon;
}
