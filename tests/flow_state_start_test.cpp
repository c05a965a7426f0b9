// Starting the game in any room as if it had been started and had reached that room: the save is
// loaded and the persistent controller made, as the first room does, before the room is built.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "app/setup.h"
#include "flow/active.h"
#include "flow/splash.h"
#include "flow/veil.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/game_state.h"

namespace {

struct Started {
  std::unique_ptr<rt::Harness> h;
  explicit Started(int window_w = 576, int window_h = 1024) {
    rt::debug_log_set_quiet(true);
    game_state = GameState{};
    rt::HarnessOptions o;
    o.window_w = window_w;
    o.window_h = window_h;
    h = std::make_unique<rt::Harness>([](rt::Game& g) { vumbly_setup(g); }, o);
    // Level 5 reached, the tutorial done.
    std::ofstream(h->save_dir() + "/game.ini")
        << "[count]\ncount=5\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n";
  }
  int controllers() const { return static_cast<int>(rt::world().of_kind(active::static_kind_id()).size()); }
};

}  // namespace

TEST(FlowStateStart, ALevelRoomOpensWithTheSavedProgressAndTheController) {
  Started s;
  ASSERT_TRUE(s.h->start("room45", vumbly_start_up));
  EXPECT_EQ(game_state.level_count, 5);
  EXPECT_EQ(game_state.make_count, 5);
  EXPECT_EQ(game_state.main_tut, 4);
  EXPECT_EQ(game_state.tut, 1);
  EXPECT_EQ(s.controllers(), 1);
  // Made before the room's own instances, as the first room made it long before: it steps first.
  EXPECT_EQ(rt::world().instances().front()->kind_name(), std::string("active"));
  // With the tutorial done, the fade-in veil clears and leaves.
  ASSERT_TRUE(rt::exists<start>());
  s.h->run(200);
  EXPECT_FALSE(rt::exists<start>());
  EXPECT_EQ(s.controllers(), 1);
}

TEST(FlowStateStart, RoomsThatMakeTheControllerThemselvesStillHaveOne) {
  {
    Started s;
    ASSERT_TRUE(s.h->start("room13", vumbly_start_up));  // level 11 makes one when none exists
    EXPECT_EQ(s.controllers(), 1);
  }
  // The first room is entered as it is: its notice comes before the controller, as in the game.
  Started s;
  ASSERT_TRUE(s.h->start("room_game_intro", vumbly_start_up));
  EXPECT_EQ(s.controllers(), 1);
  EXPECT_EQ(game_state.level_count, 5);
  const auto all = rt::world().instances();
  auto at = [&](const char* kind) {
    for (std::size_t k = 0; k < all.size(); ++k)
      if (all[k]->kind_name() == std::string(kind)) return static_cast<long>(k);
    return -1L;
  };
  ASSERT_GE(at("headphone"), 0);
  EXPECT_GT(at("active"), at("headphone"));
}

// A level room has the view that choosing its level on the level select gives the window's shape;
// the rooms before the level select keep their own.
TEST(FlowStateStart, ALevelRoomHasTheViewTheLevelSelectWouldHaveSet) {
  struct Case {
    int w, h;
    const char* room;
    double view_w, view_h;
  };
  for (const Case c : {Case{768, 1024, "room45", 768, 1024}, Case{576, 1280, "room45", 576, 1152},
                       Case{576, 1024, "room45", 576, 1024}, Case{768, 1024, "rm_start", 720, 1280}}) {
    Started s(c.w, c.h);
    ASSERT_TRUE(s.h->start(c.room, vumbly_start_up));
    s.h->run(1);
    EXPECT_EQ(rt::view().w, c.view_w) << c.room << " at " << c.w << "x" << c.h;
    EXPECT_EQ(rt::view().h, c.view_h) << c.room << " at " << c.w << "x" << c.h;
  }
}

TEST(FlowStateStart, AnUnknownRoomRunsNothing) {
  Started s;
  game_state.level_count = 9;
  EXPECT_FALSE(s.h->start("no_such_room", vumbly_start_up));
  EXPECT_EQ(game_state.level_count, 9);
  EXPECT_EQ(s.controllers(), 0);
}
