// The shipped laser levels with the game's own kinds: every emitter fires in its first cycle,
// every beam ends at a solid piece, and a square left at its start is never hit.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "levels/option_sets.h"
#include "play/laser_beams.h"
#include "play/lasers.h"
#include "play/walls.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/game_state.h"
#include "state/room_table.h"

namespace {

int emitters() {
  return rt::count<laser>() + rt::count<laser2>() + rt::count<laser3>() + rt::count<laser4>() +
         rt::count<laser5>() + rt::count<laser6>() + rt::count<laser7>() + rt::count<laser8>() +
         rt::count<laser9>() + rt::count<laser10>();
}

}  // namespace

TEST(LaserLevels, EveryBeamEndsAtASolidPieceAndSparesTheSquareAtItsStart) {
  rt::debug_log_set_quiet(true);
  rt::Harness h([](rt::Game& g) { vumbly_setup(g); });
  int rooms = 0;
  for (const RoomRecord& r : level_rooms()) {
    if (level_option_set(r.option_set).lasers == laser_style::lasers_none) continue;
    game_state.tut = game_state.tut_start = true;
    game_state.main_tut = 4;
    ASSERT_TRUE(h.enter(r.name)) << r.name;
    if (emitters() == 0) continue;
    ++rooms;
    int beams_seen = 0, stopped = 0;
    std::vector<int> counted;
    for (int f = 1; f <= 300; ++f) {
      h.run(1);
      ASSERT_FALSE(rt::exists<laser_col>()) << r.name << " frame " << f;
      // A beam's probe stops at a wall within about 35 steps on any board; check each beam
      // once, 40 steps after it was fired.
      rt::each<real_laser>([&](real_laser& b) {
        if (b.time != 160 - 40) return;
        ++beams_seen;
        auto* probe = dynamic_cast<laser_dirn*>(rt::world().find(b.inst_id));
        ASSERT_NE(probe, nullptr) << r.name;
        if (probe->hsp == 0 && probe->vsp == 0) ++stopped;
      });
    }
    EXPECT_GT(beams_seen, 0) << r.name << ": no emitter fired in its first cycle";
    EXPECT_EQ(stopped, beams_seen) << r.name << ": a beam runs off the board";
  }
  EXPECT_GT(rooms, 0);
  game_state = GameState{};
}
