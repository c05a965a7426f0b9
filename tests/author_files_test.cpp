// The authoring tool's level and hint files: the editor's exact form, strict reading, and the
// rules a shipped level must meet, each break named by record and rule.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/kvfile.h"
#include "tools/author/generator.h"
#include "tools/author/levelfile.h"

using namespace author;

namespace {

const RoomRecord& room(const char* name) {
  const RoomRecord* r = find_room(name);
  EXPECT_NE(r, nullptr) << name;
  return *r;
}

// A small placed level: 3 x 2 cells at room cell (4, 8).
Level small_level(const char* a = "S.o", const char* b = "..G") {
  // Each string is one row, the top row first. With the defaults the square (S) is at the top
  // left, a rube (o) at the top right and the goal (G) below it, so the board covers pixels 216 to
  // 378 across and 432 to 540 down.
  Level lv;
  lv.board = board_from_text({a, b});
  lv.c0 = 4;
  lv.r0 = 8;
  return lv;
}

// Runs the two stages a file goes through, text to records and records to level, and returns the
// message of the first that fails. An empty string therefore means that the level was accepted for
// that room.
std::string error_of(const std::string& text, const RoomRecord& r) {
  std::string err;
  auto recs = read_level_text(text, err);
  if (!recs) return err;
  auto lv = level_from_records(*recs, r, err);
  return lv ? std::string() : err;
}

}  // namespace

TEST(AuthorFiles, RecordsCarryTheNineKeysInTheEditorsOrderEachFollowedByABar) {
  Record r;
  r.x = 54;
  r.y = 108;
  r.image_index = kWallUp;
  r.image_xscale = 3;
  r.hor = 2;
  const std::string text = write_level_text({r, r});
  const std::string one =
      "{\"x\":54,\"y\":108,\"image_index\":0,\"image_yscale\":1,\"image_xscale\":3,\"vert\":0,\"hor\":2,"
      "\"port_number\":0,\"timer\":0}|";
  EXPECT_EQ(text, one + one);
  EXPECT_EQ(text.find('\n'), std::string::npos);
  // No records give no text at all, not a lone bar, which the strict reader refuses as a record
  // that is no object.
  EXPECT_EQ(write_level_text({}), "");
}

TEST(AuthorFiles, PlacedLevelRoundTripsThroughItsFile) {
  const Level lv = small_level();
  const auto recs = level_records(lv);
  // The square first (at its cell's centre), then the rubes, then the goal.
  ASSERT_GE(recs.size(), 3u);
  // Other tests here lean on this order: they take the front record as the square, index 1 as the
  // rube and index 2 as the goal.
  EXPECT_EQ(recs[0].image_index, kPlayer);
  EXPECT_EQ(recs[0].x, 54 * 4 + 27);
  EXPECT_EQ(recs[0].y, 54 * 8 + 27);
  EXPECT_EQ(recs[1].image_index, kRube);
  EXPECT_EQ(recs[2].image_index, kGoal);
  std::string err;
  auto back = read_level_text(write_level_text(recs), err);
  ASSERT_TRUE(back) << err;
  EXPECT_EQ(*back, recs);
  // The nine keys hold no origin, so the board's place in the room has to be worked out again from
  // the records' pixel positions.
  auto lv2 = level_from_records(*back, room("room45"), err);
  ASSERT_TRUE(lv2) << err;
  EXPECT_EQ(board_text(lv2->board), board_text(lv.board));
  EXPECT_EQ(lv2->c0, 4);
  EXPECT_EQ(lv2->r0, 8);
}

TEST(AuthorFiles, WallsLineEveryOuterFaceFromTheCellsAround) {
  const auto recs = level_records(small_level());
  int up = 0, down = 0, left = 0, right = 0;
  for (const Record& r : recs) {
    // A wall is named for the way it faces: the one above the board, in row 7 at y = 378, faces
    // down into it. Faces in one line share a record stretched to their length, 3 cells for top
    // and bottom, 2 for the sides.
    if (r.image_index == kWallDown) { ++down; EXPECT_EQ(r.y, 54 * 7); EXPECT_EQ(r.image_xscale, 3); }
    if (r.image_index == kWallUp) { ++up; EXPECT_EQ(r.y, 54 * 10); EXPECT_EQ(r.image_xscale, 3); }
    if (r.image_index == kWallRight) { ++right; EXPECT_EQ(r.x, 54 * 3); EXPECT_EQ(r.image_yscale, 2); }
    if (r.image_index == kWallLeft) { ++left; EXPECT_EQ(r.x, 54 * 7); EXPECT_EQ(r.image_yscale, 2); }
  }
  EXPECT_EQ(up + down + left + right, 4);
}

TEST(AuthorFiles, EveryOuterCornerOfARectangleGetsOneCap) {
  const auto recs = level_records(small_level());
  // In hor, 1 caps the left end and 2 the right; in vert, 1 caps the top and 2 the bottom. Each
  // wall owns just one of its two ends, so the four corners get four caps, none doubled.
  for (const Record& r : recs) {
    if (r.image_index == kWallDown) { EXPECT_EQ(r.hor, 1); }   // top wall, left end
    if (r.image_index == kWallUp) { EXPECT_EQ(r.hor, 2); }     // bottom wall, right end
    if (r.image_index == kWallRight) { EXPECT_EQ(r.vert, 2); } // left wall, bottom end
    if (r.image_index == kWallLeft) { EXPECT_EQ(r.vert, 1); }  // right wall, top end
  }
}

// Grass stands at the foot of the board's first and last columns; where a column further in
// reaches lower, the tuft steps a cell outward, clear of it and its wall. Room24 draws grass as
// objects (two tufts from 27 px left of the record), room17 as tiles (from the record's x).
TEST(AuthorFiles, GrassStandsAtTheFootOfTheBoardsOuterColumns) {
  struct Case {
    const char* what;
    std::vector<std::string> board;
    const char* room;
    int g1_col, g1_row, g2_col, g2_row;  // room cells of the two grass records
  };
  // Boards at room cell (4, 8).
  const Case cases[] = {
      {"a rectangle", {"S.o", "..G"}, "room24", 3, 10, 6, 10},
      {"a rectangle, grass tiles", {"S.o", "..G"}, "room17", 3, 10, 6, 10},
      {"a foot narrower than the board", {"S.o.G", "#...#"}, "room24", 3, 9, 9, 9},
      {"a foot narrower than the board, grass tiles", {"S.o.G", "#...#"}, "room17", 2, 9, 9, 9},
      {"the first column cut short", {"S.o", "#.G"}, "room24", 3, 9, 6, 10},
      {"the first column cut short, grass tiles", {"S.o", "#.G"}, "room17", 2, 9, 6, 10},
  };
  // Where the first column is cut short it ends in row 8, so its grass stands in row 9. The lower
  // neighbour makes the tile room's first record step from column 3 to 2, while the object room's
  // stays at 3. In the five-wide board the last record steps from column 8 to 9.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Level lv;
    lv.board = board_from_text(c.board);
    lv.c0 = 4;
    lv.r0 = 8;
    const auto scenery = frame_scenery(lv, room(c.room), 0);
    ASSERT_EQ(scenery.size(), 3u);
    EXPECT_EQ(scenery[0].image_index, kGrass);
    EXPECT_EQ(scenery[0].x, 54 * c.g1_col);
    EXPECT_EQ(scenery[0].y, 54 * c.g1_row);
    EXPECT_EQ(scenery[1].image_index, kGrass);
    EXPECT_EQ(scenery[1].x, 54 * c.g2_col);
    EXPECT_EQ(scenery[1].y, 54 * c.g2_row);
    // Reading the placed grass back puts it through the level rules as well, so a position that
    // matches the table but lies on the board would still fail.
    lv.scenery = scenery;
    EXPECT_EQ(error_of(write_level_text(level_records(lv)), room(c.room)), "") << "stands off the board";
  }
}

TEST(AuthorFiles, FormatBreaksAreNamedByRecordAndRule) {
  const std::string good = write_level_text(level_records(small_level()));
  // The first two cases spoil the end of a valid text; the others are written by hand. Records
  // count from 1, and even the empty piece before a lone bar counts as one.
  struct Case {
    std::string text;
    std::string want;
  } cases[] = {
      {good.substr(0, good.size() - 1), "no \"|\" after it"},
      {good + "\n", "line break"},
      {"[1,2]|", "record 1: not a JSON object"},
      {"|", "record 1: not a JSON object"},
      {"{\"x\":0,\"y\":0,\"image_index\":4,\"image_yscale\":1,\"image_xscale\":1,\"vert\":0,\"hor\":0,\"port_number\":0}|",
       "record 1: key \"timer\" is missing"},
      {"{\"x\":\"0\",\"y\":0,\"image_index\":4,\"image_yscale\":1,\"image_xscale\":1,\"vert\":0,\"hor\":0,\"port_number\":0,\"timer\":0}|",
       "key \"x\" is not a number"},
      {"{\"x\":0.5,\"y\":0,\"image_index\":4,\"image_yscale\":1,\"image_xscale\":1,\"vert\":0,\"hor\":0,\"port_number\":0,\"timer\":0}|",
       "not a whole number"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(read_level_text(c.text, err)) << c.text;
    EXPECT_NE(err.find(c.want), std::string::npos) << err;
  }
}

TEST(AuthorFiles, RuleBreaksAreNamedByRecordAndRule) {
  // Takes the records by value, so a change made for one case does not reach the shared base or
  // the next case.
  auto with = [](std::vector<Record> recs, auto change) {
    change(recs);
    return write_level_text(recs);
  };
  const auto base = level_records(small_level());
  // Returns a reference so that a case can edit the record in place. It may dangle once push_back
  // makes the vector grow, so the cases that add a record copy the found one first.
  auto find = [&](std::vector<Record>& r, int code) -> Record& {
    for (Record& x : r)
      if (x.image_index == code) return x;
    return r.front();
  };
  // Moving the rube by 27 pixels, half a cell, takes it off the grid, while 540 is ten whole cells
  // and stays on the grid but leaves the floor. The copied wall goes from y = 540 to 486, inside
  // the board, where it has no face to line. The timer rule works both ways: room80 refuses a goal
  // without one, room45 a goal with one.
  struct Case {
    const char* room;
    std::string text;
    std::string want;
  } cases[] = {
      {"room45", with(base, [&](auto& r) { r.erase(r.begin() + (&find(r, kWallUp) - r.data())); }),
       "open"},
      {"room45", with(base, [&](auto& r) { r.push_back(r.front()); }), "exactly one square"},
      {"room45", with(base, [&](auto& r) { r.erase(r.begin() + 2); }), "exactly one goal"},
      {"room45", with(base, [&](auto& r) { Record b = find(r, kRube); b.image_index = kMoveBlock; b.x += 54; r.push_back(b); }),
       "move blocks are not made in room45"},
      {"room80", write_level_text(base), "needs a non-zero \"timer\""},
      {"room45", with(base, [&](auto& r) { find(r, kGoal).timer = 1; }), "not one"},
      {"room45", with(base, [&](auto& r) { Record p = find(r, kRube); p.image_index = kPortal; p.port_number = 6; r.push_back(p); }),
       "makes nothing in room45"},
      {"room45", with(base, [&](auto& r) { Record p = find(r, kRube); p.image_index = kPortal; p.port_number = 1; p.x -= 54; r.push_back(p); }),
       "has 1 portals"},
      {"room45", with(base, [&](auto& r) { find(r, kRube).x += 27; }), "off the 54-pixel grid"},
      {"room45", with(base, [&](auto& r) { find(r, kRube).x += 540; }), "off the floor"},
      {"room45", with(base, [&](auto& r) { Record l = find(r, kRube); l.image_index = kLaser; r.push_back(l); }),
       "lasers are not made in room45"},
      {"room45", with(base, [&](auto& r) { Record x = find(r, kRube); x.image_index = 13; r.push_back(x); }),
       "unknown piece kind 13"},
      {"room45", with(base, [&](auto& r) { Record w = find(r, kWallUp); w.y -= 54; r.push_back(w); }),
       "does not line a face"},
      {"room45", with(base, [&](auto& r) { Record t = find(r, kRube); t.image_index = kTree; r.push_back(t); }),
       "off the board"},
  };
  for (const Case& c : cases) {
    const std::string err = error_of(c.text, room(c.room));
    EXPECT_NE(err.find(c.want), std::string::npos) << "want '" << c.want << "', got '" << err << "'";
  }
  // The control: the unchanged level passes in room45, so each message from that room comes from
  // the case's own change.
  EXPECT_EQ(error_of(write_level_text(base), room("room45")), "");
}

TEST(AuthorFiles, BoardsOutsideTheViewOrUnderTheTopBandAreRefused) {
  Level lv = small_level();
  std::string err;
  EXPECT_TRUE(fits_room(lv, room("room45"), err)) << err;
  lv.r0 = 2;  // under the buttons and the hint band
  EXPECT_FALSE(fits_room(lv, room("room45"), err));
  EXPECT_NE(err.find("top band"), std::string::npos);
  // Row 8 is put back first, so that only the column can be the reason for the next refusal.
  lv.r0 = 8;
  lv.c0 = 9;  // the right wall leaves the 576-pixel view
  EXPECT_FALSE(fits_room(lv, room("room45"), err));
  EXPECT_NE(err.find("not wholly inside the view"), std::string::npos);
  // The same place fits the wider view of level 29 (room15).
  lv.c0 = 8;
  EXPECT_TRUE(fits_room(lv, room("room15"), err)) << err;
}

TEST(AuthorFiles, HintFilesHoldSeventyKeysAndReadBackThroughTheGamesReader) {
  std::string err;
  // Moves start at key 1 and key 0 stays 0: right is stored as 2, up as 1 and left as 4. The keys
  // after the last move hold 0 up to 69, and reading back gives just the three moves.
  const auto text = write_hint_text({right, up, left}, err);
  ASSERT_TRUE(text) << err;
  EXPECT_EQ(text->rfind("[inst]\n0=0\n1=2\n2=1\n3=4\n4=0\n", 0), 0u);
  EXPECT_NE(text->find("\n69=0\n"), std::string::npos);
  EXPECT_EQ(text->find("\n70="), std::string::npos);
  const auto dir = std::filesystem::temp_directory_path() / "author_hint_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "inst_3.ini").string();
  ASSERT_TRUE(write_text_file(path, *text));
  rt::KeyValueFile f = rt::KeyValueFile::open(path);
  EXPECT_EQ(f.read_real("inst", "1", -1), 2);
  EXPECT_EQ(f.read_real("inst", "69", -1), 0);
  auto moves = read_hint_file(path, err);
  ASSERT_TRUE(moves) << err;
  EXPECT_EQ(moves_text(*moves), "RUL");
  // 7 stands for no direction, and the reader has to refuse the whole file rather than return the
  // moves before it.
  ASSERT_TRUE(write_text_file(path, "[inst]\n1=2\n2=7\n"));
  EXPECT_FALSE(read_hint_file(path, err));
  EXPECT_NE(err.find("key \"2\" holds 7"), std::string::npos) << err;
  std::filesystem::remove_all(dir);
  // A solution longer than a hint can hold is refused.
  EXPECT_FALSE(write_hint_text(std::vector<Dir>(70, up), err));
}

TEST(AuthorFiles, AShippedFileThatBreaksARuleIsNamedInTheMessage) {
  const auto dir = std::filesystem::temp_directory_path() / "author_file_test";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "game_world42.ini").string();
  auto recs = level_records(small_level());
  recs[1].image_index = 13;
  ASSERT_TRUE(write_text_file(path, write_level_text(recs)));
  std::string err;
  EXPECT_FALSE(load_level_file(path, room("room45"), err));
  EXPECT_EQ(err, path + ": record 2: unknown piece kind 13");
  EXPECT_FALSE(load_level_file((dir / "missing.ini").string(), room("room45"), err));
  EXPECT_NE(err.find("missing.ini: cannot be read"), std::string::npos);
  std::filesystem::remove_all(dir);
}
