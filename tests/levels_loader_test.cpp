// The level loader: pieces by kind code, the room's options, bad records and missing files.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "app/setup.h"
#include "flow/active.h"
#include "flow/tutorial.h"
#include "play/goal.h"
#include "play/move_block.h"
#include "play/portals.h"
#include "play/scenery.h"
#include "play/square.h"
#include "play/walls.h"
#include "runtime/log.h"
#include "tests/existing.h"
#include "tests/levels_test_util.h"

using namespace leveltest;

namespace {
// Closes the last record with a bar too, because the reader drops a record that has none after it.
std::string line(std::initializer_list<std::string> recs) {
  std::string s;
  for (const auto& r : recs) s += r + "|";
  return s;
}
// Compares whole names, so a count of "laser" does not take in a "laser10".
int count_named(const char* name) {
  int n = 0;
  for (rt::Instance* i : rt::world().instances())
    if (std::string(i->kind_name()) == name) ++n;
  return n;
}
// Looks for the part anywhere in a line and stops at the first match, so it tells that a line is
// there, not how often.
bool logged(const std::string& part) {
  for (const auto& l : rt::debug_log_lines())
    if (l.find(part) != std::string::npos) return true;
  return false;
}
}  // namespace

// rec takes x, y, kind, y scale, x scale, vert, hor, port number and timer. Kinds 0 to 3 are the
// up, left, right and down walls. The right wall moves 32 in x (108 to 140) and the down wall 32
// in y (270 to 302). A rube moves 27 both ways (108, 324 to 135, 351) and the goal 27 in x (324 to
// 351), while the square stays at 135, 567.
TEST(LevelsLoader, KindCodesMakeTheirPiecesAtTheirOffsets) {
  LoaderWorld w;
  w.data.write("a.ini", line({rec(108, 270, 0, 1, 3, 0, 2), rec(108, 270, 1, 4, 1, 1), rec(108, 270, 2, 4, 1, 2),
                              rec(108, 270, 3, 1, -2, 0, 1), rec(135, 567, 5), rec(108, 324, 7), rec(324, 540, 8, 1, 1, 0, 0, 0, 2),
                              rec(0, 0, 13), rec(54, 54, 7)}));
  w.start("a.ini", LevelOptions{});
  auto* up = rt::first<wall_up>();
  ASSERT_NE(up, nullptr);
  EXPECT_EQ(up->x, 108);
  EXPECT_EQ(up->image_xscale, 3);
  EXPECT_EQ(up->hor, 2);  // set by the loader over the creation handler's 0
  auto* right = rt::first<wall_right>();
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->x, 140);
  EXPECT_EQ(right->vert, 2);
  EXPECT_EQ(right->image_yscale, 4);
  auto* down = rt::first<wall_down>();
  ASSERT_NE(down, nullptr);
  EXPECT_EQ(down->y, 302);
  EXPECT_EQ(down->image_xscale, -2);  // a flipped wall keeps its negative scale
  EXPECT_EQ(existing<wall_left>().vert, 1);
  EXPECT_EQ(existing<vumble>().x, 135);
  EXPECT_EQ(existing<vumble>().y, 567);
  EXPECT_EQ(existing<rube>(0).x, 135);
  EXPECT_EQ(existing<rube>(0).y, 351);
  EXPECT_EQ(rt::count<rube>(), 2);  // the record after code 13 is still read
  EXPECT_EQ(existing<reach>().x, 351);
  EXPECT_EQ(existing<reach>().timer, 0);  // no goal timer in this room
}

TEST(LevelsLoader, FloorBlockLaysColumnsOfTilesWithRandomLooks) {
  LoaderWorld w;
  // The y scale gives the rows and the x scale the columns: 2 and 3 make six tiles. The other two
  // records have 0 rows and -1 columns and must lay nothing.
  w.data.write("f.ini", line({rec(100, 200, 4, 2, 3), rec(0, 0, 4, 0, 5), rec(0, 0, 4, 3, -1)}));
  w.start("f.ini", LevelOptions{});
  const auto& tiles = rt::tiles();
  ASSERT_EQ(tiles.size(), 6u);
  // Tiles are 54 apart and y runs fastest: both rows of the column at x 100 come before the column
  // at 154.
  const double expect[6][2] = {{100, 200}, {100, 254}, {154, 200}, {154, 254}, {208, 200}, {208, 254}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(tiles[i].x, expect[i][0]);
    EXPECT_EQ(tiles[i].y, expect[i][1]);
    EXPECT_EQ(tiles[i].depth, 100);
    EXPECT_EQ(tiles[i].width, 54);
    // The look is drawn at random, so the test asks for membership: one of two blends and one of
    // three alphas.
    EXPECT_TRUE(tiles[i].blend == rt::rgb(0, 0, 0) || tiles[i].blend == rt::rgb(10, 10, 10));
    EXPECT_TRUE(tiles[i].alpha == 0.4 || tiles[i].alpha == 0.6 || tiles[i].alpha == 0.7);
  }
}

TEST(LevelsLoader, OptionsDecideTimerPortalsLasersBlocksGrassAndTrees) {
  // One file serves all three cases, so a difference in the counts comes from the options alone.
  // Kind 6 is a portal and kind 12 a laser, each picked by its port number; kind 11 is a move
  // block, 9 grass and 10 a tree.
  const std::string file = line({rec(324, 540, 8, 1, 1, 0, 0, 0, 2), rec(0, 0, 6, 1, 1, 0, 0, 6), rec(54, 0, 6, 1, 1, 0, 0, 2),
                                 rec(0, 54, 12, 1, 1, 0, 0, 0), rec(0, 108, 12, 1, 1, 0, 0, 1), rec(0, 162, 12, 1, 1, 0, 0, 2),
                                 rec(0, 216, 12, 1, 1, 0, 0, 10), rec(0, 270, 11), rec(200, 300, 9), rec(300, 400, 10)});
  struct Case {
    const char* name;
    LevelOptions o;
    double timer;
    int portal7, portal3, lasers, laser10, contain, blocks, grass, leaves, tree_controls;
    size_t tiles;
  };
  LevelOptions plain;
  LevelOptions timed = plain;
  timed.has_goal_timer = true;
  timed.has_portal7 = true;
  timed.has_move_blocks = true;
  timed.lasers = laser_style::lasers_set;
  timed.grass = grass_style::grass_tile;
  timed.tree = tree_style::small_tree;
  LevelOptions pair = plain;
  pair.lasers = laser_style::lasers_pair;
  // Port number 2 gives portal3 in each case, but port number 6 gives portal7 only with
  // has_portal7. The four laser records make nothing in the plain room, among others one laser and
  // one laser10 with lasers_set, and two lasers and one contain with lasers_pair. With grass_tile
  // and small_tree, the grass instance and the six leaves give way to a tree_control and a second
  // tile.
  const Case cases[] = {
      {"plain", plain, 0, 0, 1, 0, 0, 0, 0, 1, 6, 0, 1},
      {"timed set", timed, 2, 1, 1, 1, 1, 0, 1, 0, 0, 1, 2},
      {"pair", pair, 0, 0, 1, 2, 0, 1, 0, 1, 6, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoaderWorld w;
    w.data.write("o.ini", file);
    w.start("o.ini", c.o);
    EXPECT_EQ(existing<reach>().timer, c.timer);
    EXPECT_EQ(rt::count<portal7>(), c.portal7);
    EXPECT_EQ(rt::count<portal3>(), c.portal3);
    EXPECT_EQ(count_named("laser"), c.lasers);
    EXPECT_EQ(count_named("laser10"), c.laser10);
    EXPECT_EQ(count_named("contain"), c.contain);
    EXPECT_EQ(rt::count<move_block>(), c.blocks);
    EXPECT_EQ(rt::count<grass>(), c.grass);
    EXPECT_EQ(rt::count<tile_leaf>(), c.leaves);
    EXPECT_EQ(rt::count<tree_control>(), c.tree_controls);
    EXPECT_EQ(rt::tiles().size(), c.tiles);
  }
}

TEST(LevelsLoader, ControllerIsMadeOnceAndPiecesComeInFileOrder) {
  LoaderWorld w;
  // The goal stands before the square here, so the order checked below can come from the file and
  // not from a fixed order of kinds.
  w.data.write("c.ini", line({rec(324, 540, 8), rec(135, 567, 5)}));
  LevelOptions o;
  o.ensure_controller = true;
  w.start("c.ini", o);
  EXPECT_EQ(rt::count<active>(), 1);
  auto all = rt::world().instances();
  // At least three, not exactly: the square brings instances of its own.
  ASSERT_GE(all.size(), 3u);
  EXPECT_STREQ(all[0]->kind_name(), "active");
  EXPECT_STREQ(all[1]->kind_name(), "reach");
  EXPECT_STREQ(all[2]->kind_name(), "vumble");
  // Loading again with ensure_controller must find or replace the controller, not add a second
  // one.
  w.h->game().rooms().restart();
  w.h->run();
  EXPECT_EQ(rt::count<active>(), 1);
}

TEST(LevelsLoader, BrokenRecordsMakeNothingAndTheRestIsBuilt) {
  LoaderWorld w;
  // Piece 1 lacks most fields, and piece 2 has its x as a string, which is not converted. Piece 3
  // lies far off the board, piece 4 asks for 1e6 by 1e6 tiles, and piece 5 has a kind that is not
  // whole. Text that is not JSON follows, then a good square and goal.
  w.data.write("b.ini", std::string("{\"x\":1}|") + "{\"x\":\"54\",\"y\":0,\"image_index\":7,\"image_yscale\":1,\"image_xscale\":1,\"vert\":0,\"hor\":0,\"port_number\":0}|" +
                            rec(1e9, 0, 7) + "|" + rec(0, 0, 4, 1e6, 1e6) + "|" + rec(0, 0, 7.5) + "|not json|" + rec(135, 567, 5) +
                            "|" + rec(324, 540, 8) + "|");
  w.start("b.ini", LevelOptions{});
  // Pieces 2 and 3 are of kind 7, and 7.5 cut to a whole number would be 7 as well, so a rube here
  // means that one of them got through.
  EXPECT_EQ(rt::count<rube>(), 0);
  // The oversized floor is dropped as a whole, not laid up to the tile limit.
  EXPECT_TRUE(rt::tiles().empty());
  EXPECT_EQ(rt::count<vumble>(), 1);
  EXPECT_EQ(rt::count<reach>(), 1);
  EXPECT_TRUE(logged("b.ini: piece 1 left out"));
  EXPECT_TRUE(logged("b.ini: piece 2 left out (no number under \"x\")"));
}

TEST(LevelsLoader, MissingFileOrMissingPiecesLeaveAUsableRoomAndOneLogLine) {
  struct Case {
    const char* file;
    std::string text;
    const char* log;
  };
  const Case cases[] = {
      {"gone.ini", "", "gone.ini: level file missing; the room has no board"},
      {"dir.ini", "", "dir.ini: is a directory, not a level file; the room has no board"},
      {"fifo.ini", "", "fifo.ini: is a FIFO, not a level file; the room has no board"},
      {"nosquare.ini", line({rec(324, 540, 8)}), "nosquare.ini: level has no square"},
      {"nogoal.ini", line({rec(135, 567, 5), rec(108, 324, 7)}), "nogoal.ini: level has no goal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    LoaderWorld w;
    // gone.ini has no text in its row, so no file is written and the name stays absent.
    if (!c.text.empty()) w.data.write(c.file, c.text);
    if (std::string(c.file) == "dir.ini") std::filesystem::create_directory(w.data.path + "/dir.ini");
    if (std::string(c.file) == "fifo.ini") {
      ASSERT_EQ(::mkfifo((w.data.path + "/fifo.ini").c_str(), 0600), 0);
    }
    w.start(c.file, LevelOptions{});
    // Input is sent as well as frames, since whatever answers a swipe or a key has to cope with a
    // room that lacks its square, its goal or both.
    w.h->swipe(300, 800, 360, 800);
    w.h->key(' ');
    w.h->key('R');
    w.h->run(120);
    EXPECT_TRUE(logged(c.log));
  }
}

// A data folder that is missing altogether is said once, at the start, with the path looked in;
// the levels entered after it say nothing more.
TEST(LevelsLoader, AMissingDataFolderIsSaidOnceAtTheStart) {
  rt::debug_log_set_quiet(true);
  rt::debug_log_clear();
  game_state = GameState{};
  TempDir save;
  rt::HarnessOptions o;
  // This folder is not created, while its parent, the save folder, exists.
  o.data_dir = save.path + "/no-data";
  o.save_dir = save.path;
  rt::Harness h([](rt::Game& g) { vumbly_setup(g); }, o);
  // No room has been entered yet, so the line comes from the setup itself.
  ASSERT_EQ(rt::debug_log_lines().size(), 1u);
  EXPECT_EQ(rt::debug_log_lines()[0],
            "the data folder \"" + o.data_dir + "\" is missing: every level opens with an empty board");
  for (const char* room : {"room45", "room22", "room8"}) {
    ASSERT_TRUE(h.enter(room));
    h.run(2);
  }
  // Lines about a level begin with its file name, as in "gone.ini: level file missing", so a
  // search for the common part of the names finds them.
  for (const std::string& l : rt::debug_log_lines())
    EXPECT_EQ(l.find("game_world"), std::string::npos) << "no line for each level: " << l;
}

TEST(LevelsLoader, KindsAreMadeByName) {
  LoaderWorld w;
  // none.ini is not written, so the room starts without pieces and the count of 1 below is the
  // rube made by name.
  w.start("none.ini", LevelOptions{});
  rt::Instance* r = rt::kind_create("rube", 100, 200);
  ASSERT_NE(r, nullptr);
  EXPECT_STREQ(r->kind_name(), "rube");
  // The x is the one passed in: the shift of 27 belongs to the loader, not to the kind.
  EXPECT_EQ(r->x, 100);
  EXPECT_EQ(rt::count<rube>(), 1);
  EXPECT_EQ(rt::kind_create("no_such_kind", 0, 0), nullptr);
  // has_portal7 is off in this room; the option holds back the loader's records, not creation by
  // name.
  EXPECT_NE(rt::kind_create("portal7", 0, 0), nullptr);
}

// A level has one square and one goal: the first of each is made, the rest are left out.
TEST(LevelsLoader, OnlyTheFirstSquareAndTheFirstGoalAreMade) {
  for (player_object player : {player_object::vumble, player_object::vumble_tut}) {
    LoaderWorld w;
    // Two goals and three squares, with a rube among them. The first goal ends at 324 + 27 = 351;
    // the second would have stood at 81.
    w.data.write("two.ini", line({rec(324, 540, 8), rec(135, 567, 5), rec(54, 54, 8), rec(243, 567, 5),
                                  rec(108, 324, 7), rec(351, 567, 5)}));
    LevelOptions o;
    o.player = player;
    w.start("two.ini", o);
    if (player == player_object::vumble) {
      ASSERT_EQ(rt::count<vumble>(), 1);
      EXPECT_EQ(existing<vumble>().x, 135);
    } else {
      ASSERT_EQ(rt::count<vumble_tut>(), 1);
      EXPECT_EQ(existing<vumble_tut>().x, 135);
      // Kind 5 makes the square the room's option names, and that one alone.
      EXPECT_FALSE(rt::exists<vumble>());
    }
    ASSERT_EQ(rt::count<reach>(), 1);
    EXPECT_EQ(existing<reach>().x, 351);
    EXPECT_EQ(rt::count<rube>(), 1) << "the records between them are read";
    EXPECT_TRUE(logged("two.ini: 2 more squares left out"));
    EXPECT_TRUE(logged("two.ini: 1 more goal left out"));
  }
}

// The piece limit is reached exactly: kMaxLevelPieces pieces are all made, the next is left out;
// a large tree (six leaves) is made while its six fit, and a single piece after a tree that did
// not fit may still be.
TEST(LevelsLoader, ThePieceLimitIsReachedExactly) {
  struct Case {
    const char* name;
    int rubes_before;  // rubes, then
    bool tree;         // a large tree, then
    int rubes_after;   // more rubes
    int rubes, leaves, left_out;
  };
  // With N for the limit: N - 6 rubes and six leaves fill it, so the rube after them is left out.
  // After N - 5 rubes the tree lacks one place and is dropped whole, counted as one record and not
  // six; the next rube still fits, which gives N - 4.
  const Case cases[] = {
      {"exactly the limit", kMaxLevelPieces, false, 0, kMaxLevelPieces, 0, 0},
      {"one past it", kMaxLevelPieces + 1, false, 0, kMaxLevelPieces, 0, 1},
      {"a tree that just fits", kMaxLevelPieces - 6, true, 1, kMaxLevelPieces - 6, 6, 1},
      {"a tree one leaf too many", kMaxLevelPieces - 5, true, 1, kMaxLevelPieces - 4, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LoaderWorld w;
    // The square and the goal do not use up the limit: both are made here, and N rubes after them
    // as well.
    std::string text = rec(270, 540, 5) + "|" + rec(324, 540, 8) + "|";
    // Cells are 54 wide, ten across and 18 down, and start over after 180. Coordinates stay within
    // 486 and 918 however high the limit is, so no record is refused for its position.
    for (int i = 0; i < c.rubes_before; ++i) text += rec(54 * (i % 10), 54 * (i / 10 % 18), 7) + "|";
    if (c.tree) text += rec(270, 270, 10) + "|";
    for (int i = 0; i < c.rubes_after; ++i) text += rec(0, 0, 7) + "|";
    w.data.write("limit.ini", text);
    w.start("limit.ini", LevelOptions{});
    EXPECT_EQ(rt::count<vumble>(), 1);
    EXPECT_EQ(rt::count<reach>(), 1);
    EXPECT_EQ(rt::count<rube>(), c.rubes);
    EXPECT_EQ(rt::count<tile_leaf>(), c.leaves);
    EXPECT_EQ(logged("limit.ini: records past the limit of " + std::to_string(kMaxLevelPieces) + " pieces left out (" +
                     std::to_string(c.left_out) + ")"),
              c.left_out > 0);
    // The check above looks for the exact count; this one also rules out such a line with another
    // number when nothing was left out.
    EXPECT_EQ(logged("records past the limit"), c.left_out > 0);
  }
}

// A file far beyond the rules (thousands of records of every kind) makes a bounded board.
TEST(LevelsLoader, AHugeFileMakesABoundedBoard) {
  LoaderWorld w;
  std::string text;
  for (int i = 0; i < 3000; ++i) {
    const double x = 54 * (i % 10), y = 54 * (i / 10 % 18);
    // 3000 rounds of seven kinds make 21000 records. The seven of a round share a cell and a port
    // number, which runs from 0 to 6.
    for (double kind : {0.0, 1.0, 6.0, 7.0, 10.0, 11.0, 12.0}) text += rec(x, y, kind, 1, 1, 0, 0, i % 7) + "|";
  }
  // The square and the goal after them all are still made.
  for (double kind : {5.0, 8.0, 5.0, 8.0}) text += rec(270, 540, kind) + "|";
  w.data.write("huge.ini", text);
  LevelOptions o;
  o.has_move_blocks = true;
  o.has_portal7 = true;
  o.lasers = laser_style::lasers_pair;
  w.start("huge.ini", o);
  EXPECT_EQ(rt::count<vumble>(), 1);
  EXPECT_EQ(rt::count<reach>(), 1);
  // The pieces, and the square's gauge and body.
  EXPECT_LE(static_cast<int>(rt::world().instances().size()), kMaxLevelPieces + 2);
  EXPECT_TRUE(logged("huge.ini: records past the limit of " + std::to_string(kMaxLevelPieces) + " pieces left out"));
  w.h->run(30);  // and it plays
  EXPECT_EQ(rt::count<vumble>(), 1);
}

// Numbers no piece can hold (beyond any whole number type) make nothing, not undefined casts.
TEST(LevelsLoader, NumbersBeyondAnyPieceMakeNothing) {
  LoaderWorld w;
  // 2147483648 is one more than a 32-bit int can hold. An impossible kind or port number drops the
  // record, whereas an impossible hor or vert leaves the wall in place with 0 there.
  w.data.write("big.ini", line({rec(0, 0, 1e300), rec(0, 0, 2147483648.0), rec(0, 0, -1e300), rec(0, 0, 12, 1, 1, 0, 0, 1e300),
                                rec(0, 0, 6, 1, 1, 0, 0, -1e300), rec(108, 270, 0, 1, 1, 0, 1e300),
                                rec(108, 270, 1, 1, 1, -1e300), rec(54, 54, 7)}));
  LevelOptions o;
  // Lasers are switched on so that a count of 0 comes from the port number and not from the
  // option.
  o.lasers = laser_style::lasers_set;
  w.start("big.ini", o);
  // The good rube is last in the file, so it also shows that reading went on past the bad records.
  EXPECT_EQ(rt::count<rube>(), 1);
  EXPECT_EQ(count_named("laser"), 0);
  EXPECT_EQ(count_named("portal"), 0);
  ASSERT_NE(rt::first<wall_up>(), nullptr);
  EXPECT_EQ(existing<wall_up>().hor, 0);
  EXPECT_EQ(existing<wall_left>().vert, 0);
}
