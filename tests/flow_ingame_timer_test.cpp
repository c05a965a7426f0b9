// The light timer of timed levels, its sparks, and the timer notice with its OK button.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "flow/hints.h"
#include "flow/light_timer.h"
#include "runtime/ads.h"
#include "tests/existing.h"
#include "tests/flow_ingame_world.h"

using namespace ingame;

namespace {

// A timed level other than the first timed room (no notice).
World timed_world() { return World({RoomPlan("room83", 1)}); }

// Runs frames until `done` holds (at most `limit`); returns the number of frames run.
template <class F>
int run_until(World& w, F done, int limit) {
  for (int n = 1; n <= limit; ++n) {
    w.h->run();
    if (done()) return n;
  }
  return -1;
}

}  // namespace

TEST(LightTimer, RunsItsCourseAndRestartsTheRoomOnce) {
  World w = timed_world();
  w.state.level_count = 9;
  w.state.play_time = 2;
  w.state.reload_time = 3;
  w.start();
  w.h->run(1000);
  EXPECT_NEAR(w.gui().timer, 10, 1e-6);
  EXPECT_EQ(w.gui().timer_alpha, 1);
  EXPECT_EQ(w.gui().timer_text, "Light Over");
  EXPECT_EQ(w.gui().timer_text_alpha, 0);
  EXPECT_NEAR(w.gui().timer_alpha2, 0.001, 1e-9);
  w.h->run(998);  // frame 1998
  EXPECT_FALSE(rt::exists<after_timer_part>());
  w.h->run();  // frame 1999: the veil is complete and the sparks burst
  EXPECT_EQ(w.gui().timer_alpha2, 1);
  EXPECT_EQ(rt::count<after_timer_part>(), 5);
  EXPECT_EQ(w.gui().timer_part, 1);
  w.h->run();
  EXPECT_EQ(w.gui().timer, 0);
  EXPECT_EQ(rt::count<after_timer_part>(), 5) << "made once";
  const int to_fade = run_until(w, [&] { return w.gui().timer_restart == 1; }, 200);
  EXPECT_EQ(to_fade, 99);  // "Light Over" fades in over 100 frames
  EXPECT_EQ(game_state.retry, 0);
  const int to_restart = run_until(w, [&] { return game_state.retry == 1; }, 200);
  EXPECT_EQ(to_restart, 99);
  w.h->run();
  EXPECT_EQ(game_state.retry, 1);
  EXPECT_GT(w.gui().timer, 19.9) << "a full light in the restarted room";
  EXPECT_EQ(w.gui().timer_restart, 0);
  EXPECT_EQ(game_state.play_time, 2);
  EXPECT_EQ(game_state.reload_time, 3);
}

TEST(LightTimer, DoesNotRunWithoutATimedGoal) {
  World w({RoomPlan("room83", 0)});
  w.start();
  w.h->run(50);
  EXPECT_EQ(w.gui().timer, 20);
  EXPECT_EQ(w.gui().timer_alpha, 0);
}

TEST(LightTimer, AnOpenHintDialogHoldsTheLight) {
  World w = timed_world();
  w.start();
  w.h->run(10);
  auto* d = rt::create<help_gui>(0, 0);
  w.h->run(300);
  EXPECT_NEAR(w.gui().timer, 20 - 0.1, 1e-9);
  d->destroy();
  const int n = run_until(w, [] { return rt::exists<after_timer_part>(); }, 3000);
  EXPECT_EQ(10 + 300 + n, 1999 + 300) << "300 frames later than without the dialog";
}

// A video on screen holds the whole game, the light with it: the player loses no light to it.
TEST(LightTimer, AVideoOnScreenHoldsTheLight) {
  World w = timed_world();
  w.start();
  w.h->run(10);
  rt::ads().set_placeholder_frames(300);
  if (!rt::ads().started()) rt::ads().start("test", 0);
  rt::ads().load_video();
  w.h->run(1);  // the load completes
  const double before = w.gui().timer;
  rt::ads().show_video();
  w.h->run(299);
  ASSERT_TRUE(rt::ads().showing());
  EXPECT_EQ(w.gui().timer, before) << "no light is spent under the video";
  w.h->run(1);
  EXPECT_FALSE(rt::ads().showing());
  const int n = run_until(w, [] { return rt::exists<after_timer_part>(); }, 3000);
  // The poll that ends the video runs its frame as usual: the game was held for 299 frames.
  EXPECT_EQ(11 + 300 + n, 1999 + 299) << "the light waits out the video";
}

TEST(LightTimer, EnteringTheGoalStopsItForGood) {
  World w = timed_world();
  w.start();
  w.h->run(500);
  existing<reach>().entered = 1;
  const double alpha = w.gui().timer_text_alpha;
  w.h->run(3000);
  EXPECT_EQ(w.gui().timer_text, "Light Time");
  EXPECT_EQ(w.gui().timer_text_alpha, alpha);
  EXPECT_NEAR(w.gui().timer, 15, 1e-6);
  EXPECT_EQ(game_state.retry, 0);
}

TEST(LightTimer, SparksLeaveTheBarsEndInFiveDirectionsAndFade) {
  World w = timed_world();
  w.start();
  w.gui().timer = 0.01;
  w.gui().timer_alpha = 1;
  w.gui().timer_alpha2 = 0.9995;
  w.h->run();
  std::vector<double> dirs;
  rt::each<after_timer_part>([&](after_timer_part& p) {
    dirs.push_back(p.motion_direction());
    EXPECT_NEAR(p.speed(), 2, 1e-9);
  });
  std::sort(dirs.begin(), dirs.end());
  ASSERT_EQ(dirs.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(dirs[static_cast<size_t>(i)], 72.0 * i, 1e-9);
  w.h->run(9);  // time reaches 10 in the spark's 10th step: the speed halves from then on
  EXPECT_NEAR(existing<after_timer_part>().speed(), 1, 1e-9);
  w.h->run(29);
  EXPECT_EQ(rt::count<after_timer_part>(), 5);
  w.h->run();
  EXPECT_EQ(rt::count<after_timer_part>(), 0) << "gone in their 40th step";
}

TEST(TimerNotice, FreezesTheSquareHoldsTheLightAndClosesOnceFullyShown) {
  World w({RoomPlan("room80", 1)});
  w.start();
  auto* n = rt::first<timer_notification>();
  ASSERT_NE(n, nullptr);
  auto* ok = rt::first<timer_ok>();
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->x, 285);
  EXPECT_EQ(ok->y, 550);
  w.h->run(3);
  // No swipe is taken while the notice is open.
  w.h->swipe(300, 800, 360, 800);
  EXPECT_EQ(w.sq().save_movement, 0);
  // A tap while the content still fades in is held.
  w.tap(285, 550);
  EXPECT_EQ(ok->was_tapped, 1);
  EXPECT_LT(n->bulb_alpha, 1);
  EXPECT_EQ(n->closing, 0);
  const int shown = run_until(w, [&] { return n->closing == 1; }, 100);
  EXPECT_GT(shown, 0);
  EXPECT_EQ(n->bulb_alpha, 1);
  EXPECT_FALSE(rt::exists<timer_ok>());
  EXPECT_EQ(w.gui().timer, 20) << "the light waited for the notice";
  const int closed = run_until(w, [] { return !rt::exists<timer_notification>(); }, 100);
  EXPECT_EQ(closed, 20);
  w.h->run();
  EXPECT_EQ(w.sq().movement, 1);
  EXPECT_LT(w.gui().timer, 20);
  w.h->swipe(300, 800, 360, 800);
  EXPECT_EQ(w.sq().save_movement, 1);
}

// The square is held for as long as the notice exists, its closing fade included.
TEST(TimerNotice, ASwipeDuringTheClosingFadeDoesNotMoveTheSquare) {
  World w({RoomPlan("room80", 1)});
  w.start();
  auto* n = rt::first<timer_notification>();
  ASSERT_NE(n, nullptr);
  w.h->run(60);  // fully shown
  n->closing = 1;  // as the OK button leaves it
  w.h->run(2);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(rt::exists<timer_notification>());
    w.h->swipe(300, 800, 360, 800);
    EXPECT_EQ(w.sq().save_movement, 0) << "swipe " << i;
  }
  ASSERT_GT(run_until(w, [] { return !rt::exists<timer_notification>(); }, 100), 0);
  w.h->run();
  w.h->swipe(300, 800, 360, 800);
  EXPECT_EQ(w.sq().save_movement, 1) << "free once the notice is gone";
}

TEST(TimerNotice, OkNeedsTheReleaseWithinEightyPixelsOfThePress) {
  for (double d : {80.0, 81.0}) {
    World w({RoomPlan("room80", 1)});
    w.start();
    w.h->run(60);
    auto* ok = rt::first<timer_ok>();
    ASSERT_NE(ok, nullptr);
    w.tap(285 - d + 10, 540, 295, 540);  // the press may lie outside the box
    w.h->run();
    EXPECT_EQ(existing<timer_notification>().closing, d <= 80 ? 1 : 0) << d;
  }
}

TEST(TimerNotice, DemonstrationBarEmptiesInTwoHundredFramesAndRefills) {
  World w({RoomPlan("room80", 1)});
  w.start();
  auto* n = rt::first<timer_notification>();
  ASSERT_NE(n, nullptr);
  w.h->run(199);
  EXPECT_NEAR(n->timer, 0.1, 1e-9);
  w.h->run();
  EXPECT_EQ(n->timer, 20);
}
