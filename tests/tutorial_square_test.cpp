// The tutorial square's blinks, greeting and turn into the playable square; the zoom veil.
#include <gtest/gtest.h>

#include "flow/tutorial.h"
#include "play/camera.h"
#include "play/square.h"
#include "runtime/input.h"
#include "tests/existing.h"
#include "tutorial_world.h"

using tuttest::World;

TEST(TutorialSquare, OpensItsEyeAndBlinksTwiceIn65Steps) {
  World w;
  w.place["room46"] = [] { rt::create<vumble_tut>(288, 700); };
  ASSERT_TRUE(w.enter("room46"));
  struct Case { int step; int blink_move; int blink; };
  // Each half-blink takes 13 steps of 0.08 (0.08 x 13 = 1.04).
  const Case cases[] = {{12, -1, 0}, {13, 0, 1}, {26, 1, 0}, {39, 2, 1}, {52, 3, 0}, {64, 3, 0}};
  int done = 0;
  for (const Case& c : cases) {
    // The table holds steps counted from the start, so only the difference is run: 12 steps, then
    // 1, then 13.
    w.run(c.step - done);
    done = c.step;
    const vumble_tut* t = rt::first<vumble_tut>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->blink_move, c.blink_move) << "step " << c.step;
    EXPECT_EQ(t->blink, c.blink) << "step " << c.step;
  }
  EXPECT_FALSE(rt::exists<gui_text>());
  // Step 65 ends the fifth half-blink (5 x 13); it sets blink_move to 9 and makes the greeting,
  // which step 64 must not show yet.
  w.run(1);
  const vumble_tut* t = rt::first<vumble_tut>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->blink_move, 9);
  EXPECT_EQ(t->scale, 1);
  ASSERT_EQ(rt::count<gui_text>(), 1);
  const gui_text* hello = rt::first<gui_text>();
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(hello->text, "Hello My Name is Vumbly#'Vumbleton'");
  EXPECT_EQ(hello->x, 288);
  EXPECT_EQ(hello->y, 330);
  EXPECT_EQ(hello->triangle, 140);
  EXPECT_EQ(hello->maxlength, 360);  // wrapped at the zoomed-in view's width
  // The # that breaks the line counts as one character: 23 before it and 11 after it make 35.
  EXPECT_EQ(hello->text_length, 35);
  // Typing takes 117 frames (35 / 0.3), then the bubble holds for 60 and fades for 20, so it is
  // gone after 197.
  w.run(200);
  EXPECT_EQ(rt::count<gui_text>(), 0);  // greeted once; the greeting has gone
}

TEST(TutorialSquare, DoesNotGreetOverAnotherBubbleNorBlinkUnderTheZoomVeil) {
  World w;
  w.place["room46"] = [] { rt::create<vumble_tut>(288, 700); };
  ASSERT_TRUE(w.enter("room46"));
  spawn_text("x", 0.0, 0, 0, 0);  // a bubble that never finishes typing
  w.run(65);
  // The other bubble holds back just the greeting; the blinks still run to their end.
  EXPECT_EQ(existing<vumble_tut>().blink_move, 9);
  EXPECT_EQ(rt::count<gui_text>(), 1);

  World w2;
  w2.place["room46"] = [] {
    rt::create<vumble_tut>(288, 700);
    rt::create<start_tut>(0, 0);
  };
  ASSERT_TRUE(w2.enter("room46"));
  w2.run(50);
  // Without the veil, blink_move would be 2 by step 50; under it both values stay as they were at
  // creation.
  EXPECT_EQ(existing<vumble_tut>().scale, 0);
  EXPECT_EQ(existing<vumble_tut>().blink_move, -1);
}

TEST(TutorialSquare, TurnsIntoTheSquare60FramesAfterTheHandAppears) {
  World w;
  w.place["room_plain"] = [] { rt::create<vumble_tut>(135, 729); };
  ASSERT_TRUE(w.enter("room_plain"));
  // The wait is counted from the hand's appearance, so time stays 0 through these 100 frames.
  w.run(100);
  EXPECT_EQ(existing<vumble_tut>().time, 0);
  rt::create<swipe>(50, 800);
  w.run(59);
  ASSERT_TRUE(rt::exists<vumble_tut>());
  EXPECT_FALSE(rt::exists<vumble>());
  w.run(1);
  EXPECT_FALSE(rt::exists<vumble_tut>());
  ASSERT_EQ(rt::count<vumble>(), 1);
  EXPECT_EQ(existing<vumble>().x, 135);
  EXPECT_EQ(existing<vumble>().y, 729);
  // Another full wait must not make a second square.
  w.run(60);
  EXPECT_EQ(rt::count<vumble>(), 1);
}

namespace {
// A room46 with a camera controller that does nothing of its own, and a veil as the greeting
// makes it.
World& zoom_world(World& w) {
  // The room looks up its entry in place when it is built, so this has to be set before enter.
  w.place["room46"] = [] { rt::create<control>(0, 0); };
  // EXPECT_TRUE, because the ASSERT macros return without a value and cannot stand in a function
  // that returns a World&.
  EXPECT_TRUE(w.enter("room46"));
  start_tut* veil = rt::create<start_tut>(0, 0);
  // The veil's maker normally sets this. Left at 0, the veil would fade at once and never raise
  // main_tut.
  veil->begin_due = 1;
  return w;
}
}  // namespace

TEST(TutorialZoomVeil, FadesInOverAHundredFramesThenAsksForTheZoom) {
  World w;
  zoom_world(w);
  w.run(1);
  const start_tut* veil = rt::first<start_tut>();
  ASSERT_NE(veil, nullptr);
  EXPECT_EQ(veil->holding, 1);
  EXPECT_EQ(veil->begin_due, 0);
  EXPECT_EQ(veil->del_start, 1);
  EXPECT_NEAR(veil->alpha, 0.01, 1e-12);
  // At 0.01 a frame, 99 frames reach 0.99 and ask for nothing; the 100th reaches 1 and sets
  // small_screen.
  w.run(98);
  EXPECT_EQ(existing<control>().small_screen, 0);
  w.run(1);
  EXPECT_NEAR(veil->alpha, 1.0, 1e-9);
  EXPECT_EQ(existing<control>().small_screen, 1);
  // It goes on rising while it waits, asking every frame.
  existing<control>().small_screen = 0;
  // The flag was cleared by hand just before, so finding it at 1 again shows that the veil repeats
  // its request; 1.00 + 31 x 0.01 gives 1.31.
  w.run(31);
  EXPECT_NEAR(veil->alpha, 1.31, 1e-9);
  EXPECT_EQ(existing<control>().small_screen, 1);
}

TEST(TutorialZoomVeil, ReleasedItFadesOutFromWhereItRoseAndRaisesTheStep) {
  World w;
  zoom_world(w);
  w.run(131);
  existing<start_tut>().holding = 0;  // what the controller does when the zoom is over
  // The veil rose to 1.31 in 131 frames, so 130 frames of fading leave 0.01. The step is raised
  // when the veil goes, one frame later, and not before.
  w.run(130);
  ASSERT_TRUE(rt::exists<start_tut>());
  EXPECT_NEAR(existing<start_tut>().alpha, 0.01, 1e-9);
  EXPECT_EQ(game_state.main_tut, 0);
  w.run(1);
  EXPECT_FALSE(rt::exists<start_tut>());
  EXPECT_EQ(game_state.main_tut, 1);
}

TEST(TutorialZoomVeil, AVeilNotStartedByItsMakerFadesWithoutRaisingTheStep) {
  World w;
  ASSERT_TRUE(w.enter("room46"));
  rt::create<start_tut>(0, 0);  // begin_due left at 0
  // This room has no control, and the veil needs none: it is gone after 100 frames by itself.
  w.run(99);
  EXPECT_TRUE(rt::exists<start_tut>());
  w.run(1);
  EXPECT_FALSE(rt::exists<start_tut>());
  EXPECT_EQ(game_state.main_tut, 0);
}
