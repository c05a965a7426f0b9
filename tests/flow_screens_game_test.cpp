// The screens in the game's own room list: from the splash through the title to the level
// select and into a level, the ending and the credits.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "flow/active.h"
#include "flow/credits.h"
#include "flow/ending.h"
#include "flow/level_select.h"
#include "flow/splash.h"
#include "flow/title.h"
#include "play/camera.h"
#include "runtime/harness.h"
#include "runtime/kvfile.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "state/game_state.h"
#include "tests/existing.h"

namespace {

// Plays the real room list end to end: a harness set up by vumbly_setup is entered at room 0, then
// driven by taps and frame steps until the room changes. Progress has to be saved before entering,
// as the tests do. Waiting for a room is bounded by a frame limit, so a screen that never leaves
// fails a check instead of hanging.
struct Game {
  rt::Harness h{[](rt::Game& g) { vumbly_setup(g); }};
  Game() { rt::debug_log_set_quiet(true); }
  const std::string& room() { return h.game().rooms().name(); }
  void save(std::initializer_list<std::pair<const char*, double>> values) {
    auto f = rt::KeyValueFile::open(*rt::save_path("game.ini"));
    for (auto& [k, v] : values) f.write_real(k, k, v);
    f.close();
  }
  void tap(double x, double y) {
    h.press(x, y);
    h.run();
    h.release(x, y);
    h.run();
  }
  int run_until_room_change(int limit) {
    // A copy, since room() returns a reference into the room list and the comparison needs the old
    // name.
    const std::string start = room();
    for (int f = 1; f <= limit; ++f) {
      h.run();
      if (room() != start) return f;
    }
    return -1;
  }
};

TEST(FlowScreensGame, FirstRunGoesFromTheSplashThroughTheTitleIntoTheTutorial) {
  Game g;
  ASSERT_TRUE(g.h.enter(0));
  EXPECT_EQ(g.room(), "room_game_intro");
  EXPECT_EQ(rt::count<active>(), 1);
  EXPECT_EQ(rt::count<control>(), 1);
  // The count starts at 1 for the first frame run, and -1 for no change would fail here too.
  EXPECT_EQ(g.run_until_room_change(700), 606);
  EXPECT_EQ(g.room(), "rm_start");
  EXPECT_EQ(rt::count<control>(), 1);
  EXPECT_EQ(rt::count<bg_rotator>(), 1);
  g.h.run(30);
  g.tap(288, 700);
  g.run_until_room_change(60);
  EXPECT_EQ(g.room(), "room46");
  EXPECT_EQ(rt::count<active>(), 1);
}

TEST(FlowScreensGame, TitleLeadsToTheSelectRoomAndALevelOpensByItsIndex) {
  Game g;
  g.save({{"count", 33}, {"tut", 1}, {"tut_start", 1}, {"main_tut", 4}});
  ASSERT_TRUE(g.h.enter(0));
  g.run_until_room_change(700);
  g.h.run(30);
  g.tap(288, 700);
  g.run_until_room_change(60);
  ASSERT_EQ(g.room(), "rm_level_select2");
  // The buttons need this time to rise into place; a tap counts only when released exactly at its
  // press point.
  g.h.run(60);
  const level_selection* b = nullptr;
  for (level_selection* s : rt::world().all<level_selection>())
    if (s->level == 33) b = s;
  ASSERT_TRUE(b);
  ASSERT_EQ(b->enable, 1);
  g.tap(b->x, b->y);
  g.run_until_room_change(60);
  EXPECT_EQ(g.room(), "room77");  // level 33
  // Levels sit two places above their number in the room list: 33 + 2 = 35.
  EXPECT_EQ(rt::rooms().index(), 35);
  EXPECT_EQ(game_state.make_count, 33);
}

TEST(FlowScreensGame, EndButtonOpensTheEnding) {
  Game g;
  g.save({{"count", 71}, {"tut", 1}, {"tut_start", 1}, {"main_tut", 4}});
  ASSERT_TRUE(g.h.enter(0));
  rt::room_goto("rm_level_select3");
  // With progress 71 the third select room opens on its second page, where button 71 stands.
  g.h.run(62);
  const level_selection* end_button = nullptr;
  for (level_selection* s : rt::world().all<level_selection>())
    if (s->level == 71) end_button = s;
  ASSERT_TRUE(end_button);
  g.tap(end_button->x, end_button->y);
  g.run_until_room_change(60);
  EXPECT_EQ(g.room(), "room_end");
  EXPECT_EQ(rt::count<vumble_character>(), 1);
  EXPECT_EQ(rt::count<end_text>(), 1);
  EXPECT_EQ(rt::count<vumble_end>(), 1);
  EXPECT_EQ(rt::count<active>(), 1);
  // The finale starts 542 frames into the ending, so 600 is past it.
  g.h.run(600);
  EXPECT_EQ(existing<vumble_end>().finale, 1);
}

TEST(FlowScreensGame, CreditsOpenFromTheSettingsAndReturnToTheTitle) {
  Game g;
  ASSERT_TRUE(g.h.enter(0));
  rt::room_goto("rm_developer");
  // Covers the panel's 37-step opening; closing from full then takes 20 frames, within the limit
  // of 30 below.
  g.h.run(45);
  ASSERT_EQ(g.room(), "rm_developer");
  EXPECT_EQ(rt::count<developer_intro>(), 1);
  EXPECT_EQ(rt::count<back_developer>(), 1);
  g.tap(50, 50);
  g.run_until_room_change(30);
  EXPECT_EQ(g.room(), "rm_start");
}

}  // namespace
