// The gesture recogniser: threshold, diagonal, repeated directions, the time limit,
// the fifth stroke, leaving the list; and the table of sequences.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "mainwnd/gesture.h"

namespace {

using MoveResult = CGestureRecogniser::MoveResult;

// Feeds moves (relative to the start at 500,500, all at time t) and reports the outcome.
struct CDrawn {
  bool bCancelled = false;
  uint32_t dwCode = 0;
  std::string strArrows;
};
CDrawn Draw(const std::vector<CGesturePoint>& moves, uint32_t dwMoveTick = 10) {
  CGestureRecogniser g;
  g.Start({500, 500}, 1000);
  CDrawn out;
  for (CGesturePoint p : moves) {
    bool bStatus;
    if (g.Move({500 + p.x, 500 + p.y}, 1000 + dwMoveTick, true, bStatus) == MoveResult::kCancel) {
      out.bCancelled = true;
      EXPECT_FALSE(g.IsActive());
      return out;
    }
  }
  out.dwCode = g.Code();
  out.strArrows = g.Arrows();
  return out;
}

}  // namespace

TEST(Gesture, StrokesAsDrawn) {
  struct Case {
    const char* pszWhat;
    std::vector<CGesturePoint> moves;
    std::string strArrows;
    const char* pszName;
  };
  const Case cases[] = {
      {"15 pixels record nothing", {{15, 0}}, "", "動作無し"},
      {"16 pixels are a stroke", {{16, 0}}, "右", "右スクロール"},
      {"16 pixels up", {{0, -16}}, "上", "上スクロール"},
      {"a tie between the axes is vertical", {{-20, 20}}, "下", "下スクロール"},
      {"a tie upwards", {{20, -20}}, "上", "上スクロール"},
      // right, a long wiggle still rightwards, then down: 右下
      {"repeated directions add nothing", {{20, 0}, {40, 5}, {60, -5}, {80, 0}, {80, 30}}, "右下", "動作無し"},
      {"down right up", {{0, 30}, {30, 30}, {30, 0}}, "下右上", "バージョン情報"},
      {"four strokes", {{30, 0}, {30, 30}, {0, 30}, {0, 0}}, "右下左上", "画像選択"},
      {"small moves add up from the anchor", {{10, 0}, {12, 0}, {14, 0}}, "", "動作無し"},
  };
  for (const Case& c : cases) {
    CDrawn d = Draw(c.moves);
    EXPECT_FALSE(d.bCancelled) << c.pszWhat;
    EXPECT_EQ(d.strArrows, c.strArrows) << c.pszWhat;
    EXPECT_STREQ(GestureName(d.dwCode), c.pszName) << c.pszWhat;
  }
}

TEST(Gesture, CancelledByAFifthStrokeTheClockOrLeavingTheList) {
  EXPECT_TRUE(Draw({{30, 0}, {30, 30}, {0, 30}, {0, 0}, {30, 0}}).bCancelled);
  // The time limit is checked at a move: 3000 ms still goes on, 3001 cancels.
  EXPECT_FALSE(Draw({{0, 30}}, 3000).bCancelled);
  EXPECT_TRUE(Draw({{0, 30}}, 3001).bCancelled);
  EXPECT_TRUE(Draw({{1, 0}}, 5000).bCancelled);

  CGestureRecogniser g;
  g.Start({0, 0}, 0);
  bool bStatus;
  EXPECT_EQ(g.Move({0, 30}, 5, true, bStatus), MoveResult::kGoOn);
  EXPECT_TRUE(bStatus);
  EXPECT_EQ(g.Move({0, 35}, 6, false, bStatus), MoveResult::kCancel);
  EXPECT_FALSE(g.IsActive());
  EXPECT_EQ(g.StrokeCount(), 0);
  EXPECT_EQ(g.Arrows(), "");
}

TEST(Gesture, TrailStartsWhereTheButtonWentDown) {
  CGestureRecogniser g;
  g.Start({100, 100}, 0);
  bool bStatus;
  g.Move({105, 103}, 1, true, bStatus);
  EXPECT_EQ(g.Current().x, 100);  // no stroke yet: the trail has not started
  g.Move({120, 100}, 2, true, bStatus);
  EXPECT_EQ(g.Current().x, 120);
}

// Every sequence of the table: 33 distinct codes, each reached by drawing it, 21 actions.
TEST(Gesture, TableSequencesDrawnReachTheirRows) {
  std::set<uint32_t> codes;
  std::set<GestureAction> actions;
  for (const CGestureRow& row : kGestureTable) {
    EXPECT_TRUE(codes.insert(row.dwCode).second) << row.pszName;
    actions.insert(row.action);
    std::vector<CGesturePoint> moves;
    CGesturePoint p;
    std::string strArrows;
    for (uint32_t c = row.dwCode; c != 0; c >>= 8) {
      const int dir = static_cast<int>(c & 0xFF);
      p.x += dir == kDirLeft ? -40 : dir == kDirRight ? 40 : 0;
      p.y += dir == kDirUp ? -40 : dir == kDirDown ? 40 : 0;
      moves.push_back(p);
      strArrows += DirectionName(dir);
    }
    CDrawn d = Draw(moves);
    EXPECT_EQ(d.dwCode, row.dwCode) << row.pszName;
    EXPECT_EQ(d.strArrows, strArrows);
    ASSERT_EQ(FindGesture(d.dwCode), &row) << row.pszName;
  }
  EXPECT_EQ(codes.size(), 33u);
  EXPECT_EQ(actions.size(), 21u);
  EXPECT_EQ(FindGesture(4 + 2 * 256 + 3 * 65536 + (1u << 24))->action, GestureAction::kOpen);
  EXPECT_EQ(FindGesture(0), nullptr);
}
