// Collectibles and the goal, played with real swipes: on a fixture level through the game's own
// rooms, and on small hand-made boards.
#include <gtest/gtest.h>

#include "app/setup.h"
#include "flow/hints.h"
#include "flow/ingame_gui.h"
#include "flow/level_complete.h"
#include "play/goal.h"
#include "runtime/analytics.h"
#include "tests/existing.h"
#include "tests/play_board.h"

using namespace playtest;

namespace {

void register_goal_sounds() {
  for (const char* name : {"active_sound", "yes", "reach_sound", "wall_collision_sound"}) {
    if (rt::sound_known(name)) continue;
    rt::SoundInfo s;
    s.name = name;
    rt::sound_add(s);
  }
}

int plays(const char* name) { return rt::recording_audio().plays_of(rt::snd(name)); }

struct Fixture {
  std::unique_ptr<rt::Harness> h;
  explicit Fixture(const char* room) {
    rt::debug_log_set_quiet(true);
    game_state = GameState{};
    rt::HarnessOptions o;
    o.data_dir = std::string(VUMBLY_FIXTURES_DIR) + "/levels";
    h = std::make_unique<rt::Harness>(
        [](rt::Game& g) {
          vumbly_setup(g);
          register_goal_sounds();
        },
        o);
    rt::recording_audio().reset();
    h->enter(room);
  }
  vumble& sq() { return existing<vumble>(); }
  reach& goal() { return existing<reach>(); }
  void swipe(double dx, double dy) { h->swipe(300, 800, 300 + dx, 800 + dy); }
  void settle() {
    for (int i = 0; i < 60 && (sq().hore != 0 || sq().vert != 0); ++i) h->run();
  }
};

}  // namespace

TEST(PlayGoal, FixtureLevelOpensIsEnteredAndEndsTheLevel) {
  Fixture f("room45");  // level 1: rubes in the top corners, goal bottom right
  game_state.tut = game_state.tut_start = true;
  rt::analytics().start("UA-1", "Vumbly", "1.0", "pkg");
  ASSERT_EQ(rt::count<rube>(), 2);
  EXPECT_EQ(f.goal().avail, 0);
  f.swipe(0, -40);
  f.settle();
  EXPECT_EQ(rt::count<rube>(), 1);
  EXPECT_EQ(rt::count<part>(), 6);
  EXPECT_EQ(rt::count<sphere>(), 1);
  EXPECT_EQ(f.goal().image_alpha, 0.5);
  f.swipe(40, 0);
  f.settle();
  f.h->run();
  EXPECT_EQ(rt::count<rube>(), 0);
  EXPECT_EQ(f.goal().image_alpha, 1);
  EXPECT_EQ(rt::count<reach_active>(), 1);
  EXPECT_EQ(plays("active_sound"), 1);
  f.h->run(5);
  EXPECT_EQ(f.goal().time, 6);

  f.swipe(0, 40);
  for (int i = 0; i < 20 && f.goal().entered == 0; ++i) f.h->run();
  ASSERT_EQ(f.goal().entered, 1);
  EXPECT_EQ(f.sq().x, f.goal().x);
  EXPECT_EQ(f.sq().y, f.goal().y);
  EXPECT_TRUE(rt::exists<reach_effect>());
  EXPECT_EQ(existing<reach_effect>().y, f.goal().y + 27);
  EXPECT_EQ(existing<main_gui>().buttons_active, 0);
  EXPECT_EQ(existing<vumble_stuff>().ending, 1);
  EXPECT_EQ(existing<control>().shake, 5);
  EXPECT_EQ(plays("yes"), 1);
  // The square takes no input and does not move while the beam exists.
  const double y = f.sq().y;
  f.swipe(-40, 0);
  EXPECT_EQ(f.sq().y, y);
  EXPECT_EQ(f.sq().x, f.goal().x);

  // The completion animation ends and starts the body's exit stretch.
  int frames = 0;
  while (existing<vumble_stuff>().exit_stretch == 0 && frames < 200) {
    f.h->run();
    ++frames;
  }
  // Two frames a picture from the entry frame on: the entry frame, the three of the swipe, then these.
  const int pictures = rt::sprite_get(rt::spr("end_effect"))->frames;
  EXPECT_EQ(frames, 2 * pictures - 4);
  EXPECT_EQ(plays("reach_sound"), 1);
  // The stretch (the body's) sets the square flying.
  f.sq().flying = 1;
  for (int i = 0; i < 40 && f.sq().ending == 0; ++i) f.h->run();
  EXPECT_EQ(f.sq().ending, 1);
  EXPECT_EQ(f.sq().vspeed, -30);
  EXPECT_TRUE(rt::exists<level_complete>());
  EXPECT_EQ(game_state.level_count, 2);  // level 1 was the frontier
  ASSERT_EQ(rt::analytics().events().size(), 1u);
  EXPECT_EQ(rt::analytics().events()[0].first, "Level - 1");
  EXPECT_EQ(rt::analytics().events()[0].second, "Retry - 0");
  f.h->run(5);
  EXPECT_EQ(f.sq().ending, 1);
  EXPECT_EQ(game_state.level_count, 2);
}

TEST(PlayGoal, GoalWithoutRubesIsOpenAtOnceWithoutRingOrSound) {
  Fixture f("room22");  // the same board without rubes
  f.h->run();
  EXPECT_EQ(f.goal().avail, 1);
  EXPECT_EQ(f.goal().time, 6);
  EXPECT_EQ(f.goal().image_alpha, 1);
  EXPECT_EQ(rt::count<reach_active>(), 0);
  EXPECT_EQ(plays("active_sound"), 0);
  f.swipe(40, 0);
  for (int i = 0; i < 20 && f.goal().entered == 0; ++i) f.h->run();
  EXPECT_EQ(f.goal().entered, 1);
}

TEST(PlayGoal, GateRefusesWhileATrailBarOrTheTailBlockOverlapsIt) {
  Board b;
  b.place = [] {
    frame_board(1, 3, 8, 10);
    rt::create<reach>(cx(6), cy(6));
    rt::create<vumble>(cx(2), cy(8));
  };
  b.start();
  register_goal_sounds();
  b.h->run(2);
  reach& g = existing<reach>();
  ASSERT_EQ(g.time, 6);
  // Put the square on the open gate with a bar over it: no entry, step after step.
  auto* bar = standing_bar(cx(6) - 27, cy(6), 3, 1);
  b.sq().x = cx(6);
  b.sq().y = cy(6);
  b.h->run(3);
  EXPECT_EQ(g.entered, 0);
  bar->destroy();
  auto* tail = rt::create<vumble_back2>(cx(6), cy(6));
  b.sq().trig_vumble_back = 0;
  tail->x = cx(6);
  b.h->run();
  EXPECT_EQ(g.entered, 0);  // the tail block has no bar to stay for: gone after its first step
  b.h->run();
  EXPECT_EQ(g.entered, 1);
}

TEST(PlayGoal, PassingDuringTheFirstOpenStepsDoesNotEnter) {
  // A rube right before the goal on the square's row: the gate opens as the square passes.
  Board b;
  b.place = [] {
    frame_board(1, 3, 8, 10);
    rt::create<reach>(cx(5), cy(8));
    rt::create<rube>(cx(4), cy(8));
    rt::create<vumble>(cx(2), cy(8));
  };
  b.start();
  b.swipe(40, 0);
  b.settle();
  EXPECT_EQ(rt::count<rube>(), 0);
  EXPECT_EQ(b.sq().x, cx(8));
  EXPECT_EQ(existing<reach>().entered, 0);
}

TEST(PlayGoal, HintEndsOnEntryAndDeveloperKeysWork) {
  Board b;
  b.place = [] {
    frame_board(1, 3, 8, 10);
    rt::create<reach>(cx(8), cy(8));
    rt::create<vumble>(cx(2), cy(8));
    rt::create<rube>(cx(2), cy(4));
  };
  b.start();
  register_goal_sounds();
  auto* arrow = rt::create<help_arrow>(0, 0);
  game_state.help = true;
  b.h->key('R');
  b.h->run();
  EXPECT_EQ(rt::count<rube>(), 0);
  EXPECT_EQ(rt::count<part>(), 0);
  b.h->run(6);
  EXPECT_EQ(rt::count<reach_active>(), 1);
  b.swipe(40, 0);
  for (int i = 0; i < 20 && existing<reach>().entered == 0; ++i) b.h->run();
  EXPECT_EQ(game_state.help, 0);
  EXPECT_EQ(arrow->fading, 1);

  // Space: the entry at once, wherever the square is, without sound or interface change.
  Board c;
  c.place = [] {
    frame_board(1, 3, 8, 10);
    rt::create<reach>(cx(8), cy(8));
    rt::create<rube>(cx(2), cy(4));
    rt::create<vumble>(cx(2), cy(8));
  };
  c.start();
  register_goal_sounds();
  game_state.sound = true;
  c.h->key(' ');
  c.h->run();
  EXPECT_EQ(existing<reach>().entered, 1);
  EXPECT_EQ(c.sq().x, cx(8));
  EXPECT_EQ(existing<main_gui>().buttons_active, 1);
  EXPECT_EQ(plays("yes"), 0);
}

TEST(PlayGoal, BurstAndRingsRunTheirFrames) {
  Board b;
  b.start();
  rt::create<sphere>(100, 100);
  int frames = 0;
  double flash_peak = 0;
  while (rt::exists<sphere>() && frames < 100) {
    b.h->run();
    ++frames;
    if (sphere* s = rt::first<sphere>()) flash_peak = std::max(flash_peak, s->flash);
  }
  EXPECT_EQ(frames, 39);
  EXPECT_NEAR(flash_peak, 0.35, 1e-9);
  rt::create<reach_active>(0, 0);
  frames = 0;
  while (rt::exists<reach_active>() && frames < 200) {
    b.h->run();
    ++frames;
  }
  EXPECT_EQ(frames, 100);
  rt::create<end_reach_effect>(0, 0);
  EXPECT_EQ(b.ctl().shake, 25);
  frames = 0;
  while (rt::exists<end_reach_effect>() && frames < 200) {
    b.h->run();
    ++frames;
  }
  EXPECT_EQ(frames, 100);
}
