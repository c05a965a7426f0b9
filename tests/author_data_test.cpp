// The shipped levels and hints, checked by the authoring tool: every room meets its rules, the
// solver agrees with each hint, the curve rises, no two boards are alike, and regenerating a
// room gives the shipped bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "tools/author/data.h"

using namespace author;

namespace {

const std::string kData = VUMBLY_SOURCE_DATA_DIR;

// The rows are read on the first call and kept for the rest of the process, so the tests share one
// reading and pointers to the rows stay valid.
const std::vector<TableRow>& table() {
  static const std::vector<TableRow> rows = read_table(kData, 8);
  return rows;
}

}  // namespace

TEST(AuthorData, EveryRoomMeetsItsRulesAndItsHintIsAShortestSolution) {
  ASSERT_EQ(table().size(), 78u);
  int hints = 0;
  for (const TableRow& r : table()) {
    EXPECT_EQ(r.error, "") << r.room->name;
    EXPECT_TRUE(r.solution.solvable) << r.room->name;
    if (r.room->has_hint()) {
      ++hints;
      // Only the lengths are compared, so a hint may take another route than the solver's as long
      // as it needs the same number of moves.
      EXPECT_EQ(r.hint_moves, static_cast<int>(r.solution.moves.size())) << r.room->hint_file;
      EXPECT_LE(r.hint_moves, 69);
    }
  }
  EXPECT_EQ(hints, 68);
}

TEST(AuthorData, TheCurveStartsGentlyAndRises) {
  // Rooms whose level is 0 are left out. Two rooms with the same level would share one entry, so a
  // size of 70 also means that no level number is used twice.
  std::map<int, const TableRow*> by_level;
  for (const TableRow& r : table())
    if (r.room->level) by_level[r.room->level] = &r;
  ASSERT_EQ(by_level.size(), 70u);
  for (int l = 1; l <= 3; ++l) EXPECT_LE(by_level[l]->solution.moves.size(), 4u) << "level " << l;
  // Both ends count, hence the + 1: mean(11, 20) divides by 10.
  auto mean = [&](int a, int b) {
    double s = 0;
    for (int l = a; l <= b; ++l) s += static_cast<double>(by_level[l]->solution.moves.size());
    return s / (b - a + 1);
  };
  EXPECT_LT(mean(1, 10), mean(11, 20));
  EXPECT_LT(mean(11, 20), mean(21, 40));
  EXPECT_LT(mean(21, 40), mean(41, 60));
  // Each mechanic is first met on a board easier than the next levels that use it.
  for (const char* m : {"blocks", "portals", "single"}) {
    // The lengths are gathered in level order, so lens[0] belongs to the first level with the
    // mechanic. It has to be below the mean of the next three, not below each: 5 followed by 6, 4
    // and 8 passes, since the mean is 6.
    std::vector<std::size_t> lens;
    for (int l = 1; l <= 70; ++l)
      if (by_level[l]->mechanics.find(m) != std::string::npos) lens.push_back(by_level[l]->solution.moves.size());
    // Four entries are needed before lens[1] to lens[3] may be read.
    ASSERT_GE(lens.size(), 4u) << m;
    const double next = (lens[1] + lens[2] + lens[3]) / 3.0;
    EXPECT_LT(static_cast<double>(lens[0]), next) << m;
  }
}

TEST(AuthorData, NoTwoBoardsAreAlike) {
  std::set<std::vector<std::string>> seen;
  for (const RoomRecord* listed : rooms()) {
    const RoomRecord& r = *listed;
    std::string err;
    auto lv = load_level_file(kData + "/" + r.level_file, r, err);
    ASSERT_TRUE(lv) << err;
    // insert() reports false when the same board text is already in the set, so a failure names
    // the later room of the pair.
    EXPECT_TRUE(seen.insert(board_text(lv->board)).second) << r.name;
  }
}

// Grass stands at the board's foot: a column under the tuft (108 px across, from 27 px left of
// its record as grass objects, from the record as tiles), or the nearest one, ends just above
// it, and no column under the tuft, or its 22 px wall, reaches lower.
TEST(AuthorData, NoGrassStandsBelowTheBoardInEmptySpace) {
  int tufts = 0;
  for (const RoomRecord* listed : rooms()) {
    const RoomRecord& r = *listed;
    std::string err;
    auto lv = load_level_file(kData + "/" + r.level_file, r, err);
    ASSERT_TRUE(lv) << err;
    const Board& b = lv->board;
    // Gives the row just under the column's lowest cell that is not outside, or 0 for a column
    // with no such cell. Gaps higher up do not matter: cells in rows 0 to 3 and in row 6 give 7.
    auto foot = [&](int c) {
      int f = 0;
      for (int row = 0; row < b.h; ++row)
        if (b.cell(b.at(c, row)) != Cell::outside) f = row + 1;
      return f;
    };
    for (const Record& g : lv->scenery) {
      if (g.image_index != kGrass) continue;
      ++tufts;
      const int x0 = g.x + (options_of(r).grass == grass_style::grass_object ? -27 : 0), x1 = x0 + 108;
      // The row is counted from the board's top, like the result of foot(), so the two are equal
      // when the grass begins right under a column.
      const int row = g.y / author::kCell - lv->r0;
      int gap = 1 << 20;
      bool stands = false, below = false;
      for (int c = 0; c < b.w; ++c) {
        const int left = author::kCell * (lv->c0 + c), right = left + author::kCell;
        // This is the horizontal distance between the column and the tuft, 0 when they overlap or
        // touch. For a tuft from 100 to 208, a column starting at 220 is 12 away and one ending at
        // 90 is 10 away.
        const int d = std::max({0, left - x1, x0 - right});
        // A nearer column discards what a farther one had shown; among equally near columns, one
        // that ends at the right row is enough.
        if (d < gap) gap = d, stands = false;
        if (d == gap && foot(c) == row) stands = true;
        if (x0 < right + 22 && left - 22 < x1 && foot(c) > row) below = true;
      }
      EXPECT_TRUE(stands) << r.name << ": the grass at (" << g.x << ", " << g.y << ") stands off the board's foot";
      EXPECT_FALSE(below) << r.name << ": the grass at (" << g.x << ", " << g.y << ") stands before the board";
    }
  }
  EXPECT_GE(tufts, 140);
}

TEST(AuthorData, RegeneratingARoomGivesTheShippedBytes) {
  const std::vector<const RoomRecord*> some = {find_room("room25"), find_room("room87"), find_room("room47")};
  const auto results = generate_rooms(some, 3);
  for (const RoomResult& r : results) {
    ASSERT_TRUE(r.made) << r.error;
    std::string shipped;
    ASSERT_TRUE(read_text_file(kData + "/" + r.room->level_file, shipped));
    // The whole text is compared, so a change in the order of the records or in how numbers are
    // written fails too, even if the board plays the same.
    EXPECT_EQ(write_level_text(level_records(r.made->level)), shipped) << r.room->name;
    if (r.room->has_hint()) {
      std::string hint, err;
      ASSERT_TRUE(read_text_file(kData + "/" + r.room->hint_file, hint));
      EXPECT_EQ(write_hint_text(r.made->solution.moves, err).value_or(""), hint) << r.room->hint_file;
    }
  }
}

TEST(AuthorData, TestRoomBoardIsInTheLevelFormat) {
  std::string text, err;
  ASSERT_TRUE(read_text_file(kData + "/game_world.ini", text));
  auto recs = read_level_text(text, err);
  ASSERT_TRUE(recs) << err;
  int squares = 0, rubes = 0, base = 0;
  for (const Record& r : *recs) {
    // Each comparison adds 1 when it holds, so these are counts of the records with that
    // image_index.
    squares += r.image_index == 5;
    rubes += r.image_index == 7;
    base += r.image_index == 6;
    EXPECT_LE(r.image_index, 7);
  }
  EXPECT_EQ(squares, 1);
  EXPECT_GE(rubes, 2);
  EXPECT_GT(base, 0);
}

TEST(AuthorData, TutorialRoomsHaveTheirOwnSolutions) {
  for (const TableRow& r : table()) {
    if (r.room->tutorial == TutorialStep::first) {
      EXPECT_EQ(moves_text(r.solution.moves), "R");
      EXPECT_EQ(r.solution.dead_ends, 0u);
    }
    // Just the first two moves are fixed for this step; the rest of the solution is free.
    if (r.room->tutorial == TutorialStep::second) { EXPECT_EQ(moves_text(r.solution.moves).substr(0, 2), "RU"); }
    if (r.room->tutorial == TutorialStep::last) { EXPECT_LE(r.solution.moves.size(), 6u); }
  }
}
