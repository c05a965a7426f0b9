// The tutorial's caption and, in room49, its next button that leaves the tutorial.
#include <gtest/gtest.h>

#include "flow/tutorial.h"
#include "flow/widgets.h"
#include "tests/existing.h"
#include "tutorial_world.h"

using tuttest::World;

namespace {

// Looks the caption up anew on each call, so a check after some frames sees the caption of that
// moment.
tutorial_text* caption() { return &existing<tutorial_text>(); }

// A caption in room49 that has faded in completely.
void shown_caption(World& w) {
  ASSERT_TRUE(w.enter("room49"));
  spawn_tutorial_text(tutorial_texts::kComplete, 0.3, 65, 400, 0, 0);
  // Typing the 19 characters at 0.3 a frame takes 64 frames (19 / 0.3 = 63.3), so 70 leave the
  // text complete.
  w.run(70);
  ASSERT_EQ(caption()->alpha, 1);
}

}  // namespace

TEST(TutorialCaption, TypesFadesInAndStays) {
  World w;
  ASSERT_TRUE(w.enter("room47"));
  spawn_tutorial_text("Tutorial", 0.3, 220, 250, 200, 1);
  // Eight characters at 0.3 a frame come to 26.7, so the 27th frame completes the text.
  w.run(27);
  EXPECT_EQ(caption()->print, "Tutorial");
  w.run(600);
  ASSERT_NE(caption(), nullptr);
  EXPECT_EQ(caption()->alpha, 1);
  EXPECT_EQ(caption()->next, 0);
  EXPECT_EQ(caption()->font, 1);
}

TEST(TutorialCaption, TheCompletionTextCountsItsNoBreakSpace) {
  World w;
  ASSERT_TRUE(w.enter("room49"));
  spawn_tutorial_text(tutorial_texts::kComplete, 0.3, 65, 400, 0, 0);
  EXPECT_EQ(caption()->text_length, 19);
  EXPECT_EQ(caption()->font, 0);
  w.run(tuttest::typing_frames(19));
  EXPECT_EQ(caption()->print, tutorial_texts::kComplete);
}

TEST(TutorialCaption, ATapOnTheNextButtonClosesTheTutorialIn15Frames) {
  World w;
  shown_caption(w);
  w.h->press(288, 550);
  w.run(1);
  EXPECT_EQ(caption()->press_inside, 1);
  EXPECT_EQ(caption()->swell_done, 0);
  w.run(1);  // the grow tweens start at 1.2
  EXPECT_EQ(caption()->swell_done, 1);
  EXPECT_NEAR(caption()->image_xscale, 1.2, 1e-9);
  EXPECT_NEAR(caption()->image_yscale, 1.2, 1e-9);
  w.h->release(290, 548);
  w.run(1);
  EXPECT_EQ(caption()->was_tapped, 1);
  EXPECT_EQ(caption()->press_inside, 0);
  EXPECT_EQ(caption()->ready, 1);
  EXPECT_NEAR(caption()->image_xscale, 1.4, 1e-9);  // the shrink tween starts from 1.4
  // rec_alpha gains 0.07 a frame: 14 frames give 0.98 and the room stays; the 15th passes 1 and
  // the room changes.
  w.run(14);
  EXPECT_NEAR(caption()->rec_alpha, 0.98, 1e-9);
  EXPECT_EQ(rt::room_name(), "room49");
  w.run(1);
  EXPECT_EQ(rt::room_name(), "rm_level_select1");
}

TEST(TutorialCaption, TheButtonFiresOnlyForAReleaseNearThePress) {
  struct Case { double px, py, rx, ry; bool fires; const char* what; };
  // The limit is 80 px on each axis between press and release, not along the diagonal, which is
  // 113 px in the second case. The press at y 631 fires because its release at 560 is 71 px away.
  const Case cases[] = {
      {288, 550, 288, 550, true, "a tap on the button"},
      {208, 470, 288, 550, true, "a press 80 px off on both axes, outside the button"},
      {207, 550, 288, 550, false, "a press 81 px to the left"},
      {288, 631, 288, 560, true, "a press 71 px below, release inside"},
      {288, 550, 288, 700, false, "a release outside the button"},
      {100, 100, 288, 550, false, "a drag from far away"},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh world, since a tap that fires begins to leave the room.
    World w;
    shown_caption(w);
    w.h->press(c.px, c.py);
    w.run(1);
    w.h->release(c.rx, c.ry);
    w.run(1);
    EXPECT_EQ(caption()->was_tapped, c.fires ? 1 : 0) << c.what;
  }
}

TEST(TutorialCaption, OutsideRoom49ItHasNoButton) {
  World w;
  ASSERT_TRUE(w.enter("room47"));
  spawn_tutorial_text("Tutorial", 0.3, 220, 250, 200, 1);
  w.run(70);
  w.h->press(288, 550);
  w.run(1);
  w.h->release(288, 550);
  // In room49 a tap changes the room 15 frames after the release frame, so 20 frames are enough to
  // show that nothing was started here.
  w.run(20);
  EXPECT_EQ(caption()->was_tapped, 0);
  EXPECT_EQ(caption()->press_inside, 0);
  EXPECT_EQ(rt::room_name(), "room47");
}
