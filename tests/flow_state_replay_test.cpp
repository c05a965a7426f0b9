// A replay run and the progress: the replay lasts while its room is replayed or restarted, and
// leaving the room any other way ends it, so the next level finished counts.
#include <gtest/gtest.h>

#include <fstream>

#include "app/setup.h"
#include "flow/level_complete.h"
#include "flow/level_select.h"
#include "flow/pause.h"
#include "runtime/harness.h"
#include "runtime/input.h"
#include "runtime/kvfile.h"
#include "state/game_state.h"
#include "tests/flow_ingame_world.h"
#include "tools/author/data.h"
#include "tools/author/player.h"

namespace {

const std::string kData = VUMBLY_SOURCE_DATA_DIR;

// The real game with a save that has reached level 11 and finished the tutorial.
struct Game {
  std::unique_ptr<rt::Harness> h;
  Game() {
    rt::debug_log_set_quiet(true);
    game_state = GameState{};
    rt::HarnessOptions o;
    o.data_dir = kData;
    h = std::make_unique<rt::Harness>([](rt::Game& g) { vumbly_setup(g); }, o);
    std::ofstream(h->save_dir() + "/game.ini")
        << "[count]\ncount=11\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n";
  }
  void tap(double x, double y) {
    h->press(x, y);
    h->run();
    h->release(x, y);
    h->run();
  }
  // A tap on an instance placed in the room, through the room's view.
  void tap_in_room(const rt::Instance& i) {
    const rt::View& v = rt::view();
    tap((i.x - v.x) * kScreenWidth / v.w, (i.y - v.y) * kScreenHeight / v.h);
  }
  // Plays the level of the current room by its hint file, up to the level-complete panel.
  void play(int level) {
    const RoomRecord* spec = author::find_room(rt::room_name());
    ASSERT_NE(spec, nullptr);
    ASSERT_EQ(spec->level, level);
    std::string err;
    auto hint = author::read_hint_file(kData + "/" + spec->hint_file, err);
    ASSERT_TRUE(hint) << err;
    author::GamePlayer p(*h);
    auto lv = author::load_level_file(kData + "/" + spec->level_file, *spec, err);
    ASSERT_TRUE(lv) << err;
    ASSERT_EQ(p.play(*hint, author::crossings(lv->board, *hint)), "");
    for (int n = 0; n < 400 && !rt::exists<gui_circle>(); ++n) h->run();
    ASSERT_TRUE(rt::exists<gui_circle>()) << "the panel's buttons";
    h->run(60);
  }
};

// The level-complete panel opened, and a tap on its round button at `x`.
void tap_panel_button(ingame::World& w, double x) {
  rt::create<level_complete>(200, 200);
  w.h->run(140);
  w.tap(x + 5, 600);
}

}  // namespace

TEST(FlowStateReplay, ALevelFinishedAfterAReplayLeftByHomeCounts) {
  Game g;
  ASSERT_TRUE(g.h->start("room13", vumbly_start_up));  // level 11, the frontier (room index 13)
  g.play(11);
  EXPECT_EQ(game_state.level_count, 12);

  g.tap(286 + 5, 600);  // the panel's replay button
  g.h->run(30);
  ASSERT_EQ(rt::room_name(), "room13");
  ASSERT_TRUE(game_state.replay);

  g.h->run(150);
  g.tap(ingame::kPauseX, ingame::kPauseY);
  g.h->run(60);
  const home* to_home = rt::first<home>();
  ASSERT_NE(to_home, nullptr);
  g.tap(to_home->x, to_home->y);
  g.h->run(120);
  ASSERT_EQ(rt::room_name(), "rm_level_select1");
  EXPECT_FALSE(game_state.replay) << "leaving the replay by home ends it";

  const level_selection* twelve = nullptr;
  for (level_selection* b : rt::world().all<level_selection>())
    if (b->level == 12) twelve = b;
  ASSERT_NE(twelve, nullptr);
  g.tap_in_room(*twelve);
  const int room12 = 12 + kLevelRoomOffset;
  for (int n = 0; n < 400 && rt::rooms().index() != room12; ++n) g.h->run();
  ASSERT_EQ(rt::rooms().index(), room12);
  g.play(12);
  EXPECT_EQ(game_state.level_count, 13);
  EXPECT_EQ(rt::KeyValueFile::open(g.h->save_dir() + "/game.ini").read_real("count", "count", -1), 13);
}

// Every way out of a replayed room ends the replay; every restart of it keeps it.
TEST(FlowStateReplay, EveryExitButARestartEndsTheReplay) {
  using namespace ingame;
  struct Case {
    const char* name;
    std::function<void(World&)> act;
    bool replay_after;
  };
  const Case cases[] = {
      {"pause, then home", [](World& w) {
         w.tap(kPauseX, kPauseY);
         w.h->run(60);
         const home* b = rt::first<home>();
         ASSERT_NE(b, nullptr);
         w.tap(b->x, b->y);
       }, false},
      {"the panel's next button", [](World& w) { tap_panel_button(w, 450); }, false},
      {"the panel's level-select button", [](World& w) { tap_panel_button(w, 120); }, false},
      {"developer key: next room", [](World& w) { w.h->key(rt::key::up); }, false},
      {"developer key: previous room", [](World& w) { w.h->key(rt::key::down); }, false},
      {"the controller's Home", [](World& w) { w.h->key(rt::key::home); }, false},
      {"the restart button", [](World& w) { w.tap(kRestartX, kRestartY); }, true},
      {"the panel's replay button", [](World& w) { tap_panel_button(w, 286); }, true},
      {"developer key: restart", [](World& w) { w.h->key(rt::key::enter); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w({RoomPlan("room7"), RoomPlan("room8"), RoomPlan("room9"), RoomPlan("rm_level_select1")});
    w.state = played_state(7);
    w.start("room8");
    w.add_controller();
    w.h->enter("room8");  // the controller has seen the room start, as it has in the game
    w.h->run(150);
    game_state.replay = true;
    c.act(w);
    w.h->run(60);
    EXPECT_EQ(game_state.replay, c.replay_after) << "in " << w.room();
    EXPECT_NE(w.room(), "intro");
  }
}
