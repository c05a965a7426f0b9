// Fixture levels with portals, a move block and lasers, built by the level loader and played
// with real swipes.
#include <gtest/gtest.h>

#include "play/body.h"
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

vumble& square() { return existing<vumble>(); }

bool resting() {
  const vumble& v = square();
  const vumble_stuff* b = rt::first<vumble_stuff>();
  return v.movement == 1 && v.hore == 0 && v.vert == 0 && b && b->ending == 0;
}

// Runs until the square has rested for three frames in a row (a stop on a portal that then
// takes the square is no rest).
bool settle(World& w) {
  int calm = 0;
  for (int f = 0; f < 300; ++f) {
    w.run(1);
    calm = resting() ? calm + 1 : 0;
    if (calm == 3) return true;
  }
  return false;
}

}  // namespace

// Boards: columns 1 to 8, rows 4 to 13, the goal in the top-right cell. See the fixtures.
TEST(PortalFixture, SwipesEndWhereThePiecesSay) {
  struct Case {
    const char* file;
    std::vector<Dir> swipes;
    int col, row;   // where the square rests at the end
    int move_count; // moves and teleports
    int portals;    // portals left
  };
  const Case cases[] = {
      // into portal2 at (6, 6), out at (4, 11)
      {"teleport.ini", {Dir::right}, 4, 11, 2, 4},
      // then down onto portal3 at (4, 13) against the wall: taken again, out at (7, 8)
      {"teleport.ini", {Dir::right, Dir::down}, 7, 8, 4, 4},
      // the single-use pair: out at (3, 10), both gone
      {"single_use.ini", {Dir::right}, 3, 10, 2, 0},
      // a portal without a partner stops the square at rest and lets it go
      {"unpaired.ini", {Dir::right}, 5, 6, 1, 1},
      {"unpaired.ini", {Dir::right, Dir::down}, 5, 13, 2, 1},
      // the move block stops the square flush and refuses a swipe into it
      {"move_block.ini", {Dir::right}, 5, 6, 1, 0},
      {"move_block.ini", {Dir::right, Dir::right}, 5, 6, 1, 0},
      {"move_block.ini", {Dir::right, Dir::down, Dir::left}, 1, 13, 3, 0},
  };
  for (const Case& c : cases) {
    World w(c.file, all_pieces());
    w.enter();
    ASSERT_TRUE(rt::exists<vumble>()) << c.file;
    std::string what = std::string(c.file) + " after " + std::to_string(c.swipes.size()) + " swipes";
    for (Dir d : c.swipes) {
      w.swipe(d);
      ASSERT_TRUE(settle(w)) << what;
    }
    EXPECT_EQ(square().x, mid(c.col)) << what;
    EXPECT_EQ(square().y, mid(c.row)) << what;
    EXPECT_EQ(square().move_count, c.move_count) << what;
    EXPECT_EQ(rt::count<portal_parent>(), c.portals) << what;
  }
}

TEST(PortalFixture, PiecesNeedTheirRoomOptions) {
  struct Case { const char* file; LevelOptions options; int move_blocks, emitters; };
  LevelOptions none;
  const Case cases[] = {
      {"move_block.ini", all_pieces(), 1, 0},
      {"move_block.ini", none, 0, 0},
      {"laser_wall.ini", all_pieces(), 0, 1},
      {"laser_wall.ini", none, 0, 0},
  };
  for (const Case& c : cases) {
    World w(c.file, c.options);
    w.enter();
    EXPECT_EQ(rt::count<move_block>(), c.move_blocks) << c.file;
    EXPECT_EQ(rt::count<laser3>(), c.emitters) << c.file;
    if (c.emitters) {
      EXPECT_EQ(existing<laser3>().x, mid(1));
      EXPECT_EQ(existing<laser3>().y, mid(9));
    }
  }
}

TEST(LaserFixture, BeamEndsInTheRightWallAndSparesTheSquare) {
  World w("laser_wall.ini", all_pieces());
  w.enter();
  int frames = w.run_until([] { return rt::exists<real_laser>(); }, 200);
  ASSERT_GT(frames, 0);
  w.run(20);
  const real_laser* b = rt::first<real_laser>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->y, mid(9));
  EXPECT_NEAR(b->x + b->length(), 486 + 12, 1e-9);
  w.run(200);
  EXPECT_FALSE(rt::exists<laser_col>());
  EXPECT_EQ(w.builds, 1);
}

TEST(LaserFixture, BeamOnTheSquareRestartsTheLevelFromItsFile) {
  World w("laser_kill.ini", all_pieces());
  w.enter();
  game_state.retry = 0;
  w.swipe(Dir::up);  // a move before the death, still in the beam's column: the restart undoes it
  ASSERT_TRUE(settle(w));
  ASSERT_EQ(square().y, mid(4));
  ASSERT_EQ(square().move_count, 1);
  ASSERT_GT(w.run_until([] { return rt::exists<laser_col>(); }, 300), 0);
  EXPECT_EQ(square().hore, 0);
  ASSERT_GT(w.run_until([&w] { return w.builds == 2; }, 60), 0);
  EXPECT_EQ(square().x, mid(5));
  EXPECT_EQ(square().y, mid(6));
  EXPECT_EQ(square().move_count, 0);
  EXPECT_EQ(rt::count<laser>(), 1);
  EXPECT_EQ(rt::count<vumble_back>(), 0);
  EXPECT_EQ(game_state.retry, 0);
}
