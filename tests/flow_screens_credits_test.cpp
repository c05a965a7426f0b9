// The credits screen: its panel, the track lines and the back button.
#include <gtest/gtest.h>

#include "build_settings.h"
#include "flow_screens_world.h"
#include "runtime/web.h"
#include "tests/existing.h"

namespace {

using screens_test::World;

// Enters the credits with no step run there yet (the controller's preload results are
// delivered first, in the intro).
void enter_credits(World& w) {
  ASSERT_TRUE(w.enter("room_game_intro"));
  w.run(2);
  rt::room_goto("rm_developer");
  w.run(1);
  ASSERT_EQ(w.room(), "rm_developer");
}

TEST(FlowCredits, PanelOpensInThirtySevenSteps) {
  World w;
  enter_credits(w);
  const developer_intro* p = rt::first<developer_intro>();
  ASSERT_TRUE(p);
  EXPECT_EQ(rt::count<music_credit>(), 2);
  w.run(36);
  EXPECT_LT(existing<developer_intro>().bulb_alpha, 1);
  w.run(1);
  EXPECT_TRUE(rt::approx_eq(existing<developer_intro>().bulb_alpha, 1));
  EXPECT_TRUE(rt::approx_eq(existing<music_credit>().image_alpha, 1));
}

TEST(FlowCredits, TrianglesRiseInBurstsOfTenEveryFifteenFrames) {
  World w;
  enter_credits(w);
  w.run(1);
  EXPECT_EQ(rt::count<tri>(), 10);
  w.run(14);
  EXPECT_EQ(rt::count<tri>(), 10);
  w.run(1);
  EXPECT_EQ(rt::count<tri>(), 20);
}

TEST(FlowCredits, TrackLineOpensItsPageOnAnyReleaseOverIt) {
  World w;
  enter_credits(w);
  rt::clear_opened_urls();
  // During the fade-in, and with the press elsewhere.
  w.h->press(100, 900);
  w.run();
  w.h->release(290, 750);
  w.run();
  ASSERT_EQ(rt::opened_urls().size(), 1u);
  EXPECT_EQ(rt::opened_urls()[0], build_settings::music_url_2);
  w.tap(290, 700);
  ASSERT_EQ(rt::opened_urls().size(), 2u);
  EXPECT_EQ(rt::opened_urls()[1], build_settings::music_url_1);
}

TEST(FlowCredits, PressOnALineAndReleaseElsewhereOpensNothingAndShrinksIt) {
  World w;
  enter_credits(w);
  w.run(40);
  rt::clear_opened_urls();
  w.h->press(290, 700);
  w.run(20);
  EXPECT_GT(existing<music_credit>().image_xscale, 8.05);
  w.h->release(290, 900);
  w.run(30);
  EXPECT_TRUE(rt::opened_urls().empty());
  EXPECT_NEAR(existing<music_credit>().image_xscale, 8, 1e-9);
}

TEST(FlowCredits, BackButtonClosesThePanelAndReturnsToTheTitle) {
  World w;
  enter_credits(w);
  w.run(5);  // it acts while the panel still opens
  w.h->press(50, 131);
  w.run();
  w.h->release(50, 50);
  w.run();
  EXPECT_EQ(existing<developer_intro>().closing, 0);  // more than 80 px from the press
  w.tap(50, 50);
  EXPECT_EQ(existing<developer_intro>().closing, 1);
  w.run(6);  // the contents had reached 0.08 * 1 by then; closing takes a few frames
  EXPECT_EQ(w.room(), "rm_start");
}

TEST(FlowCredits, FromFullTheCloseTakesTwentyFrames) {
  World w;
  enter_credits(w);
  w.run(40);
  w.tap(50, 50);  // heard in the release frame's GUI drawing; the close starts next frame
  w.run(19);
  EXPECT_EQ(w.room(), "rm_developer");
  EXPECT_TRUE(rt::exists<tri>());  // the triangles keep rising
  w.run(1);
  EXPECT_EQ(w.room(), "rm_start");
}

}  // namespace
