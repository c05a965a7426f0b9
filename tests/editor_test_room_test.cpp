// The developer test room: the board of "game_world.ini" in the older palette.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor_world.h"
#include "levels/limits.h"
#include "play/goal.h"
#include "play/square.h"
#include "play/walls.h"
#include "tests/existing.h"

using edtest::World;

namespace {

const rt::Tile* tile_at(double x, double y) {
  for (const rt::Tile& t : rt::tiles())
    if (t.x == x && t.y == y) return &t;
  return nullptr;
}

}  // namespace

TEST(TestRoom, BuildsTheOlderPaletteAtTheRecordsOwnPositions) {
  World w;
  edtest::write_text(w.data_dir + "/game_world.ini",
                     "{\"x\":114,\"y\":228,\"image_index\":2,\"image_xscale\":1,\"image_yscale\":3,\"vert\":2}|"
                     "{\"x\":57,\"y\":114,\"image_index\":3,\"image_xscale\":4,\"image_yscale\":1,\"hor\":1}|"
                     "{\"x\":0,\"y\":0,\"image_index\":0,\"image_xscale\":-2,\"image_yscale\":1}|"
                     "{\"x\":171,\"y\":171,\"image_index\":4,\"image_xscale\":3,\"image_yscale\":2}|"
                     "{\"x\":228,\"y\":171,\"image_index\":6,\"image_xscale\":1,\"image_yscale\":1}|"
                     "{\"x\":8,\"y\":8,\"image_index\":8,\"image_xscale\":1,\"image_yscale\":1}|"
                     "{\"x\":9,\"y\":9,\"image_index\":13,\"image_xscale\":1,\"image_yscale\":1}|"
                     "{\"x\":200,\"y\":300,\"image_index\":5,\"image_xscale\":1,\"image_yscale\":1}|");
  ASSERT_TRUE(w.h->enter(kTestRoomName));

  ASSERT_EQ(rt::count<wall_right>(), 1);
  const wall_right* right = rt::first<wall_right>();
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->x, 114);  // the current palette would put it at 146
  EXPECT_EQ(right->y, 228);
  EXPECT_EQ(right->image_yscale, 3);
  EXPECT_EQ(right->vert, 0);  // no corner flags in the older palette
  ASSERT_EQ(rt::count<wall_down>(), 1);
  EXPECT_EQ(existing<wall_down>().y, 114);  // no +32
  EXPECT_EQ(existing<wall_down>().image_xscale, 4);
  EXPECT_EQ(existing<wall_down>().hor, 0);
  EXPECT_EQ(existing<wall_up>().image_xscale, -2);

  ASSERT_EQ(rt::tiles().size(), 2u);  // one tile per floor or base record, whatever its scales
  const rt::Tile* floor = tile_at(171, 171);
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(floor->width, 57);
  EXPECT_EQ(floor->height, 57);
  EXPECT_EQ(floor->left, 0);
  EXPECT_EQ(floor->top, 0);
  EXPECT_EQ(floor->depth, 100);
  EXPECT_EQ(floor->blend, rt::rgb(50, 50, 50));
  EXPECT_EQ(floor->alpha, 1);
  const rt::Tile* base = tile_at(228, 171);
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->depth, 150);
  EXPECT_EQ(base->blend, rt::c_black);

  ASSERT_EQ(rt::count<vumble>(), 1);
  EXPECT_EQ(existing<vumble>().x, 200);
  EXPECT_EQ(existing<vumble>().y, 300);
  // Codes 8 and above make nothing: only the square and its own gauge and body were added.
  EXPECT_EQ(rt::world().instances().size(), 3u + 3u);
}

TEST(TestRoom, PlacesARubeAtItsRecordsPosition) {
  World w;
  edtest::write_text(w.data_dir + "/game_world.ini", "{\"x\":57,\"y\":171,\"image_index\":7}|");
  ASSERT_TRUE(w.h->enter(kTestRoomName));
  ASSERT_EQ(rt::count<rube>(), 1);
  EXPECT_EQ(existing<rube>().x, 57);  // no +27
  EXPECT_EQ(existing<rube>().y, 171);
}

TEST(TestRoom, AMissingOrEmptyBoardFileLeavesTheRoomEmpty) {
  for (const char* content : {static_cast<const char*>(nullptr), "", "\n{\"x\":0,\"y\":0,\"image_index\":5}|"}) {
    World w;
    if (content) edtest::write_text(w.data_dir + "/game_world.ini", content);
    ASSERT_TRUE(w.h->enter(kTestRoomName));
    w.run(5);
    EXPECT_TRUE(rt::world().instances().empty());
    EXPECT_TRUE(rt::tiles().empty());
  }
}

TEST(TestRoom, TheSquarePlaysOnTheBoard) {
  World w;
  // A corridor of three 57-pixel cells closed by walls on the older grid.
  edtest::write_text(w.data_dir + "/game_world.ini",
                     "{\"x\":57,\"y\":57,\"image_index\":0,\"image_xscale\":4,\"image_yscale\":1}|"
                     "{\"x\":57,\"y\":171,\"image_index\":0,\"image_xscale\":4,\"image_yscale\":1}|"
                     "{\"x\":320,\"y\":57,\"image_index\":1,\"image_xscale\":1,\"image_yscale\":3}|"
                     "{\"x\":110,\"y\":130,\"image_index\":5}|"
                     "{\"x\":220,\"y\":130,\"image_index\":7}|");
  ASSERT_TRUE(w.h->enter(kTestRoomName));
  w.run(2);
  ASSERT_EQ(rt::count<rube>(), 1);
  w.h->swipe(100, 500, 200, 500);
  w.run(30);
  const vumble* v = rt::first<vumble>();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->x, 320 - 27);  // slid right and stopped flush against the right wall
  EXPECT_EQ(v->y, 130);
  EXPECT_EQ(v->hore, 0);
  EXPECT_EQ(rt::count<rube>(), 0);  // taken on the way, with no goal to open
  w.run(60);
  EXPECT_EQ(rt::count<vumble>(), 1);
}

// A board file far beyond any board builds within the level loader's limits: the first square
// only, at most kMaxLevelPieces walls and rubes and kMaxFloorTiles tiles, and nothing of a record
// whose position or scales lie out of range.
TEST(TestRoom, AHugeBoardFileBuildsWithinTheLoadersLimits) {
  World w;
  std::string text;
  auto add = [&](double x, double y, int code, double xs = 1, double ys = 1) {
    text += "{\"x\":" + rt::json(x).dump() + ",\"y\":" + rt::json(y).dump() + ",\"image_index\":" + std::to_string(code) +
            ",\"image_xscale\":" + rt::json(xs).dump() + ",\"image_yscale\":" + rt::json(ys).dump() + "}|";
  };
  add(1e6, 0, 5);       // out of range: not the first square
  add(0, 0, 1, 1, 1e6);  // nor a wall
  add(114, 228, 5);
  for (int i = 0; i < 1500; ++i) {
    add(57 * (i % 10), 57 * (i / 10 % 18), i % 2 ? 7 : 0);
    add(57 * (i % 10), 57 * (i / 10 % 18), 5);
  }
  for (int i = 0; i < kMaxFloorTiles + 500; ++i) add(57 * (i % 10), 57 * (i / 10 % 18), i % 2 ? 4 : 6);
  edtest::write_text(w.data_dir + "/game_world.ini", text);
  rt::debug_log_clear();
  ASSERT_TRUE(w.h->enter(kTestRoomName));
  ASSERT_EQ(rt::count<vumble>(), 1);
  EXPECT_EQ(existing<vumble>().x, 114);
  EXPECT_EQ(rt::count<rube>() + rt::count<wall_up>(), kMaxLevelPieces);
  EXPECT_EQ(rt::count<wall_left>(), 0);
  EXPECT_EQ(rt::tiles().size(), static_cast<size_t>(kMaxFloorTiles));
  auto said = [](const std::string& line) {
    const auto& l = rt::debug_log_lines();
    return std::find(l.begin(), l.end(), line) != l.end();
  };
  EXPECT_TRUE(said("game_world.ini: 1500 more squares left out"));
  EXPECT_TRUE(said("game_world.ini: records past the limit of 1000 pieces left out (500)"));
  EXPECT_TRUE(said("game_world.ini: 2 records far outside the board left out"));
  w.run(3);  // and it plays
  EXPECT_EQ(rt::count<vumble>(), 1);
}
