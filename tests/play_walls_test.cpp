// Walls: corner caps by kind and flag, and the common parent query.
#include <gtest/gtest.h>

#include "tests/existing.h"
#include "tests/play_board.h"

using namespace playtest;

// Expected cap positions come from the wall's size, 54 px along per unit of scale and 22 px
// across: an upper wall at x 100 with scale 3 and flag 2 gets its cap at 100 + 3 * 54 = 262.
TEST(PlayWalls, CornerCapsFollowKindFlagAndScale) {
  struct Case {
    WallSide side;
    int flag;
    double xs, ys;
    bool draw;
    double x, y, cap_xs, cap_ys, angle;
  };
  // Walls at (100, 200).
  const Case cases[] = {
      {WallSide::up, 0, 3, 1, false, 0, 0, 1, 1, 0},
      {WallSide::up, 1, 3, 1, true, 100, 222, -1, -1, 0},
      {WallSide::up, 2, 3, 1, true, 262, 222, 1, -1, 0},
      {WallSide::down, 1, 2, 1, true, 100, 200, -1, 1, 0},
      {WallSide::down, 2, 2, 1, true, 208, 200, 1, 1, 0},
      {WallSide::left, 1, 1, 4, true, 100, 178, 1, 1, 0},
      {WallSide::left, 2, 1, 4, true, 122, 416, -1, -1, 90},
      {WallSide::right, 1, 1, 2, true, 122, 178, -1, 1, 0},
      {WallSide::right, 2, 1, 2, true, 100, 308, -1, 1, 90},
      {WallSide::right, 3, 1, 2, false, 0, 0, 1, 1, 0},
  };
  Board b;
  b.start();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.side) << " flag " << c.flag);
    // One wall type serves every row, since the side is passed to wall_cap as an argument.
    auto* w = rt::create<wall_up>(100, 200);
    w->image_xscale = c.xs;
    w->image_yscale = c.ys;
    WallCap cap = wall_cap(*w, c.side, c.flag);
    EXPECT_EQ(cap.draw, c.draw);
    // Without a cap only the draw flag is compared; the other numbers in such a row are filler.
    if (!c.draw) continue;
    EXPECT_EQ(cap.x, c.x);
    EXPECT_EQ(cap.y, c.y);
    EXPECT_EQ(cap.xscale, c.cap_xs);
    EXPECT_EQ(cap.yscale, c.cap_ys);
    EXPECT_EQ(cap.angle, c.angle);
  }
}

TEST(PlayWalls, ParentQueryFindsEveryWallKindAndNothingElse) {
  Board b;
  // The pieces stand 100 px apart, so each point queried below, 10 px inside a piece, can meet
  // only that one. The border is the fifth piece and must stay out of the count of 4.
  b.place = [] {
    rt::create<wall_up>(0, 100);
    rt::create<wall_down>(100, 100);
    rt::create<wall_left>(200, 100);
    rt::create<wall_right>(300, 100);
    rt::create<border>(400, 100);
  };
  b.start();
  EXPECT_EQ(rt::count<wall_collision>(), 4);
  EXPECT_NE(rt::instance_position<wall_collision>(10, 110), nullptr);
  EXPECT_NE(rt::instance_position<wall_collision>(110, 110), nullptr);
  EXPECT_NE(rt::instance_position<wall_collision>(210, 110), nullptr);
  EXPECT_NE(rt::instance_position<wall_collision>(310, 110), nullptr);
  EXPECT_EQ(rt::instance_position<wall_collision>(410, 110), nullptr);
  // The loader's flag overrides the creation handler's 0.
  auto* w = rt::first<wall_up>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->hor, 0);
  // A wall covers 54 px along per unit of scale and 22 across.
  w->image_xscale = 2;
  // No frame runs after the scale change, so the box has to follow the new scale at once: 2 * 54 =
  // 108.
  auto box = w->bbox();
  EXPECT_EQ(box[2] - box[0], 108);
  EXPECT_EQ(box[3] - box[1], 22);
}

TEST(PlayWalls, ProbesFollowTheSquareAndNoteBars) {
  Board b;
  b.place = [] {
    rt::create<vumble>(cx(4), cy(8));
    // The bar is anchored on the cell's bottom edge, 27 px below its centre, and scale 1 covers
    // one cell upwards.
    standing_bar(cx(5), cy(8) + 27, 0, 1);  // the cell right of the square
    rt::create<point_right>(0, 0);
    rt::create<point_up>(0, 0);
  };
  b.start();
  // Created at (0, 0), the probe is already 30 px from the square's centre after the start, 3 px
  // past its edge and so inside the neighbouring cell.
  EXPECT_EQ(existing<point_right>().x, cx(4) + 30);
  b.h->run(2);
  EXPECT_EQ(existing<point_right>().blocked, 1);
  EXPECT_EQ(existing<point_up>().blocked, 0);
  EXPECT_EQ(existing<point_up>().y, cy(8) - 30);
}
