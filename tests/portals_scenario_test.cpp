// Portals, the move block and lasers on closed boards, played with real swipes.
#include <gtest/gtest.h>

#include "play/body.h"
#include "play/goal.h"
#include "play/laser_beams.h"
#include "play/lasers.h"
#include "play/move_block.h"
#include "play/portals.h"
#include "play/square.h"
#include "play/trail.h"
#include "state/game_state.h"
#include "tests/existing.h"
#include "tests/portals_world.h"

using namespace portals_test;

namespace {

// The board of every scenario: columns 1 to 8, rows 4 to 13; the goal in the top-right cell,
// out of every path.
std::function<void()> board(int sc, int sr, std::function<void()> pieces) {
  return [=] {
    lay_walls(1, 8, 4, 10);
    rt::create<vumble>(mid(sc), mid(sr));
    rt::create<reach>(mid(8), mid(4));
    if (pieces) pieces();
  };
}

vumble& square() { return existing<vumble>(); }

bool at_cell(int c, int r) { return square().x == mid(c) && square().y == mid(r); }

}  // namespace

TEST(PortalScenario, TeleportArrivesAtRestTwoMovesOlderWithoutTail) {
  World w(board(2, 6, [] {
    rt::create<portal2>(mid(6), mid(6));
    rt::create<portal2>(mid(7), mid(11));
  }));
  w.enter();
  w.swipe(Dir::right);
  ASSERT_EQ(square().move_count, 1);  // the move laid its bar in the release frame
  ASSERT_GT(w.run_until([] { return square().portal == 1; }, 60), 0);
  EXPECT_TRUE(at_cell(7, 11));
  EXPECT_EQ(square().hore, 0);
  EXPECT_EQ(square().vert, 0);
  EXPECT_EQ(square().move_count, 2);  // the move and the teleport
  w.run(1);
  EXPECT_EQ(square().movement, 1);
  EXPECT_FALSE(rt::exists<vumble_back2>());
  // The bar of the move stays behind in row 6, one move older, and stopped growing short of the
  // entry portal's centre.
  ASSERT_EQ(rt::count<vumble_back>(), 1);
  vumble_back* bar = rt::first<vumble_back>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->y, mid(6));
  EXPECT_NEAR(bar->x + bar->scale * 54, mid(6) - 27, 1e-9);
  w.run(30);
  EXPECT_TRUE(at_cell(7, 11));
  EXPECT_EQ(square().move_count, 2);
  // The next swipe is taken as usual; off the portal the tail block comes back.
  w.swipe(Dir::up);
  ASSERT_GT(w.run_until([] { return square().movement == 1 && square().vert == 0; }, 30), 0);
  EXPECT_TRUE(at_cell(7, 4));
  EXPECT_EQ(square().move_count, 3);
  w.run(1);
  EXPECT_TRUE(rt::exists<vumble_back2>());
}

TEST(PortalScenario, SingleUsePairVanishesAndTheTailWaitsForTheNextMove) {
  World w(board(2, 6, [] {
    rt::create<portal>(mid(6), mid(6));
    rt::create<portal>(mid(3), mid(10));
  }));
  w.enter();
  w.swipe(Dir::right);
  w.run(1);
  ASSERT_GT(w.run_until([] { return square().portal == 1; }, 60), 0);
  EXPECT_TRUE(at_cell(3, 10));
  w.run(1);
  EXPECT_EQ(rt::count<portal>(), 0);
  EXPECT_EQ(square().trig_vumble_back, 0);
  w.run(20);
  EXPECT_FALSE(rt::exists<vumble_back2>());  // no trail to keep until a move lays a bar
  w.swipe(Dir::right);
  w.run(1);
  EXPECT_EQ(square().trig_vumble_back, 1);
  EXPECT_TRUE(rt::exists<vumble_back2>());
}

TEST(PortalScenario, StoppingAtAWallOnAPortalTeleportsAgain) {
  World w(board(2, 6, [] {
    rt::create<portal2>(mid(6), mid(6));
    rt::create<portal2>(mid(4), mid(11));
    rt::create<portal3>(mid(4), mid(13));  // against the bottom wall
    rt::create<portal3>(mid(7), mid(8));
  }));
  w.enter();
  w.swipe(Dir::right);
  ASSERT_GT(w.run_until([] { return square().portal == 1; }, 60), 0);
  ASSERT_TRUE(at_cell(4, 11));
  w.run(45);  // the bursts are gone
  // Down from the exit: the square crosses onto the other pair's portal with `portal` still 1,
  // stops there at the wall, and that portal takes it.
  w.swipe(Dir::down);
  ASSERT_GT(w.run_until([] { return square().portal == 0; }, 10), 0);
  EXPECT_TRUE(at_cell(4, 13));
  ASSERT_GT(w.run_until([] { return square().portal == 1; }, 60), 0);
  EXPECT_TRUE(at_cell(7, 8));
  EXPECT_EQ(square().move_count, 4);
}

TEST(PortalScenario, UnpairedPortalLetsTheSquarePlayOn) {
  World w(board(2, 6, [] { rt::create<portal4>(mid(5), mid(6)); }));
  w.enter();
  w.swipe(Dir::right);
  ASSERT_GT(w.run_until([] { return square().hore == 0; }, 10), 0);
  EXPECT_TRUE(at_cell(5, 6));
  w.run(60);
  EXPECT_TRUE(at_cell(5, 6));
  EXPECT_EQ(square().movement, 1);
  EXPECT_EQ(existing<vumble_stuff>().ending, 0);
  w.swipe(Dir::down);
  ASSERT_GT(w.run_until([] { return square().movement == 1 && square().vert == 0; }, 30), 0);
  EXPECT_TRUE(at_cell(5, 13));
}

TEST(MoveBlockScenario, StopsTheSquareFlushAndRefusesSwipesIntoIt) {
  World w(board(2, 6, [] { rt::create<move_block>(mid(6), mid(6)); }));
  w.enter();
  w.swipe(Dir::right);
  ASSERT_GT(w.run_until([] { return square().movement == 1 && square().hore == 0; }, 30), 0);
  EXPECT_TRUE(at_cell(5, 6));
  const int moves = square().move_count;
  w.run(5);
  w.swipe(Dir::right);
  w.run(5);
  EXPECT_TRUE(at_cell(5, 6));
  EXPECT_EQ(square().move_count, moves);
}

TEST(LaserScenario, BeamStopsInsideTheFirstWall) {
  World w(board(5, 6, [] { rt::create<laser3>(mid(1), mid(9)); }));
  w.enter();
  ASSERT_GT(w.run_until([] { return rt::exists<real_laser>(); }, 200), 0);
  w.run(20);
  real_laser* b = rt::first<real_laser>();
  ASSERT_NE(b, nullptr);
  // The right wall lines the board at x = 486; the beam ends 12 px into it.
  EXPECT_NEAR(b->x + b->length(), 486 + 12, 1e-9);
  EXPECT_FALSE(rt::exists<laser_col>());
}

TEST(LaserScenario, BeamOnTheSquareRestartsTheRoomAfterTheVeil) {
  World w(board(5, 6, [] { rt::create<laser>(mid(5), mid(13)); }));
  w.enter();
  game_state.retry = 3;
  game_state.help = true;
  ASSERT_GT(w.run_until([] { return rt::exists<laser_col>(); }, 250), 0);
  EXPECT_EQ(square().hore, 0);
  // A swipe during the veil may move the square out of the beam; the room restarts anyway.
  w.swipe(Dir::left);
  ASSERT_GT(w.run_until([&w] { return w.builds == 2; }, 60), 0);
  EXPECT_FALSE(rt::exists<laser_col>());
  EXPECT_TRUE(at_cell(5, 6));
  EXPECT_EQ(square().move_count, 0);
  // A laser death is no counted restart, and leaves the hint mode as it was.
  EXPECT_EQ(game_state.retry, 3);
  EXPECT_EQ(game_state.help, 1);
  game_state.retry = 0;
  game_state.help = false;
}

TEST(LaserScenario, SquareSlidingIntoALiveBeamStopsWhereThatFrameBroughtIt) {
  World w(board(2, 6, [] { rt::create<laser>(mid(5), mid(13)); }));
  w.enter();
  ASSERT_GT(w.run_until([] { return rt::exists<real_laser>(); }, 200), 0);
  w.run(15);  // the beam has reached the top wall
  w.swipe(Dir::right);
  ASSERT_GT(w.run_until([] { return rt::exists<laser_col>(); }, 10), 0);
  EXPECT_EQ(square().hore, 0);
  // Stopped where its 25-pixel steps from column 2 first meet the beam (12 to 24 px across
  // column 5's centre line): not flush against it.
  double x = square().x;
  EXPECT_TRUE(x == mid(2) + 125 || x == mid(2) + 150) << x;
  w.run(10);
  EXPECT_DOUBLE_EQ(square().x, x);
}
