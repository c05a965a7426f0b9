// The level-complete panel: its appearance sequence, the three round buttons and their actions.
#include <gtest/gtest.h>

#include "flow/level_complete.h"
#include "tests/existing.h"
#include "tests/flow_ingame_world.h"

using namespace ingame;

namespace {

// The round buttons: positions, and the hit box centre 5 px right of each.
constexpr double kNextX = 450, kReplayX = 286, kMenuX = 120, kButtonY = 600;

// The room order matters: the harness adds these after "intro" at index 0, start() with no name
// enters room8, and the Next tests rely on room9 following room8 and room_end following room67.
World panel_world(double level_count = 5) {
  World w({RoomPlan("room8"), RoomPlan("room9"), RoomPlan("room67"), RoomPlan("room_end"),
           RoomPlan("rm_level_select1"), RoomPlan("rm_level_select2"), RoomPlan("rm_level_select3")});
  // Set on the World and not on game_state, because start() copies w.state over the global record;
  // a test that wants other values changes w.state before it calls start().
  w.state = played_state(level_count);
  return w;
}

// Runs the panel until its buttons can be tapped.
level_complete* open_panel(World& w) {
  // Needs w.start() first. The buttons appear in the panel's step 139, so 140 frames leave them
  // present with one frame to spare.
  auto* p = rt::create<level_complete>(200, 200);
  w.h->run(140);
  return p;
}

// Returns null until the panel has made its buttons, and callers dereference the result unchecked,
// so run the panel to step 139 first. Type 1 is Next, 2 is Replay and 3 is the level select.
gui_circle* button(int type) {
  for (gui_circle* b : rt::world().all<gui_circle>())
    if (b->type == type) return b;
  return nullptr;
}

// A tap on a round button, then the frames of its fade to black.
void tap_button(World& w, double x) {
  // The press and the release take a frame each. The action fires 15 frames after that and the
  // room changes in the frame that follows, hence 16.
  w.tap(x + 5, kButtonY);
  w.h->run(16);
}

}  // namespace

TEST(LevelCompletePanel, AppearanceSequence) {
  World w = panel_world();
  // The camera controller is needed here because the test reads its shake value; the other tests
  // leave it out.
  w.with_control = true;
  w.start();
  auto* p = rt::create<level_complete>(200, 200);
  w.h->run(99);
  // The dimming grows by 0.01 a step, so it stands at 0.99 after 99 steps and the box has not
  // begun.
  EXPECT_NEAR(p->alpha, 0.99, 1e-9);
  EXPECT_EQ(p->border_alpha, 0);
  w.h->run();  // the dimming is complete: the box and title begin in the same step
  EXPECT_EQ(p->alpha, 1);
  EXPECT_NEAR(p->border_alpha, 0.1, 1e-9);
  w.h->run(33);  // step 133
  EXPECT_EQ(p->shake_due, 1);
  w.h->run();  // step 134: the title is in place, the camera shakes once
  EXPECT_EQ(p->shake_due, 0);
  EXPECT_EQ(existing<control>().shake, 30);
  EXPECT_EQ(p->scale, 0.5);
  EXPECT_EQ(p->border_alpha, 1);
  EXPECT_EQ(p->center_alpha, 0.7);
  w.h->run(4);  // step 138
  EXPECT_FALSE(rt::exists<gui_circle>());
  w.h->run();  // step 139: the buttons pop in
  ASSERT_EQ(rt::count<gui_circle>(), 3);
  EXPECT_EQ(button(1)->x, kNextX);
  EXPECT_EQ(button(2)->x, kReplayX);
  EXPECT_EQ(button(3)->x, kMenuX);
  EXPECT_NEAR(button(3)->r_alpha, 0.99, 1e-9) << "the flash fades from full, from its first step on";
  EXPECT_EQ(plays("level_complete_sound"), 1);
  w.h->run(3);  // step 142
  EXPECT_EQ(p->square_due, 1);
  w.h->run();  // step 143: the banner is full, the square's picture drops
  EXPECT_EQ(p->square_due, 0);
  EXPECT_EQ(p->banner_scale, 1);
  EXPECT_EQ(p->y, -400);
  w.h->run(40);
  EXPECT_NEAR(p->y, 400, 1e-6);
  EXPECT_EQ(button(1)->depth, -999);
  EXPECT_EQ(button(2)->depth, -999);
  EXPECT_EQ(button(3)->depth, 0);
  // The buttons take their first step in step 139. The run so far is 143 + 40 = 183 steps, and 54
  // more make 237, which is the button's 99th.
  w.h->run(54);  // the button's 99th step
  EXPECT_GT(button(3)->r_alpha, 0);
  w.h->run();
  EXPECT_EQ(button(3)->r_alpha, 0) << "the flash is gone 100 frames after the buttons appear";
  // Checked again at the end, so that a sound replayed on later steps would fail the test.
  EXPECT_EQ(plays("level_complete_sound"), 1);
}

TEST(LevelCompletePanel, SilentWithSoundOff) {
  World w = panel_world();
  w.state.sound = 0;
  w.start();
  open_panel(w);
  EXPECT_EQ(rt::count<gui_circle>(), 3);
  EXPECT_EQ(plays("level_complete_sound"), 0);
}

TEST(LevelCompletePanel, OnlyTheTappedButtonFadesAndActsOnceFullyBlack) {
  World w = panel_world();
  w.start();
  open_panel(w);
  // Any nonzero value will do: it lets the reset to 0 show when the action fires.
  game_state.retry = 4;
  w.tap(kReplayX + 5, kButtonY);
  EXPECT_EQ(button(2)->was_tapped, 1);
  EXPECT_EQ(button(2)->action, 2);
  EXPECT_EQ(button(1)->was_tapped, 0);
  w.h->run(14);
  EXPECT_EQ(game_state.replay, 0) << "still fading";
  EXPECT_EQ(button(1)->alpha, 0);
  w.h->run();  // the 15th step of the fade reaches black
  EXPECT_EQ(game_state.replay, 1);
  EXPECT_EQ(game_state.retry, 0);
  // The restart is carried out a frame after the action, and it removes the panel and its buttons,
  // so pointers to them must not be used from here on.
  w.h->run();
  EXPECT_FALSE(rt::exists<level_complete>()) << "the room was restarted";
  EXPECT_EQ(w.room(), "room8");
}

namespace {

// One row: the progress and both counters before the tap, then the counters expected after it.
struct NextCase {
  double level_count, play_time, reload_time;
  double play_after, reload_after;
};

class NextButton : public ::testing::TestWithParam<NextCase> {};

}  // namespace

TEST_P(NextButton, PacesTheInterstitialAndGoesToTheNextRoom) {
  const NextCase& c = GetParam();
  World w = panel_world(c.level_count);
  // The counters go in before start(), which copies them into game_state.
  w.state.play_time = c.play_time;
  w.state.reload_time = c.reload_time;
  w.state.retry = 3;
  w.start();
  open_panel(w);
  tap_button(w, kNextX);
  EXPECT_EQ(w.room(), "room9");
  EXPECT_EQ(game_state.retry, 0);
  EXPECT_EQ(game_state.play_time, c.play_after);
  EXPECT_EQ(game_state.reload_time, c.reload_after);
}

INSTANTIATE_TEST_SUITE_P(Counters, NextButton,
                         ::testing::Values(NextCase{5, 2, 4, 3, 4},    // up to 3 while the progress is 6 or less
                                           NextCase{6, 3, 4, 3, 4},    // and no further
                                           NextCase{7, 3, 4, 4, 0},    // from 7 on: +1 and reload_time cleared
                                           NextCase{20, 9, 1, 10, 0}));

TEST(LevelCompletePanel, NextFromTheLastLevelResetsEveryViewButTheFirstRooms) {
  World w = panel_world(71);
  w.start("room67");
  rt::View odd;
  odd.w = 768;
  odd.port_w = 768;
  // Gives the rooms, index 0 included, a 768 wide view, which differs from the usual 576, so a
  // reset can be told from a view left alone.
  rt::rooms().preset_views(odd, 0);
  open_panel(w);
  tap_button(w, kNextX);
  EXPECT_EQ(w.room(), "room_end");
  // Index 0 is "intro", the one room this reset skips, so the loop below starts at 1.
  EXPECT_EQ(rt::rooms().at(0).view.w, 768);
  for (int i = 1; i < rt::rooms().count(); ++i) {
    EXPECT_EQ(rt::rooms().at(i).view.w, 576) << i;
    EXPECT_EQ(rt::rooms().at(i).view.port_w, 576) << i;
  }
}

TEST(LevelCompletePanel, NextFromAnotherLevelKeepsTheViews) {
  World w = panel_world(20);
  w.start();
  rt::View odd;
  odd.w = 768;
  rt::rooms().preset_views(odd, 0);
  open_panel(w);
  tap_button(w, kNextX);
  // The room just entered still has the odd width, so Next at progress 20 did not reset it.
  EXPECT_EQ(rt::rooms().at(rt::rooms().find("room9")).view.w, 768);
}

TEST(LevelCompletePanel, LevelSelectButtonPausesTheSoundsAndPicksTheRoomByProgress) {
  struct Case {
    // The rows sit on both sides of each boundary: up to 30 picks the first level select, 31 to 60
    // the second, and 61 on the third.
    double level_count;
    const char* room;
  } cases[] = {{30, "rm_level_select1"}, {31, "rm_level_select2"}, {60, "rm_level_select2"},
               {61, "rm_level_select3"}, {71, "rm_level_select3"}};
  for (const Case& c : cases) {
    World w = panel_world(c.level_count);
    w.state.sound = 0;  // silent, and still the button pauses whatever plays
    w.start();
    rt::View odd;
    odd.h = 1152;
    rt::rooms().preset_views(odd, 0);
    // The handle is kept to find this very copy afterwards; if the copy were stopped and not
    // paused, the search would find nothing and the check would fail.
    const int bg = rt::audio().play(rt::sound_find("bg"), 1, true);
    game_state.retry = 2;
    open_panel(w);
    tap_button(w, kMenuX);
    EXPECT_EQ(w.room(), c.room) << c.level_count;
    EXPECT_EQ(game_state.retry, 0);
    bool paused = false;
    for (const auto& cp : rt::recording_audio().copies())
      if (cp.handle == bg) paused = cp.paused;
    EXPECT_TRUE(paused);
    // Starts at 0, unlike the Next test: this button resets the first room's view too.
    for (int i = 0; i < rt::rooms().count(); ++i) EXPECT_EQ(rt::rooms().at(i).view.h, 1024) << i;
  }
}

TEST(LevelCompletePanel, ATapNeedsTheReleaseWithinEightyPixelsOfThePress) {
  struct Case {
    double px, py;
    bool counts;
  } cases[] = {{kReplayX + 5 - 80, kButtonY, true}, {kReplayX + 5 - 81, kButtonY, false},
               {kReplayX + 5, kButtonY + 80, true}, {kReplayX + 5, kButtonY - 81, false}};
  for (const Case& c : cases) {
    World w = panel_world();
    w.start();
    open_panel(w);
    // The release is fixed at (291, 600) and only the press moves: from x = 211 it is 80 px away
    // and counts, from x = 210 it is 81 and does not.
    w.tap(c.px, c.py, kReplayX + 5, kButtonY);
    EXPECT_EQ(button(2)->was_tapped, c.counts ? 1 : 0) << c.px << "," << c.py;
  }
}

TEST(LevelCompletePanel, OnlyANextTapFromLevelTenOnCountsTowardTheRatingPrompt) {
  struct Case {
    double level_count, rating;
    double button_x;
    int rate_count;
  } cases[] = {{10, 0, kNextX, 1}, {9, 0, kNextX, 0}, {10, 1, kNextX, 0}, {20, 0, kReplayX, 0}, {20, 0, kMenuX, 0}};
  for (const Case& c : cases) {
    World w = panel_world(c.level_count);
    w.state.rating = c.rating;
    w.start();
    // Added after start(), which builds the world it lives in. It outlasts the room change, so the
    // reference can still be read after the tap.
    active& a = w.add_controller();
    open_panel(w);
    tap_button(w, c.button_x);
    EXPECT_EQ(a.rate_count, c.rate_count) << c.level_count << " " << c.rating << " " << c.button_x;
  }
}
