// The authoring tool's model against the game's own square, trail bars, walls, move blocks and
// portals: shipped boards are built piece by piece in a test room, their hint moves are
// played as real swipes, and after every move the square must rest where the model says.
#include <gtest/gtest.h>

#include "play/lasers.h"
#include "play/move_block.h"
#include "play/portals.h"
#include "tools/author/player.h"
#include "play_board.h"
#include "portals_world.h"
#include "tools/author/levelfile.h"
#include "tools/author/model.h"
#include "tests/existing.h"

using namespace author;

namespace {

const std::string kData = VUMBLY_SOURCE_DATA_DIR;

// Lays the board's walls, move blocks and square the way the level loader places them.
void lay(const std::vector<Record>& recs) {
  for (const Record& r : recs) {
    switch (r.image_index) {
      case kWallUp: { auto* w = rt::create<wall_up>(r.x, r.y); w->image_xscale = r.image_xscale; w->image_yscale = r.image_yscale; break; }
      case kWallLeft: { auto* w = rt::create<wall_left>(r.x, r.y); w->image_xscale = r.image_xscale; w->image_yscale = r.image_yscale; break; }
      // Right and bottom walls are created 32 px beyond their record, while left and top walls
      // stand on it: a right wall recorded at x 96 is made at x 128. In all four cases the
      // record's scales are copied onto the wall.
      case kWallRight: { auto* w = rt::create<wall_right>(r.x + 32, r.y); w->image_xscale = r.image_xscale; w->image_yscale = r.image_yscale; break; }
      case kWallDown: { auto* w = rt::create<wall_down>(r.x, r.y + 32); w->image_xscale = r.image_xscale; w->image_yscale = r.image_yscale; break; }
      case kMoveBlock: rt::create<move_block>(r.x + 27, r.y + 27); break;
      case kPlayer: rt::create<vumble>(r.x, r.y); break;
      // port_number picks one of ten beam types, counting from 1; any other number lays nothing.
      // The 27 px added to both coordinates is the offset that move blocks and portals get too,
      // while the square is created at its record's own position.
      case kLaser: {
        const double x = r.x + 27, y = r.y + 27;
        switch (r.port_number) {
          case 1: rt::create<laser>(x, y); break;
          case 2: rt::create<laser2>(x, y); break;
          case 3: rt::create<laser3>(x, y); break;
          case 4: rt::create<laser4>(x, y); break;
          case 5: rt::create<laser5>(x, y); break;
          case 6: rt::create<laser6>(x, y); break;
          case 7: rt::create<laser7>(x, y); break;
          case 8: rt::create<laser8>(x, y); break;
          case 9: rt::create<laser9>(x, y); break;
          case 10: rt::create<laser10>(x, y); break;
          default: break;
        }
        break;
      }
      // Portal records end up here and are passed over; lay_portals() adds them for the boards
      // that have them.
      default: break;
    }
  }
}

}  // namespace

TEST(AuthorAgree, SquareRestsWhereTheModelSaysOnShippedBoards) {
  int boards = 0;
  for (const RoomRecord* listed : rooms()) {
    const RoomRecord& room = *listed;
    if (!room.has_hint()) continue;
    std::string err;
    auto lv = load_level_file(kData + "/" + room.level_file, room, err);
    ASSERT_TRUE(lv) << err;
    // Boards with portals are left to PortalBoardsTeleportWhereTheModelSays: lay() creates no
    // portals, so the game could not follow the model through one.
    if (!lv->board.portals.empty()) continue;
    auto moves = read_hint_file(kData + "/" + room.hint_file, err);
    ASSERT_TRUE(moves) << err;
    const std::vector<Record> recs = level_records(*lv);
    playtest::Board b;
    // The lambda holds a reference to recs, which is declared before the board and so outlives it.
    b.place = [&] { lay(recs); };
    b.start();
    b.h->run(3);
    State s = initial_state(lv->board);
    // Every move but the last, which ends in the goal.
    for (std::size_t k = 0; k + 1 < moves->size(); ++k) {
      const Dir d = (*moves)[k];
      // The model moves first because its result decides how the game is played: crosses_beam
      // tells whether to wait for the beams before swiping. The wait steps one frame at a time,
      // for at most 700 frames, and the swipe follows even if beams_safe() has not agreed by then.
      const MoveResult m = apply_move(lv->board, s, d);
      ASSERT_EQ(m.outcome, Outcome::moved);
      s = m.next;
      if (m.crosses_beam)
        for (int f = 0; f < 700 && !author::beams_safe(b.h->trace({})); ++f) b.h->run(1);
      // y grows downwards, so up is a swipe of (0, -60) and down one of (0, 60).
      const double dx = d == right ? 60 : d == left ? -60 : 0, dy = d == down ? 60 : d == up ? -60 : 0;
      b.swipe(dx, dy);
      b.settle(200);
      b.h->run(4);
      ASSERT_FALSE(author::dying(b.h->trace({"laser_col"}))) << room.name << " move " << k + 1;
      // s.pos numbers the board's cells row by row, and c0 and r0 shift the board to its place in
      // the room. On a board 5 cells wide, pos 13 is column 3 of row 2; with c0 = 4 and r0 = 6
      // that is cell (7, 8) of the room.
      const int c = lv->c0 + s.pos % lv->board.w, r = lv->r0 + s.pos / lv->board.w;
      // The match is exact, with no tolerance, and ends the test on failure: after one mismatch
      // the model and the game would start the next move from different places.
      ASSERT_EQ(b.sq().x, playtest::cx(c)) << room.name << " move " << k + 1 << " of " << moves_text(*moves);
      ASSERT_EQ(b.sq().y, playtest::cy(r)) << room.name << " move " << k + 1 << " of " << moves_text(*moves);
    }
    ++boards;
  }
  // Rooms without a hint and rooms with portals are skipped above, so this keeps the test from
  // passing on too few boards.
  EXPECT_GT(boards, 20);
}

TEST(AuthorAgree, RefusedSwipesLeaveTheSquareWhereItIs) {
  // On a shipped board, try every refused direction after each move of the hint: the game must
  // refuse it too.
  const RoomRecord& room = *find_level(14);
  std::string err;
  auto lv = load_level_file(kData + "/" + room.level_file, room, err);
  ASSERT_TRUE(lv) << err;
  auto moves = read_hint_file(kData + "/" + room.hint_file, err);
  ASSERT_TRUE(moves) << err;
  const std::vector<Record> recs = level_records(*lv);
  playtest::Board b;
  b.place = [&] { lay(recs); };
  b.start();
  b.h->run(3);
  State s = initial_state(lv->board);
  int refusals = 0;
  // Each round probes the refused directions first and then plays the hint's move in both the
  // model and the game, so the starting cell is probed as well.
  for (std::size_t k = 0; k + 1 < moves->size(); ++k) {
    for (Dir d : kDirs) {
      // A direction the model allows is not swiped here: it would carry the square off while the
      // model's state stayed put, and the later rounds would compare different positions.
      if (apply_move(lv->board, s, d).outcome != Outcome::refused) continue;
      const double x = b.sq().x, y = b.sq().y;
      const double dx = d == right ? 60 : d == left ? -60 : 0, dy = d == down ? 60 : d == up ? -60 : 0;
      b.swipe(dx, dy);
      b.h->run(3);
      EXPECT_EQ(b.sq().x, x) << "move " << k + 1 << " dir " << dir_letter(d);
      EXPECT_EQ(b.sq().y, y) << "move " << k + 1 << " dir " << dir_letter(d);
      ++refusals;
    }
    const Dir d = (*moves)[k];
    s = apply_move(lv->board, s, d).next;
    b.swipe(d == right ? 60 : d == left ? -60 : 0, d == down ? 60 : d == up ? -60 : 0);
    b.settle(200);
    b.h->run(4);
  }
  EXPECT_GT(refusals, 5);
}


namespace {

// Portal numbers count from 0, unlike the laser numbers in lay(), so port_number 2 makes a
// portal3.
void lay_portals(const std::vector<Record>& recs) {
  for (const Record& r : recs) {
    if (r.image_index != kPortal) continue;
    const double x = r.x + 27, y = r.y + 27;
    switch (r.port_number) {
      case 0: rt::create<portal>(x, y); break;
      case 1: rt::create<portal2>(x, y); break;
      case 2: rt::create<portal3>(x, y); break;
      case 3: rt::create<portal4>(x, y); break;
      case 4: rt::create<portal5>(x, y); break;
      case 5: rt::create<portal6>(x, y); break;
      case 6: rt::create<portal7>(x, y); break;
      default: break;
    }
  }
}

}  // namespace

TEST(AuthorAgree, PortalBoardsTeleportWhereTheModelSays) {
  int boards = 0, teleports = 0;
  for (const RoomRecord* listed : rooms()) {
    const RoomRecord& room = *listed;
    if (!room.has_hint()) continue;
    std::string err;
    auto lv = load_level_file(kData + "/" + room.level_file, room, err);
    ASSERT_TRUE(lv) << err;
    if (lv->board.portals.empty()) continue;
    auto moves = read_hint_file(kData + "/" + room.hint_file, err);
    ASSERT_TRUE(moves) << err;
    const std::vector<Record> recs = level_records(*lv);
    portals_test::World w([&] {
      lay(recs);
      lay_portals(recs);
    });
    w.enter();
    w.run(3);
    State s = initial_state(lv->board);
    auto resting = [] {
      const vumble& v = existing<vumble>();
      return v.movement == 1 && v.hore == 0 && v.vert == 0;
    };
    for (std::size_t k = 0; k + 1 < moves->size(); ++k) {
      const Dir d = (*moves)[k];
      const MoveResult m = apply_move(lv->board, s, d);
      ASSERT_EQ(m.outcome, Outcome::moved);
      s = m.next;
      teleports += m.teleports;
      if (m.crosses_beam)
        for (int f = 0; f < 700 && !author::beams_safe(w.h->trace({})); ++f) w.run(1);
      w.swipe(d == up ? portals_test::Dir::up : d == down ? portals_test::Dir::down
              : d == left ? portals_test::Dir::left : portals_test::Dir::right);
      // The move counts as over after six resting frames in a row. A frame in motion sets the
      // count back to 0, so a pause of four frames on the way does not end the wait. After 600
      // frames the checks below run regardless.
      int still = 0;
      for (int f = 0; f < 600 && still < 6; ++f) {
        w.run(1);
        still = resting() ? still + 1 : 0;
      }
      const int c = lv->c0 + s.pos % lv->board.w, r = lv->r0 + s.pos / lv->board.w;
      ASSERT_FALSE(author::dying(w.h->trace({"laser_col"}))) << room.name << " move " << k + 1;
      // The pointer is checked before use, so a square that is gone fails the test instead of
      // being read through null.
      const vumble* v = rt::first<vumble>();
      ASSERT_NE(v, nullptr);
      ASSERT_EQ(v->x, playtest::cx(c)) << room.name << " move " << k + 1 << " of " << moves_text(*moves);
      ASSERT_EQ(v->y, playtest::cy(r)) << room.name << " move " << k + 1 << " of " << moves_text(*moves);
    }
    ++boards;
  }
  EXPECT_GT(boards, 10);
  // The teleports are counted from the model's results, which shows that the hints do pass through
  // portals; the position checks above show that the game went along.
  EXPECT_GT(teleports, 10);
}
