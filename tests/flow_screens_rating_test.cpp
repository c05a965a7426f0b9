// The rating prompt: its opening, taps remembered until it is fully shown, the three answers
// and the square held while it is open.
#include <gtest/gtest.h>

#include "flow/rating.h"
#include "flow_screens_world.h"
#include "play/square.h"
#include "runtime/web.h"
#include "tests/existing.h"

namespace {

using screens_test::World;

struct PromptWorld : World {
  PromptWorld() : World({}, {{"level_test", [] { rt::create<vumble>(100, 500); }}}) {}
  rating_prompt* open() {
    EXPECT_TRUE(enter("room_game_intro"));
    rt::room_goto("level_test");
    run(2);
    return rt::create<rating_prompt>(0, 0);
  }
};

// A tap on a button: press and release on its centre (GUI and room coincide here). The
// button hears the release in the GUI drawing and acts in the next frame's step.
template <class B>
void tap_button(World& w) {
  const B* b = rt::first<B>();
  ASSERT_TRUE(b);
  w.tap(b->x, b->y);
}

TEST(FlowRating, OpensOverThirtySevenStepsAndHoldsTheSquare) {
  PromptWorld w;
  rating_prompt* p = w.open();
  EXPECT_EQ(rt::count<never>() + rt::count<rate_ok>() + rt::count<cancel>(), 3);
  EXPECT_EQ(existing<vumble>().movement, 0);
  w.run(36);
  EXPECT_LT(p->bulb_alpha, 1);
  EXPECT_EQ(existing<vumble>().movement, 0);
  w.run(1);
  EXPECT_TRUE(rt::approx_eq(p->bulb_alpha, 1));
  EXPECT_TRUE(rt::approx_eq(existing<never>().image_alpha, 1));
  EXPECT_NEAR(existing<rate_ok>().image_xscale, 1.1, 1e-9);
  w.run(60);
  EXPECT_NEAR(p->image_yscale, 200, 1e-9);  // the box has grown
}

TEST(FlowRating, TapDuringTheFadeInActsWhenFullyShown) {
  PromptWorld w;
  rating_prompt* p = w.open();
  w.run(10);
  tap_button<cancel>(w);  // 12 steps in
  EXPECT_TRUE(rt::exists<cancel>());
  EXPECT_EQ(existing<cancel>().was_tapped, 1);
  EXPECT_EQ(existing<active>().rating_asked, 0);
  w.run(24);  // the 36th step
  EXPECT_TRUE(rt::exists<cancel>());
  w.run(1);  // the 37th: fully shown
  EXPECT_FALSE(rt::exists<cancel>());
  EXPECT_EQ(existing<active>().rating_asked, 1);
  EXPECT_EQ(p->closing, 1);
  EXPECT_EQ(game_state.rating, 0);
  w.run(19);
  EXPECT_TRUE(rt::exists<rating_prompt>());
  w.run(1);  // closed in 20 frames; the square is free again
  EXPECT_FALSE(rt::exists<rating_prompt>());
  EXPECT_FALSE(rt::exists<never>());
  EXPECT_EQ(existing<vumble>().movement, 1);
}

TEST(FlowRating, NeverSavesTheRatingAndTheRateButtonGoesAtOnce) {
  PromptWorld w;
  w.open();
  w.run(40);
  tap_button<never>(w);
  w.run(1);
  EXPECT_EQ(game_state.rating, 1);
  EXPECT_EQ(w.saved("rating"), 1);
  EXPECT_FALSE(rt::exists<never>());
  EXPECT_FALSE(rt::exists<rate_ok>());
  EXPECT_TRUE(rt::exists<cancel>());  // it follows the closing prompt away
  w.run(20);
  EXPECT_FALSE(rt::exists<cancel>());
}

TEST(FlowRating, RateOpensTheStorePageAndSaves) {
  PromptWorld w;
  w.open();
  w.run(40);
  rt::clear_opened_urls();
  tap_button<rate_ok>(w);
  w.run(1);
  EXPECT_EQ(rt::opened_urls().size(), 1u);
  EXPECT_EQ(w.saved("rating"), 1);
}

TEST(FlowRating, TwoTapsDuringTheFadeInBothActInOrder) {
  PromptWorld w;
  w.open();
  w.run(5);
  tap_button<never>(w);
  tap_button<cancel>(w);
  w.run(40);
  EXPECT_EQ(game_state.rating, 1);
  EXPECT_EQ(existing<active>().rating_asked, 1);
}

TEST(FlowRating, ReleaseFarFromThePressIsNoTapAndTheClosingTakesNone) {
  PromptWorld w;
  rating_prompt* p = w.open();
  w.run(40);
  const never* n = rt::first<never>();
  ASSERT_NE(n, nullptr);
  w.h->press(n->x + 81, n->y);
  w.run();
  w.h->release(n->x, n->y);
  w.run(2);
  EXPECT_EQ(existing<never>().was_tapped, 0);
  // A press outside the button and a release inside, within 80 pixels, is a tap.
  w.h->press(n->x + 80, n->y - 80);
  w.run();
  w.h->release(n->x, n->y);
  w.run(2);
  EXPECT_EQ(game_state.rating, 1);
  (void)p;
}

TEST(FlowRating, TapWhileClosingIsNeverCarriedOut) {
  PromptWorld w;
  rating_prompt* p = w.open();
  w.run(40);
  p->closing = 1;
  w.run(1);
  tap_button<never>(w);
  w.run(30);
  EXPECT_EQ(game_state.rating, 0);
}

}  // namespace
