// The square and its gauge, played with real swipes on small hand-made boards.
#include <gtest/gtest.h>

#include <cmath>

#include "flow/hints.h"
#include "flow/level_complete.h"
#include "play/goal.h"
#include "play/move_record.h"
#include "play/stuck.h"
#include "runtime/kvfile.h"
#include "runtime/paths.h"
#include "tests/existing.h"
#include "tests/play_board.h"

using namespace playtest;

namespace {

// An 8 x 10 board (columns 1..8, rows 3..12) with the square in cell (sc, sr).
Board open_board(int sc, int sr, std::function<void()> more = {}) {
  Board b;
  b.place = [=] {
    frame_board(1, 3, 8, 10);
    rt::create<vumble>(cx(sc), cy(sr));
    if (more) more();
  };
  return b;
}

double record_key(const Board& b, int key) {
  auto f = rt::KeyValueFile::open(b.h->save_dir() + "/inst.ini");
  return f.read_real("inst", std::to_string(key), -1);
}

}  // namespace

TEST(PlaySquare, FreshSquareRestsWithItsGaugeAndBody) {
  Board b = open_board(4, 8);
  b.start();
  EXPECT_EQ(rt::count<vumble>(), 1);
  EXPECT_EQ(rt::count<::dirn>(), 1);
  EXPECT_EQ(rt::count<vumble_stuff>(), 1);
  EXPECT_EQ(b.sq().movement, 1);
  EXPECT_EQ(b.sq().direction, 400);
  EXPECT_EQ(b.sq().image_alpha, 0);
  EXPECT_EQ(b.gauge().image_yscale, -1.5);
  EXPECT_EQ(game_state.can_piano, 0);
}

TEST(PlaySquare, TapStartsNoMoveAndCountsAsRight) {
  Board b = open_board(4, 8);
  b.start();
  b.h->press(300, 800);
  b.h->run();
  b.h->release(300, 800);
  b.h->run();
  EXPECT_EQ(b.sq().hore, 0);
  EXPECT_EQ(b.sq().vert, 0);
  EXPECT_EQ(b.sq().direction, 0);
  EXPECT_EQ(b.sq().trail_state, 6);
  EXPECT_EQ(b.sq().save_movement, 0);
  EXPECT_FALSE(rt::exists<vumble_back>());
}

struct DragCase {
  double dx, dy;
  bool moves;
  double hore, vert, direction;
  int code;
};

TEST(PlaySquare, DragLengthAndDirectionDecideTheMove) {
  const DragCase cases[] = {
      {24, 0, false, 0, 0, 0, 0},     {25, 0, true, 25, 0, 0, 2},     {-25, 0, true, -25, 0, 180, 4},
      {0, -25, true, 0, -25, 90, 1},  {0, 25, true, 0, 25, 270, 3},   {0, -24, false, 0, 0, 90, 0},
      {-24, 0, false, 0, 0, 180, 0},  {60, 20, true, 25, 0, 0, 2},    {20, -60, true, 0, -25, 90, 1},
      // Exact diagonals: 45 and 315 count as right, 135 as up, 225 as left.
      {30, -30, true, 25, 0, 0, 2},   {30, 30, true, 25, 0, 0, 2},    {-30, -30, true, 0, -25, 90, 1},
      {-30, 30, true, -25, 0, 180, 4},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "drag " << c.dx << "," << c.dy);
    Board b = open_board(4, 8);
    b.start();
    const double x0 = b.sq().x, y0 = b.sq().y;
    b.swipe(c.dx, c.dy);
    EXPECT_EQ(b.sq().hore, c.hore);
    EXPECT_EQ(b.sq().vert, c.vert);
    EXPECT_EQ(b.sq().direction, c.direction);
    EXPECT_EQ(b.sq().movement, c.moves ? 0 : 1);
    // The first 25 pixels come in the release frame.
    EXPECT_EQ(b.sq().x, x0 + c.hore);
    EXPECT_EQ(b.sq().y, y0 + c.vert);
    EXPECT_EQ(rt::count<vumble_back>(), c.moves ? 1 : 0);
    EXPECT_EQ(b.sq().save_movement, c.moves ? 1 : 0);
    EXPECT_EQ(record_key(b, 1), c.code);
    EXPECT_EQ(b.sq().move_count, c.moves ? 1 : 0);
  }
}

TEST(PlaySquare, GaugeQuantisesClampsAndTurnsRedAtAWall) {
  Board b = open_board(1, 8);  // against the left wall
  b.start();
  b.h->press(300, 800);
  b.h->run();
  b.h->move(200, 800);  // 100 px left
  b.h->run();
  EXPECT_EQ(b.gauge().image_angle, 90);
  EXPECT_EQ(b.gauge().fin_x, 100);
  EXPECT_EQ(b.gauge().image_yscale, 2);
  EXPECT_EQ(b.gauge().image_alpha, 0.5);
  EXPECT_EQ(b.gauge().blocked, 1);
  EXPECT_EQ(b.gauge().image_blend, rt::c_red);
  b.h->move(450, 800);  // 150 px right: clamped at -100
  b.h->run();
  EXPECT_EQ(b.gauge().image_angle, -90);
  EXPECT_EQ(b.gauge().fin_x, -100);
  EXPECT_EQ(b.gauge().blocked, 0);
  EXPECT_EQ(b.gauge().image_blend, rt::c_white);
  b.h->release(450, 800);
  b.h->run();
  EXPECT_EQ(b.gauge().image_yscale, 1);
  EXPECT_EQ(b.gauge().image_alpha, 0);
}

TEST(PlaySquare, SwipeIntoAWallIsRefusedButTakesTheDirection) {
  Board b = open_board(1, 8);
  b.start();
  b.swipe(-40, 0);
  EXPECT_EQ(b.sq().hore, 0);
  EXPECT_EQ(b.sq().x, cx(1));
  EXPECT_EQ(b.sq().direction, 180);
  EXPECT_EQ(b.sq().save_movement, 0);
  EXPECT_EQ(record_key(b, 1), 0);
  EXPECT_FALSE(rt::exists<vumble_back>());
  // The next allowed move takes number 1.
  b.swipe(40, 0);
  b.settle();
  EXPECT_EQ(b.sq().save_movement, 1);
  EXPECT_EQ(record_key(b, 1), move_right);
  EXPECT_EQ(b.sq().x, cx(8));
}

TEST(PlaySquare, SwipeBackTheWayItCameIsRefused) {
  Board b = open_board(4, 8);
  b.start();
  b.swipe(40, 0);
  b.settle();
  EXPECT_EQ(b.sq().x, cx(8));
  ASSERT_TRUE(rt::exists<vumble_back2>());
  b.h->run();  // the tail block takes its place behind the resting square
  EXPECT_EQ(existing<vumble_back2>().x, cx(8) - 57);
  EXPECT_EQ(existing<vumble_back2>().y, cy(8));
  b.swipe(-40, 0);
  EXPECT_EQ(b.sq().hore, 0);
  EXPECT_EQ(b.sq().direction, 180);
  EXPECT_EQ(b.sq().save_movement, 1);
  // A move sideways is still free.
  b.swipe(0, -40);
  EXPECT_EQ(b.sq().vert, -25);
}

TEST(PlaySquare, SlideStopsFlushOnACellCentreWithShakeAndOneKnock) {
  Board b = open_board(4, 8);
  b.start();
  b.swipe(40, 0);
  const int frames = b.settle();
  EXPECT_EQ(frames, 8);  // 216 px: eight frames of 25, then the 16-pixel approach
  EXPECT_EQ(b.sq().x, cx(8));
  EXPECT_EQ(b.sq().y, cy(8));
  EXPECT_EQ(b.sq().movement, 1);
  EXPECT_EQ(b.ctl().shake, 10);
  EXPECT_DOUBLE_EQ(b.body().image_xscale, 0.4);  // the squash it asked for, taken by the body at once
  EXPECT_EQ(b.knocks(), 1);
  EXPECT_EQ(game_state.can_piano, 0);
  b.swipe(0, 40);
  b.settle();
  EXPECT_EQ(b.sq().y, cy(12));
  EXPECT_EQ(b.knocks(), 2);
  EXPECT_DOUBLE_EQ(b.body().image_yscale, 0.4);
}

TEST(PlaySquare, WithSoundOffNoKnockAndTheKnockStaysDue) {
  Board b = open_board(4, 8);
  b.start();
  game_state.sound = false;
  b.swipe(40, 0);
  b.settle();
  EXPECT_EQ(b.knocks(), 0);
  EXPECT_EQ(game_state.can_piano, 1);
  EXPECT_EQ(b.ctl().shake, 10);
}

TEST(PlaySquare, ExactlyFlushLastStepStopsWithoutShakeOrKnock) {
  // A wall 50 px beyond the square's right edge: two full steps, then a stop of no pixels.
  Board b = open_board(4, 8, [] {
    auto* w = rt::create<wall_left>(cx(4) + 27 + 50, kCell * 8);
    w->image_yscale = 1;
  });
  b.start();
  b.swipe(40, 0);
  EXPECT_EQ(b.settle(), 2);
  EXPECT_EQ(b.sq().x, cx(4) + 50);
  EXPECT_EQ(b.ctl().shake, 0);
  EXPECT_EQ(b.knocks(), 0);
  EXPECT_EQ(b.body().can_x, 0);
}

TEST(PlaySquare, StopWithinTheReleaseFrameEndsAtRest) {
  // A wall 20 px ahead: the gauge (13.5 px beyond the edge) does not reach it.
  Board b = open_board(4, 8, [] { rt::create<wall_left>(cx(4) + 27 + 20, kCell * 8); });
  b.start();
  b.swipe(30, 0);
  EXPECT_EQ(b.sq().x, cx(4) + 20);
  EXPECT_EQ(b.sq().hore, 0);
  EXPECT_EQ(b.sq().movement, 1);
  EXPECT_EQ(b.sq().save_movement, 1);
  EXPECT_EQ(rt::count<vumble_back>(), 1);
  EXPECT_EQ(b.knocks(), 1);
}

TEST(PlaySquare, LastFrameAgainstATrailBarCoversUpTo49Pixels) {
  // A bar standing in cell (8, 8), 324 px beyond the square's right edge.
  Board b = open_board(1, 8, [] { standing_bar(kCell * 8 + 27, kCell * 9, 0, 1); });
  b.start();
  b.swipe(40, 0);
  std::vector<double> steps{25};
  double last = b.sq().x;
  while (b.sq().hore != 0) {
    b.h->run();
    steps.push_back(b.sq().x - last);
    last = b.sq().x;
  }
  EXPECT_EQ(b.sq().x, cx(7));
  EXPECT_EQ(steps.back(), 49);
  EXPECT_EQ(steps.size(), 12u);
  EXPECT_EQ(b.ctl().shake, 5);
  EXPECT_EQ(b.knocks(), 1);
}

TEST(PlaySquare, ReleaseInTheStopFrameIsDroppedOneFrameLaterTaken) {
  for (int wait : {5, 6}) {
    SCOPED_TRACE(wait);
    Board b = open_board(4, 8);
    b.start();
    b.swipe(40, 0);  // release frame R; the stop comes in R + 8
    b.h->run(wait);
    b.swipe(0, -40);  // release in R + wait + 3
    b.h->run();
    if (wait == 5) {
      EXPECT_EQ(b.sq().vert, 0);
      EXPECT_EQ(b.sq().save_movement, 1);
      EXPECT_EQ(b.sq().direction, 0);
    } else {
      EXPECT_EQ(b.sq().vert, -25);
      EXPECT_EQ(b.sq().save_movement, 2);
    }
  }
}

TEST(PlaySquare, BoxedInCheckAfterTenStepsAtRestCountingAcrossAMove) {
  Board b = open_board(4, 8);
  b.start();
  b.h->run(9);
  EXPECT_FALSE(rt::exists<check_player_stuck>());
  b.h->run();
  EXPECT_TRUE(rt::exists<check_player_stuck>());
  EXPECT_EQ(b.sq().struck, 0);
  EXPECT_EQ(b.sq().time_trig, 10);

  // Nine steps at rest, a move, and the stop step launch the next check.
  Board c = open_board(4, 8);
  c.start();
  c.h->run(7);
  c.swipe(40, 0);  // two more steps at rest, then the release frame
  EXPECT_EQ(c.sq().time_trig, 1);
  c.h->run(7);
  EXPECT_FALSE(rt::exists<check_player_stuck>());
  c.h->run();  // the stop frame
  EXPECT_EQ(c.sq().hore, 0);
  EXPECT_TRUE(rt::exists<check_player_stuck>());
  // A move destroys the check.
  c.swipe(0, -40);
  EXPECT_FALSE(rt::exists<check_player_stuck>());
}

TEST(PlaySquare, DeveloperSlidesMoveWithoutRecordOrBar) {
  Board b = open_board(4, 8);
  b.start();
  b.h->key(rt::key::right);
  b.h->run();
  EXPECT_EQ(b.sq().hore, 20);
  EXPECT_EQ(b.sq().x, cx(4) + 20);
  EXPECT_EQ(b.sq().movement, 1);
  b.settle();
  EXPECT_EQ(b.sq().x, cx(8));
  EXPECT_EQ(b.sq().save_movement, 0);
  EXPECT_FALSE(rt::exists<vumble_back>());
}

TEST(PlaySquare, LevelEndRunsOnceAtTheTopOfTheView) {
  Board b = open_board(4, 8);
  b.start();
  b.sq().y = -10;
  b.h->run();
  EXPECT_EQ(b.sq().ending, 1);
  EXPECT_EQ(rt::count<reach_active>(), 1);
  b.h->run(3);
  EXPECT_EQ(rt::count<reach_active>(), 1);
}

TEST(PlaySquare, HintDialogFreezesAMoveMidwayAndTheMoveGoesOnAfter) {
  Board b = open_board(4, 8);
  b.start();
  auto* arrow = rt::create<help_arrow>(0, 0);
  arrow->move_examined = 1;
  b.swipe(40, 0);
  // The move start cleared move_examined, so the arrow examined the move (a right swipe).
  EXPECT_EQ(arrow->last_move, 2);
  EXPECT_EQ(arrow->awaiting_match, 1);
  b.h->run(2);
  const double x = b.sq().x;
  auto* dialog = rt::create<help_gui>(0, 0);
  b.h->run(5);
  EXPECT_EQ(b.sq().x, x);
  EXPECT_EQ(b.sq().hore, 25);
  // A swipe during the dialog is not taken.
  b.swipe(0, -40);
  dialog->destroy();
  b.settle();
  EXPECT_EQ(b.sq().x, cx(8));
  EXPECT_EQ(b.sq().y, cy(8));
  EXPECT_EQ(b.sq().save_movement, 1);
}

TEST(PlaySquare, LevelCompletePanelHoldsTheSquareStill) {
  Board b = open_board(4, 8);
  b.start();
  b.swipe(40, 0);
  rt::create<level_complete>(200, 200);
  b.h->run();
  const double x = b.sq().x;
  EXPECT_EQ(b.sq().hore, 0);
  b.h->run(3);
  EXPECT_EQ(b.sq().x, x);
}
