// Trail bars and the tail block: growing, ageing by the move counter, warning and breaking.
#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/assets.h"
#include "tests/existing.h"
#include "tests/play_board.h"

using namespace playtest;

namespace {

Board corner_board() {
  Board b;
  b.place = [] {
    frame_board(1, 3, 8, 10);
    rt::create<vumble>(cx(1), cy(12));  // bottom-left corner
  };
  return b;
}

vumble_back* bar_laid_at(int move) {
  for (vumble_back* v : rt::world().all<vumble_back>())
    if (v->bt == move) return v;
  return nullptr;
}

}  // namespace

TEST(PlayTrail, BarGrowsBehindTheSquareAndSpansTheMove) {
  Board b = corner_board();
  b.start();
  b.swipe(0, -40);  // up the left column
  vumble_back* bar = rt::first<vumble_back>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->move_dir, 0);
  EXPECT_EQ(bar->image_angle, 0);
  EXPECT_EQ(bar->bt, 1);
  EXPECT_EQ(bar->ft, 5);
  EXPECT_EQ(bar->y, cy(12) + 27);
  EXPECT_DOUBLE_EQ(bar->image_yscale, 25.0 / 54.0);
  b.settle();
  b.h->run();
  EXPECT_EQ(b.sq().y, cy(3));
  EXPECT_DOUBLE_EQ(bar->image_yscale, 9);  // nine cells from the start to the trailing edge
  EXPECT_EQ(bar->image_blend, rt::hsv(128, 254, 233));
  EXPECT_EQ(b.sq().image_angle, 0);
  // The tail block sits 57 px below the square.
  ASSERT_TRUE(rt::exists<vumble_back2>());
  EXPECT_EQ(existing<vumble_back2>().y, cy(3) + 57);
  EXPECT_EQ(existing<vumble_back2>().image_blend, rt::c_red);
}

TEST(PlayTrail, BarsAgeByMovesBlockFromTheNextMoveAndBreakFourMovesLater) {
  Board b = corner_board();
  b.start();
  static const int first_look = rt::spr("vumble_back_test"), second_look = rt::spr("vumble_back_test2");
  b.swipe(0, -40);  // move 1: up to (1, 3)
  b.settle();
  vumble_back* bar1 = bar_laid_at(1);
  ASSERT_NE(bar1, nullptr);
  EXPECT_EQ(bar1->sprite_index, first_look);
  b.swipe(40, 0);  // move 2: right to (8, 3)
  b.settle();
  b.h->run();
  EXPECT_EQ(bar1->sprite_index, second_look);
  b.swipe(0, 40);  // move 3: down to (8, 12)
  b.settle();
  b.h->run();
  EXPECT_EQ(b.sq().move_count, 3);
  b.swipe(-40, 0);  // move 4: left along the bottom row, stopped by bar 1 standing in column 1
  EXPECT_EQ(bar1->ft, b.sq().move_count + 1);  // warning
  EXPECT_EQ(rt::colour_red(bar1->image_blend), 255);
  EXPECT_EQ(rt::colour_blue(bar1->image_blend), 0);
  b.settle();
  EXPECT_EQ(b.sq().x, cx(2));
  EXPECT_EQ(b.ctl().shake, 5);
  ASSERT_EQ(bar_laid_at(1), bar1);
  b.swipe(0, -40);  // move 5: bar 1 breaks in the release frame
  EXPECT_EQ(bar_laid_at(1), nullptr);
  ASSERT_TRUE(rt::exists<vumble_back_fake>());
  vumble_back_fake* fx = rt::first<vumble_back_fake>();
  ASSERT_NE(fx, nullptr);
  EXPECT_DOUBLE_EQ(fx->image_yscale, 9);
  EXPECT_EQ(fx->move_dir, 0);
  // Bar 2 along the top row stops the square one row below it.
  b.settle();
  EXPECT_EQ(b.sq().y, cy(4));
  // The break effect fades out in 17 frames.
  int frames = 0;
  while (rt::exists<vumble_back_fake>() && frames < 100) {
    b.h->run();
    ++frames;
  }
  EXPECT_LE(frames, 17);
}

TEST(PlayTrail, WarningPulsePeaksAt250AndRuns101Frames) {
  Board b;
  vumble_back* bar = nullptr;
  b.place = [&] {
    frame_board(1, 3, 8, 10);
    rt::create<vumble>(cx(4), cy(8));
    bar = standing_bar(cx(2), cy(5), 0, 1);
    bar->ft = 1;  // the square's counter is 0: the warning runs
  };
  b.start();
  std::vector<int> g;
  for (int i = 0; i < 203; ++i) {
    b.h->run();
    g.push_back(rt::colour_green(bar->image_blend));
  }
  EXPECT_EQ(g[0], 5);
  EXPECT_EQ(g[49], 250);
  EXPECT_EQ(g[50], 250);
  EXPECT_EQ(g[51], 245);
  EXPECT_EQ(*std::max_element(g.begin(), g.end()), 250);
  EXPECT_EQ(g[100], 0);
  EXPECT_EQ(g[101], 5);
  EXPECT_EQ(g[101 + 49], 250);
}

TEST(PlayTrail, TailBlockWithoutABarRemovesItselfAndComesBack) {
  Board b;
  b.place = [] {
    frame_board(1, 3, 8, 10);
    rt::create<vumble>(cx(4), cy(8));
  };
  b.start();
  b.sq().trig_vumble_back = 1;
  // Made in the square's step, gone in its own first step of the same frame, every frame.
  for (int i = 0; i < 3; ++i) {
    b.h->run();
    EXPECT_FALSE(rt::exists<vumble_back2>());
  }
  // With a bar on the board the block stays.
  standing_bar(cx(2), cy(5), 0, 1);
  b.h->run();
  EXPECT_TRUE(rt::exists<vumble_back2>());
}
