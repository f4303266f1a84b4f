// The maker-note dump without a display: hit testing, the cells painted, the
// selection, every key, scrolling, the caret and dragging.
#include <gtest/gtest.h>

#include <numeric>

#include "makernote/dump_model.h"

namespace {

// n bytes 0, 1, 2, …, shown in a client area of nLines data lines.
CDumpModel Model(int n, int nLines) {
  std::vector<uint8_t> bytes(n);
  std::iota(bytes.begin(), bytes.end(), 0);
  CDumpModel m;
  EXPECT_TRUE(m.SetData(bytes.data(), n));
  m.SetViewHeight((nLines + 1) * 13 + 5, 13);
  EXPECT_EQ(m.m_nLines, nLines);
  return m;
}

std::string Selected(const std::vector<CDumpCell>& cells) {
  std::string s;
  for (const CDumpCell& c : cells)
    if (c.bSelected) s += c.strText;
  return s;
}

}  // namespace

TEST(DumpModel, SetDataAndLines) {
  CDumpModel m;
  const uint8_t b = 1;
  EXPECT_FALSE(m.SetData(&b, 0));
  EXPECT_EQ(m.m_nSize, 0);
  EXPECT_FALSE(m.HitTest(1, 1));
  m.OnKey(DumpKey::kRight, false, false);  // no data: nothing moves
  EXPECT_EQ(m.m_nCaret, 0);
  m.SetViewHeight(12, 13);  // less than the header: no data line
  EXPECT_EQ(m.m_nLines, 0);
  EXPECT_EQ(std::string(kDumpHeader).size(), 67u);
}

// 20 bytes: a full line and four bytes. Columns are cells of the layout.
TEST(DumpModel, HitTest) {
  CDumpModel m = Model(20, 10);
  struct Case {
    int col, row;
    std::optional<CDumpHit> want;
    const char* pszWhat;
  };
  const Case cases[] = {
      {5, 0, std::nullopt, "header"},
      {0, 1, CDumpHit{0, false}, "leading space of the line"},
      {2, 1, CDumpHit{0, false}, "second digit"},
      {3, 1, CDumpHit{1, false}, "space before byte 1"},
      {47, 1, CDumpHit{15, false}, "last hex pair"},
      {48, 1, std::nullopt, "gap"},
      {49, 1, std::nullopt, "gap"},
      {50, 1, CDumpHit{0, true}, "first character"},
      {65, 1, CDumpHit{15, true}, "last character"},
      {66, 1, std::nullopt, "right of the character pane"},
      {11, 2, CDumpHit{19, false}, "fourth pair of the last line"},
      {12, 2, CDumpHit{20, false}, "right after the fourth pair: after the last byte"},
      {13, 2, std::nullopt, "beyond"},
      {54, 2, CDumpHit{20, true}, "after the last character"},
      {55, 2, std::nullopt, "beyond the last character"},
      {1, 3, std::nullopt, "below the last line"},
  };
  for (const Case& t : cases) EXPECT_EQ(m.HitTest(t.col, t.row), t.want) << t.pszWhat;

  // Scrolled down, rows are counted from the top line shown: nothing below the data.
  CDumpModel s = Model(100, 3);
  s.m_nTop = 64;
  EXPECT_EQ(s.HitTest(4, 3), (CDumpHit{97, false}));
  EXPECT_EQ(s.HitTest(12, 3), (CDumpHit{100, false}));
  EXPECT_FALSE(s.HitTest(13, 3));
  EXPECT_FALSE(s.HitTest(1, 4));
  EXPECT_FALSE(s.HitTest(1, 6));
}

TEST(DumpModel, CellsAndSelectionHighlight) {
  const uint8_t bytes[] = {0x41, 0x0A, 0x20, 0x7E, 0x7F, 0xFF};
  CDumpModel c;
  ASSERT_TRUE(c.SetData(bytes, 6));
  std::string chars;
  for (const CDumpCell& cell : c.TextCells(1)) chars += cell.strText;
  EXPECT_EQ(chars, "A. ~..");
  EXPECT_EQ(c.TextCells(1)[5].nColumn, 55);
  EXPECT_EQ(c.HexCells(1)[5].strText, "FF ");
  EXPECT_EQ(c.HexCells(1)[5].nColumn, 16);
  EXPECT_TRUE(c.HexCells(2).empty());

  CDumpModel m = Model(20, 10);
  m.m_nCaret = 3;
  m.ExtendSelection(5);
  EXPECT_EQ(Selected(m.HexCells(1)), "03 04 05");  // spaces between, none after the fifth byte
  EXPECT_EQ(m.HexCells(1)[6].strText, "06 ");
  EXPECT_EQ(m.HexCells(1)[15].strText, "0F");  // column 15 has no space
  EXPECT_EQ(Selected(m.TextCells(1)), "...");
  EXPECT_EQ(Selected(m.HexCells(2)), "");

  // A selection wholly above the shown lines highlights nothing.
  CDumpModel big = Model(100, 3);
  big.m_nCaret = 2;
  big.ExtendSelection(4);
  big.m_nTop = 32;
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(Selected(big.HexCells(row)), "");
}

TEST(DumpModel, ExtendSelectionMovesTheEndNearerTheCaret) {
  CDumpModel m = Model(100, 3);
  m.m_nCaret = 10;
  struct Step {
    int nCaret, a, nStart, nEnd;
  };
  const Step steps[] = {
      {10, 14, 10, 14},  // no selection: the caret is the anchor
      {14, 12, 10, 12},  // the end (at the caret) moves back
      {12, 5, 5, 10},    // past the anchor: the ends swap
      {5, 200, 10, 99},  // clamped to the last byte; the start was nearer the caret
      {99, -3, 0, 10},
  };
  for (const Step& s : steps) {
    m.m_nCaret = s.nCaret;
    m.ExtendSelection(s.a);
    EXPECT_EQ(m.m_nSelStart, s.nStart) << "to " << s.a;
    EXPECT_EQ(m.m_nSelEnd, s.nEnd) << "to " << s.a;
  }
  m.ClearSelection();
  EXPECT_FALSE(m.HasSelection());
  EXPECT_EQ(m.m_nSelEnd, -1);
}

// 100 bytes in three lines (a page of 48 bytes): the furthest top line is 64.
TEST(DumpModel, Keys) {
  struct Case {
    const char* pszWhat;
    DumpKey key;
    bool bShift, bCtrl;
    int nCaret, nTop;                        // before
    int nWantCaret, nWantTop, nStart, nEnd;  // after (-1, -1: no selection)
  };
  using K = DumpKey;
  const Case cases[] = {
      {"right", K::kRight, false, false, 0, 0, 1, 0, -1, -1},
      {"shift right", K::kRight, true, false, 0, 0, 1, 0, 0, 1},
      {"right off the page", K::kRight, false, false, 47, 0, 48, 16, -1, -1},
      {"shift right at the last byte", K::kRight, true, false, 99, 64, 99, 64, 99, 99},
      {"left above the top line", K::kLeft, false, false, 16, 16, 15, 0, -1, -1},
      {"left at 0", K::kLeft, false, false, 0, 0, 0, 0, -1, -1},
      {"shift left", K::kLeft, true, false, 5, 0, 4, 0, 4, 5},
      {"up clamps at 0", K::kUp, false, false, 5, 0, 0, 0, -1, -1},
      {"up above the top line", K::kUp, false, false, 20, 16, 4, 0, -1, -1},
      {"down clamps at the last byte", K::kDown, false, false, 90, 48, 99, 64, -1, -1},
      {"shift down", K::kDown, true, false, 3, 0, 19, 0, 3, 19},
      {"page down", K::kPageDown, false, false, 0, 0, 48, 48, -1, -1},
      {"page down to the line after the limit", K::kPageDown, false, false, 48, 48, 96, 64, -1, -1},
      {"page down at the end", K::kPageDown, false, false, 96, 64, 99, 64, -1, -1},
      {"shift page down", K::kPageDown, true, false, 10, 0, 58, 48, 10, 58},
      {"page up", K::kPageUp, false, false, 99, 64, 51, 16, -1, -1},
      {"page up to the start", K::kPageUp, false, false, 20, 16, 0, 0, -1, -1},
      {"home", K::kHome, false, false, 37, 16, 32, 16, -1, -1},
      {"ctrl home", K::kHome, false, true, 37, 16, 0, 0, -1, -1},
      {"shift ctrl home", K::kHome, true, true, 37, 16, 0, 0, 0, 37},
      {"end", K::kEnd, false, false, 37, 16, 47, 16, -1, -1},
      {"end of the short last line", K::kEnd, false, false, 97, 64, 99, 64, -1, -1},
      {"shift end", K::kEnd, true, false, 37, 16, 47, 16, 37, 47},
      {"ctrl end", K::kEnd, false, true, 5, 0, 99, 64, -1, -1},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.pszWhat);
    CDumpModel m = Model(100, 3);
    m.m_nCaret = t.nCaret;
    m.m_nTop = t.nTop;
    m.OnKey(t.key, t.bShift, t.bCtrl);
    EXPECT_EQ(m.m_nCaret, t.nWantCaret);
    EXPECT_EQ(m.m_nTop, t.nWantTop);
    EXPECT_EQ(m.m_nSelStart, t.nStart);
    EXPECT_EQ(m.m_nSelEnd, t.nEnd);
  }

  // Without Shift a move clears a selection; Tab clears it and switches the pane.
  CDumpModel m = Model(100, 3);
  m.m_nCaret = 10;
  m.ExtendSelection(12);
  m.m_nCaret = 12;
  m.OnKey(DumpKey::kRight, false, false);
  EXPECT_FALSE(m.HasSelection());
  EXPECT_EQ(m.m_nCaret, 13);
  m.ExtendSelection(20);
  m.OnKey(DumpKey::kTab, false, false);
  EXPECT_FALSE(m.HasSelection());
  EXPECT_TRUE(m.m_bTextPane);
  m.OnKey(DumpKey::kTab, true, false);
  EXPECT_FALSE(m.m_bTextPane);
}

TEST(DumpModel, ScrollingLimits) {
  CDumpModel m = Model(100, 3);
  EXPECT_EQ(m.GetScrollMax(), 6);
  for (int i = 0; i < 10; ++i) m.LineDown();
  EXPECT_EQ(m.m_nTop, 64);  // stops once the top passes 100 − 48
  m.LineUp();
  EXPECT_EQ(m.m_nTop, 48);
  EXPECT_EQ(m.GetScrollPos(), 3);
  m.PageUp();
  EXPECT_EQ(m.m_nTop, 0);
  m.PageUp();
  EXPECT_EQ(m.m_nTop, 0);
  m.ThumbTrack(2);
  EXPECT_EQ(m.m_nTop, 32);
  m.Wheel(-120);  // down
  EXPECT_EQ(m.m_nTop, 48);
  m.Wheel(0);  // a zero delta counts as down
  EXPECT_EQ(m.m_nTop, 64);
  m.Wheel(120);
  EXPECT_EQ(m.m_nTop, 48);
  m.m_nTop = 0;
  m.ScrollToEnd();
  EXPECT_EQ(m.m_nTop, 64);

  // Fewer bytes than a page: nothing scrolls, the end is the top.
  CDumpModel s = Model(20, 3);
  s.LineDown();
  s.PageDown();
  s.ScrollToEnd();
  EXPECT_EQ(s.m_nTop, 0);
  EXPECT_EQ(s.GetScrollMax(), 1);
}

TEST(DumpModel, CaretCells) {
  CDumpModel m = Model(100, 3);
  m.m_nCaret = 17;
  std::optional<CDumpCaret> c = m.GetCaret();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->nRow, 2);
  EXPECT_EQ(c->nColumn, 4);
  EXPECT_EQ(c->nWidth, 2);
  EXPECT_EQ(c->nMarkColumn, 51);
  EXPECT_EQ(c->nMarkWidth, 1);
  m.m_bTextPane = true;
  c = m.GetCaret();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->nColumn, 51);
  EXPECT_EQ(c->nWidth, 1);
  EXPECT_EQ(c->nMarkColumn, 4);
  EXPECT_EQ(c->nMarkWidth, 2);
  m.m_nCaret = 48;  // below the shown lines
  EXPECT_FALSE(m.GetCaret());
  m.m_nTop = 16;
  EXPECT_TRUE(m.GetCaret());
  m.ExtendSelection(50);  // while a selection is active: hidden
  EXPECT_FALSE(m.GetCaret());

  // The position after the last byte holds the caret.
  CDumpModel e = Model(20, 10);
  e.Click(*e.HitTest(12, 2), false);
  EXPECT_EQ(e.m_nCaret, 20);
  c = e.GetCaret();
  ASSERT_TRUE(c);
  EXPECT_EQ(c->nRow, 2);
  EXPECT_EQ(c->nColumn, 13);
}

TEST(DumpModel, ClicksAndDragSelection) {
  CDumpModel m = Model(100, 3);
  m.m_nTop = 16;
  CDumpHit hit = *m.HitTest(7, 1);  // byte 18
  m.Click(hit, false);
  EXPECT_EQ(m.m_nCaret, 18);
  EXPECT_FALSE(m.HasSelection());
  m.Click(*m.HitTest(56, 2), true);  // shift click in the character pane: byte 38
  EXPECT_EQ(m.m_nSelStart, 18);
  EXPECT_EQ(m.m_nSelEnd, 38);
  EXPECT_EQ(m.m_nCaret, 38);
  EXPECT_TRUE(m.m_bTextPane);

  m.Click(hit, false);
  EXPECT_FALSE(m.HasSelection());
  EXPECT_FALSE(m.m_bTextPane);
  m.DragTo(7, 2, false);  // no drag started: nothing
  EXPECT_FALSE(m.HasSelection());
  m.BeginDrag(hit);
  struct Step {
    int col, row;
    bool bBelow;
    int nWantTop, nStart, nEnd, nCaret;
  };
  const Step steps[] = {
      {7, 3, false, 16, 18, 50, 50},   // on a data line
      {7, 9, true, 32, 18, 66, 66},    // below the client area: one line down, as on the last line
      {7, 0, false, 16, 18, 18, 18},   // above the data lines: one line up, as on the first line
      {1, 1, false, 16, 16, 18, 16},
      {48, 2, false, 16, 16, 18, 16},  // the gap: no hit, nothing changes
  };
  for (const Step& s : steps) {
    m.DragTo(s.col, s.row, s.bBelow);
    EXPECT_EQ(m.m_nTop, s.nWantTop) << s.col << "," << s.row;
    EXPECT_EQ(m.m_nSelStart, s.nStart) << s.col << "," << s.row;
    EXPECT_EQ(m.m_nSelEnd, s.nEnd) << s.col << "," << s.row;
    EXPECT_EQ(m.m_nCaret, s.nCaret) << s.col << "," << s.row;
  }
}
