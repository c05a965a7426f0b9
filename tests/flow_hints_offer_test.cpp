// The hint offers (the bubble beside the square with its take-help and close buttons) and the
// boxed-in help (the probes of the check and the hand at the restart button).
#include <gtest/gtest.h>

#include "flow/hint_offer.h"
#include "flow/hints.h"
#include "flow/retry_hand.h"
#include "play/stuck.h"
#include "play/trail.h"
#include "tests/existing.h"
#include "tests/flow_ingame_world.h"
#include "tests/tween_samples.h"

using namespace ingame;

namespace {

struct OfferCase {
  const char* room;
  double retry;
  int square_c;       // the square's column (x = 54c + 27); 0: exactly the room's middle
  bool bubble;
  const char* text;
  double dx, triangle;  // the bubble's x offset from the square, and its pointer offset
  double retry_after;
};

class HintOffer : public ::testing::TestWithParam<OfferCase> {};

}  // namespace

TEST_P(HintOffer, MadeBesideTheSquareAndRetryMovesOnInEveryCase) {
  const OfferCase& c = GetParam();
  RoomPlan plan(c.room);
  plan.square_c = c.square_c == 0 ? 4 : c.square_c;
  World w({plan});
  w.start();
  w.h->run();
  if (c.square_c == 0) w.sq().x = 288;
  game_state.retry = c.retry;
  make_hint_offers();
  EXPECT_EQ(game_state.retry, c.retry_after);
  vumble_text* b = rt::first<vumble_text>();
  ASSERT_EQ(b != nullptr, c.bubble);
  if (!b) return;
  EXPECT_EQ(b->text, c.text);
  EXPECT_EQ(b->x, w.sq().x + c.dx);
  EXPECT_EQ(b->y, w.sq().y - 190);
  EXPECT_EQ(b->triangle, c.triangle);
  EXPECT_EQ(b->spd, 0.3);
  EXPECT_EQ(b->padding, 16);
  EXPECT_EQ(b->boxwidth, b->text_width + 32);
}

INSTANTIATE_TEST_SUITE_P(
    Offers, HintOffer,
    ::testing::Values(OfferCase{"room8", 5, 4, true, "Take Help Here", -50, 20, 6},
                      OfferCase{"room8", 11, 4, true, "Please Take Help", -50, 20, 12},
                      OfferCase{"room8", 5, 6, true, "Take Help Here", -220, 200, 6},
                      OfferCase{"room8", 5, 0, false, "", 0, 0, 6},     // exactly the middle
                      OfferCase{"room45", 5, 4, false, "", 0, 0, 6},    // level 1
                      OfferCase{"room22", 11, 4, false, "", 0, 0, 12},  // level 2
                      OfferCase{"room8", 4, 4, false, "", 0, 0, 4}, OfferCase{"room8", 6, 4, false, "", 0, 0, 6}));

TEST(HintOfferBubble, NoOfferWithoutASquare) {
  RoomPlan plan("room8");
  plan.square = false;
  World w({plan});
  w.start();
  game_state.retry = 5;
  make_hint_offers();
  EXPECT_FALSE(rt::exists<vumble_text>());
  EXPECT_EQ(game_state.retry, 6);
}

namespace {

vumble_text& offer_bubble(World& w) {
  w.h->run();
  game_state.retry = 5;
  make_hint_offers();
  return existing<vumble_text>();
}

}  // namespace

TEST(HintOfferBubble, TypesItsTextFreezesTheSquareAndMakesItsButtonsOnce) {
  World w;
  w.start();
  vumble_text& b = offer_bubble(w);
  w.h->run(10);
  EXPECT_EQ(b.print, "Tak") << "0.3 characters a frame";
  EXPECT_NEAR(b.alpha, 0.3, 1e-9);
  ASSERT_EQ(rt::count<vumble_ad>(), 1);
  ASSERT_EQ(rt::count<vumble_close>(), 1);
  EXPECT_EQ(existing<vumble_ad>().x, b.x + b.boxwidth / 2);
  EXPECT_EQ(existing<vumble_ad>().y, b.y + 80);
  EXPECT_EQ(existing<vumble_close>().x, b.x + 10 + b.boxwidth);
  EXPECT_EQ(existing<vumble_close>().y, b.y - 10);
  w.h->run(60);
  EXPECT_EQ(b.print, "Take Help Here");
  EXPECT_EQ(b.alpha, 1);
  EXPECT_EQ(rt::count<vumble_ad>(), 1);
  // No swipe is taken while the bubble is there.
  w.h->swipe(300, 800, 360, 800);
  w.h->run(10);
  EXPECT_EQ(w.sq().save_movement, 0);
}

TEST(HintOfferBubble, TakeHelpActsOnlyOnceFullyShownAndLeavesTheButtonsActive) {
  World w;
  w.start();
  offer_bubble(w);
  w.h->run(2);
  vumble_ad* ad = rt::first<vumble_ad>();
  ASSERT_NE(ad, nullptr);
  const double ax = ad->x, ay = ad->y;
  w.tap(ax, ay);
  EXPECT_FALSE(rt::exists<help_gui>()) << "not yet fully faded in";
  EXPECT_TRUE(rt::exists<vumble_text>());
  w.h->run(12);
  EXPECT_EQ(ad->alpha, 1);
  // Any release over it counts, wherever the press was.
  w.tap(ax - 200, ay - 200, ax, ay);
  ASSERT_TRUE(rt::exists<help_gui>());
  EXPECT_EQ(existing<help_gui>().x, ax);
  EXPECT_FALSE(rt::exists<vumble_text>());
  EXPECT_FALSE(rt::exists<vumble_ad>());
  EXPECT_FALSE(rt::exists<vumble_close>());
  EXPECT_EQ(w.gui().buttons_active, 1);
}

TEST(HintOfferBubble, CloseFadesEverythingOutAndFreesTheSquare) {
  World w;
  w.start();
  vumble_text& b = offer_bubble(w);
  w.h->run(40);
  vumble_close* c = rt::first<vumble_close>();
  ASSERT_NE(c, nullptr);
  w.tap(c->x, c->y);
  EXPECT_EQ(b.closing, 1);
  EXPECT_EQ(existing<vumble_ad>().closing, 1);
  int n = 0;
  while (rt::exists<vumble_text>() && n < 40) {
    w.h->run();
    ++n;
  }
  EXPECT_EQ(n + 1, 14) << "0.07 a frame, from the release frame on";
  EXPECT_FALSE(rt::exists<vumble_ad>());
  EXPECT_FALSE(rt::exists<vumble_close>());
  w.h->swipe(300, 800, 360, 800);
  EXPECT_EQ(w.sq().save_movement, 1);
}

// ---- the boxed-in help ----

namespace {

// A square on a board of w x h cells, the square in its top-left cell.
World boxed_world(int bw, int bh) {
  RoomPlan plan("room8");
  plan.board_w = bw;
  plan.board_h = bh;
  plan.square_c = 1;
  plan.square_r = 3;
  return World({plan});
}

// Runs until the square has made its check; returns it.
check_player_stuck* await_check(World& w) {
  for (int n = 0; n < 40 && !rt::exists<check_player_stuck>(); ++n) w.h->run();
  return rt::first<check_player_stuck>();
}

}  // namespace

TEST(BoxedIn, FourProbesInTheCheksFiftyFirstToEightyFirstStepsThenTheHand) {
  World w = boxed_world(1, 1);
  w.start();
  check_player_stuck* c = await_check(w);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->x, w.sq().x);
  EXPECT_EQ(c->image_xscale, 0.5);
  const int done_steps = c->time == 50 ? 0 : 50 - c->time;  // the check may already have stepped
  w.h->run(50 - done_steps);
  EXPECT_EQ(c->angle, 1) << "50 steps: nothing probed yet";
  const int expect_trig[] = {2, 3, 4};
  const double dx[] = {-50, 0, 50}, dy[] = {0, 50, 0};
  for (int p = 0; p < 3; ++p) {
    w.h->run();
    EXPECT_EQ(c->angle, p + 2);
    EXPECT_EQ(c->blocked_sides, expect_trig[p]);
    EXPECT_EQ(c->x, w.sq().x + dx[p]);
    EXPECT_EQ(c->y, w.sq().y + dy[p]);
    w.h->run(9);
    EXPECT_EQ(c->angle, p + 2) << "the next probe ten steps later";
  }
  EXPECT_FALSE(rt::exists<retry_hand>());
  w.h->run();  // the 81st step: the fourth probe, and the hand
  EXPECT_FALSE(rt::exists<check_player_stuck>());
  retry_hand* hand = rt::first<retry_hand>();
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->y, 100);
  w.h->run(100);
  EXPECT_EQ(hand->alpha, 1);
  EXPECT_GT(hand->y, 100);
  EXPECT_LT(hand->y, 160);
  EXPECT_EQ(rt::count<retry_hand>(), 1);
  // It bobs between 100 and 150, two seconds each way, without end.
  expect_samples(*w.h, {{20, 150}, {140, 100}, {260, 150}, {380, 100}}, [hand] { return hand->y; }, "the hand's y");
}

TEST(BoxedIn, NoHandWithAnOpenSideOrInHintMode) {
  World open = boxed_world(2, 1);
  open.start();
  ASSERT_NE(await_check(open), nullptr);
  open.h->run(90);
  EXPECT_FALSE(rt::exists<check_player_stuck>());
  EXPECT_FALSE(rt::exists<retry_hand>());

  World hint = boxed_world(1, 1);
  hint.start();
  rt::create<help_arrow>(0, 0);
  ASSERT_NE(await_check(hint), nullptr);
  hint.h->run(90);
  EXPECT_FALSE(rt::exists<retry_hand>());
}

TEST(BoxedIn, ABreakingBarsEffectCountsAsABlockedSideWhileItIsThere) {
  for (bool with_effect : {true, false}) {
    World w = boxed_world(2, 1);
    w.start();
    check_player_stuck* c = await_check(w);
    ASSERT_NE(c, nullptr);
    while (c->angle < 3) w.h->run();
    // The right-hand cell is free but for the effect of an expired bar, made just before the
    // right-hand probe.
    w.h->run(5);
    if (with_effect) rt::create<vumble_back_fake>(w.sq().x + 54, w.sq().y + 27);
    w.h->run(20);
    EXPECT_EQ(rt::exists<retry_hand>(), with_effect);
  }
}

TEST(BoxedIn, AMoveBeforeTheLastProbeRemovesTheCheck) {
  World w = boxed_world(3, 1);
  w.start();
  check_player_stuck* c = await_check(w);
  ASSERT_NE(c, nullptr);
  w.h->run(55);  // the first probe has run
  ASSERT_EQ(c->angle, 2);
  w.h->swipe(300, 800, 360, 800);
  w.h->run();
  EXPECT_FALSE(rt::exists<check_player_stuck>());
  EXPECT_FALSE(rt::exists<retry_hand>());
}
