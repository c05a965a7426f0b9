// The swipe hand: its 128-frame cycle, its strokes in both directions and its trail.
#include <gtest/gtest.h>

#include "flow/tutorial.h"
#include "runtime/input.h"
#include "tests/existing.h"
#include "tutorial_world.h"

using tuttest::World;

namespace {
swipe* hand() { return &existing<swipe>(); }
}  // namespace

TEST(TutorialSwipe, ShowsARightwardStrokeEvery128Frames) {
  World w;
  w.place["room_plain"] = [] { rt::create<swipe>(50, 800); };
  ASSERT_TRUE(w.enter("room_plain"));
  EXPECT_EQ(hand()->image_alpha, 0.8);
  EXPECT_EQ(hand()->image_speed, 0);
  struct Case { int step; int frame; int waiting; double x; };
  const Case cases[] = {
      {29, 0, 1, 50},   // open hand, waiting
      {30, 1, 1, 50},   // the touch
      {38, 1, 1, 50},
      {39, 1, 0, 100},  // the stroke starts from x 100 (the tween writes its start at once)
      {97, 1, 0, -1},
      {98, 0, 0, -1},   // the hand opens
      {127, 0, 0, -1},
      {128, 0, 1, 400}, // the return starts from x 400
      {157, 0, 1, -1},
      {158, 1, 1, -1},  // the next touch, 128 frames after the first
      {167, 1, 0, 100},
  };
  int done = 0;
  for (const Case& c : cases) {
    w.run(c.step - done);
    done = c.step;
    EXPECT_EQ(hand()->image_index, c.frame) << "step " << c.step;
    EXPECT_EQ(hand()->waiting, c.waiting) << "step " << c.step;
    if (c.x >= 0) {
      EXPECT_NEAR(hand()->x, c.x, 1e-9) << "step " << c.step;
    }
  }
  EXPECT_EQ(hand()->y, 800);
}

TEST(TutorialSwipe, TheStrokeEndsAt450AndTheReturnAt50) {
  World w;
  w.place["room_plain"] = [] { rt::create<swipe>(50, 800); };
  ASSERT_TRUE(w.enter("room_plain"));
  w.run(39 + 60);  // the stroke lasts 1 s
  EXPECT_NEAR(hand()->x, 450, 1e-9);
  w.run(128 - 99 + 24);  // the return lasts 0.4 s
  EXPECT_NEAR(hand()->x, 50, 1e-9);
}

TEST(TutorialSwipe, InRoom47ItStandsLowerAndTurnsUpwardAfterARightwardMove) {
  World w;
  w.place["room47"] = [] { rt::create<swipe>(50, 800); };
  ASSERT_TRUE(w.enter("room47"));
  EXPECT_EQ(hand()->y, 900);
  w.run(50);  // mid-way through a rightward stroke
  hand()->image_angle = 90;  // what the square does on a rightward move
  w.run(128 - 50);
  EXPECT_EQ(hand()->x, 350);  // the return is vertical already
  EXPECT_NEAR(hand()->y, 800, 1e-9);
  w.run(24);
  EXPECT_NEAR(hand()->y, 1000, 1e-9);
  w.run(39 - 24);
  EXPECT_EQ(hand()->x, 350);
  EXPECT_NEAR(hand()->y, 1000, 1e-9);  // the upward stroke starts at the bottom
  w.run(60);
  EXPECT_NEAR(hand()->y, 800, 1e-9);
  EXPECT_EQ(hand()->x, 350);
}

TEST(TutorialSwipe, TheUpKeyFlipsTheStrokeDirection) {
  World w;
  w.place["room_plain"] = [] { rt::create<swipe>(50, 800); };
  ASSERT_TRUE(w.enter("room_plain"));
  w.h->key(rt::key::up);
  w.run(1);
  EXPECT_EQ(hand()->image_angle, 90);
  w.h->key(rt::key::up);
  w.run(1);
  EXPECT_EQ(hand()->image_angle, 0);
}

TEST(TutorialSwipe, TheTrailIsLitByTheTouchAndFadesWithin50Frames) {
  World w;
  w.place["room_plain"] = [] { rt::create<swipe>(50, 800); };
  ASSERT_TRUE(w.enter("room_plain"));
  w.run(1);
  EXPECT_EQ(hand()->alpha, 0);  // the creation value 0.6 is overwritten at once
  EXPECT_EQ(hand()->can_alpha, 1);
  w.run(28);
  EXPECT_EQ(hand()->alpha, 0);
  w.run(1);  // the touch
  EXPECT_NEAR(hand()->alpha, 0.98, 1e-9);
  EXPECT_EQ(hand()->can_alpha, 0);
  w.run(48);
  EXPECT_NEAR(hand()->alpha, 0.02, 1e-9);
  w.run(1);
  EXPECT_NEAR(hand()->alpha, 0, 1e-9);
  w.run(98 - 79);  // the hand opens: dark and ready again
  EXPECT_EQ(hand()->alpha, 0);
  EXPECT_EQ(hand()->can_alpha, 1);
}
