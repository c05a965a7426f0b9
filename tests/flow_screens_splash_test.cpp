// The splash: its two veil cycles, the logo and the way on to the title.
#include <gtest/gtest.h>

#include "flow_screens_world.h"
#include "tests/existing.h"

namespace {

using screens_test::World;

TEST(FlowSplash, NoticeThenLogoThenTitleAtFrame606) {
  World w;
  ASSERT_TRUE(w.enter("room_game_intro"));
  EXPECT_TRUE(rt::exists<active>());
  ASSERT_TRUE(rt::exists<headphone>());
  const intro* veil = rt::first<intro>();
  ASSERT_TRUE(veil);

  w.run(100);
  EXPECT_TRUE(rt::approx_eq(existing<intro>().alpha, 0));
  EXPECT_EQ(existing<intro>().holding, 1);
  EXPECT_EQ(existing<intro>().time, 1);
  w.run(103);  // frame 203: the hold counter at 104, the veil still clear
  EXPECT_EQ(existing<intro>().time, 104);
  EXPECT_TRUE(rt::approx_eq(existing<intro>().alpha, 0));
  w.run(1);  // 204: the veil starts to rise
  EXPECT_NEAR(existing<intro>().alpha, 0.01, 1e-9);

  w.run(98);  // 302: still the notice
  EXPECT_TRUE(rt::exists<headphone>());
  EXPECT_FALSE(rt::exists<tarvo>());
  w.run(1);  // 303: the notice goes, the logo comes with its jingle and the cycle restarts
  EXPECT_FALSE(rt::exists<headphone>());
  ASSERT_TRUE(rt::exists<tarvo>());
  EXPECT_EQ(w.plays("tarvo_sound"), 1);
  EXPECT_EQ(existing<intro>().holding, 0);
  EXPECT_EQ(existing<intro>().time, 0);
  EXPECT_TRUE(rt::approx_eq(existing<intro>().alpha, 1));

  w.run(100);  // 403: clear again
  EXPECT_TRUE(rt::approx_eq(existing<intro>().alpha, 0));
  EXPECT_TRUE(rt::approx_eq(existing<tarvo>().image_xscale, 0.8));
  w.run(202);  // 605
  EXPECT_EQ(w.room(), "room_game_intro");
  w.run(1);  // 606
  EXPECT_EQ(w.room(), "rm_start");
  EXPECT_TRUE(rt::exists<active>());  // the controller lives on
}

TEST(FlowSplash, LogoShrinksToItsFloorInItsSixtyNinthStep) {
  World w;
  ASSERT_TRUE(w.enter("room_game_intro"));
  w.run(303);
  const tarvo* logo = rt::first<tarvo>();
  ASSERT_TRUE(logo);
  // In this engine a kind made during the step phase steps in that same frame.
  w.run(67);
  EXPECT_GT(existing<tarvo>().image_xscale, 0.8 + 1e-6);
  w.run(1);
  EXPECT_TRUE(rt::approx_eq(existing<tarvo>().image_xscale, 0.8));
  w.run(50);
  EXPECT_TRUE(rt::approx_eq(existing<tarvo>().image_xscale, 0.8));
}

TEST(FlowSplash, SoundOffLeavesOutTheJingleNotTheTiming) {
  World w;
  w.save({{"sound", 0}});
  ASSERT_TRUE(w.enter("room_game_intro"));
  EXPECT_EQ(game_state.sound, 0);
  w.run(605);
  EXPECT_EQ(w.plays("tarvo_sound"), 0);
  EXPECT_EQ(w.room(), "room_game_intro");
  w.run(1);
  EXPECT_EQ(w.room(), "rm_start");
}

TEST(FlowSplash, ReturningToTheIntroMakesNoSecondController) {
  World w;
  ASSERT_TRUE(w.enter("room_game_intro"));
  game_state.level_count = 9;  // a change the run made; a second start-up load would undo it
  rt::room_goto("room_game_intro");
  w.run(2);
  EXPECT_EQ(rt::count<active>(), 1);
  EXPECT_EQ(game_state.level_count, 9);
}

TEST(FlowSplash, TrianglesRiseFromTheBottomEveryTwentyFrames) {
  World w;
  ASSERT_TRUE(w.enter("room_game_intro"));
  EXPECT_EQ(rt::count<tri>(), 10);
  for (tri* t : rt::world().all<tri>()) {
    EXPECT_GE(t->y, 960);
    EXPECT_LE(t->y, 1024);
    EXPECT_LT(t->vspeed, 0);  // upward
  }
  w.run(1);
  EXPECT_EQ(rt::count<tri>(), 20);
  w.run(19);
  EXPECT_EQ(rt::count<tri>(), 20);
  w.run(1);
  EXPECT_EQ(rt::count<tri>(), 30);
}

TEST(FlowSplash, TriangleShrinksFadesSpinsAndGoes) {
  World w;
  ASSERT_TRUE(w.enter("room_game_intro"));
  tri* t = rt::create<tri>(100, 100);
  const double s0 = t->scale, rot = t->rot;
  EXPECT_EQ(t->image_angle, rot);
  w.run(1);
  EXPECT_NEAR(t->scale, s0 - 0.001, 1e-12);
  EXPECT_NEAR(t->image_xscale, t->scale, 1e-12);
  EXPECT_NEAR(t->alpha, 1 - 0.006, 1e-12);
  EXPECT_NEAR(t->image_angle, 2 * rot, 1e-12);
}

}  // namespace
