// The ending's sequence: the flight, the farewell text, the veil and the finale with its rating.
#include <gtest/gtest.h>

#include "flow/rating.h"
#include "flow_screens_world.h"
#include "runtime/web.h"
#include "tests/existing.h"

namespace {

using screens_test::World;

void enter_ending(World& w, std::initializer_list<std::pair<const char*, double>> save = {}) {
  w.save(save);
  ASSERT_TRUE(w.h->enter(73));
  ASSERT_EQ(w.room(), "room_end");
}

TEST(FlowEnding, TheSequenceRunsToItsTimeline) {
  World w;
  enter_ending(w);
  EXPECT_TRUE(rt::exists<active>());  // the ending makes the controller when none exists
  const end_text* text = rt::first<end_text>();
  ASSERT_TRUE(text);
  EXPECT_EQ(text->text_length, 67);
  EXPECT_EQ(text->spd, 0.3);

  w.run(99);
  EXPECT_GT(existing<end>().alpha, 0);
  w.run(1);  // 100: the veil is clear
  EXPECT_TRUE(rt::approx_eq(existing<end>().alpha, 0));
  w.run(123);  // 223
  EXPECT_LT(existing<end_text>().time, 67);
  w.run(1);  // 224: the text is complete
  EXPECT_EQ(existing<end_text>().print, existing<end_text>().text);
  EXPECT_EQ(existing<end_text>().next, 1);
  w.run(25);  // 249
  EXPECT_FALSE(rt::exists<game_end_effect>());
  w.run(1);  // 250: the square stretches and the flash bursts
  EXPECT_TRUE(rt::exists<game_end_effect>());
  EXPECT_EQ(existing<vumble_character>().image_yscale, 3);
  EXPECT_EQ(existing<vumble_character>().spd, -20);
  w.run(5);  // 255: the square speeds up
  EXPECT_EQ(existing<vumble_character>().spd, -40);
  EXPECT_EQ(rt::count<game_end_effect>(), 1);
  w.run(147);  // 402
  EXPECT_TRUE(rt::approx_eq(existing<end_text>().alpha, 1));
  w.run(1);  // 403: the text starts to fade
  EXPECT_NEAR(existing<end_text>().alpha, 0.975, 1e-9);
  w.run(38);  // 441
  EXPECT_TRUE(rt::exists<end_text>());
  w.run(1);  // 442: it is gone and the veil closes again
  EXPECT_FALSE(rt::exists<end_text>());
  EXPECT_EQ(existing<end>().closing, 1);
  w.run(99);  // 541
  EXPECT_EQ(existing<vumble_end>().finale, 0);
  w.run(1);  // 542: opaque; the finale starts
  EXPECT_EQ(existing<vumble_end>().finale, 1);
  EXPECT_GT(existing<vumble_end>().scale, 0);
}

TEST(FlowEnding, FinaleBlinksThenFadesInSmileThanksAndRating) {
  World w;
  enter_ending(w);
  w.run(541);
  vumble_end* fin = rt::first<vumble_end>();
  ASSERT_NE(fin, nullptr);
  // The eye opens (10 steps at 0.1), shuts (7 at 0.15), opens (11), shuts (7) and opens (10).
  w.run(44);
  EXPECT_EQ(fin->smile, 0);
  EXPECT_EQ(fin->blink_move, 3);
  w.run(1);
  EXPECT_EQ(fin->blink_move, 4);
  EXPECT_EQ(fin->smile, 1);
  EXPECT_NEAR(fin->alpha, 0.01, 1e-12);
  w.run(99);
  EXPECT_TRUE(rt::approx_eq(fin->alpha, 1));
  EXPECT_NEAR(fin->text_alpha, 0.01, 1e-9);
  w.run(98);
  EXPECT_FALSE(rt::exists<rate_ok>());
  w.run(1);
  EXPECT_TRUE(rt::approx_eq(fin->text_alpha, 1));
  ASSERT_TRUE(rt::exists<rate_ok>());
  EXPECT_EQ(existing<rate_ok>().x, 288);
  EXPECT_EQ(existing<rate_ok>().y, 905);
  EXPECT_NEAR(existing<rate_ok>().image_alpha, 0.01, 1e-9);
  w.run(99);
  EXPECT_TRUE(rt::approx_eq(fin->rate_alpha, 1));
  w.run(100);
  EXPECT_TRUE(rt::exists<rate_ok>());  // the room stays on this screen
}

TEST(FlowEnding, RateTapDuringItsFadeInWaitsForFullAlpha) {
  World w;
  enter_ending(w);
  w.run(541 + 45 + 99 + 99 + 10);
  ASSERT_TRUE(rt::exists<rate_ok>());
  rt::clear_opened_urls();
  w.tap(288, 905);
  w.run(5);
  EXPECT_TRUE(rt::exists<rate_ok>());
  EXPECT_EQ(game_state.rating, 0);
  w.run(100);
  EXPECT_FALSE(rt::exists<rate_ok>());
  EXPECT_EQ(game_state.rating, 1);
  EXPECT_EQ(w.saved("rating"), 1);
  EXPECT_EQ(rt::opened_urls().size(), 1u);
}

TEST(FlowEnding, RatedGameGetsNoRateButton) {
  World w;
  enter_ending(w, {{"rating", 1}});
  w.run(1000);
  EXPECT_TRUE(rt::approx_eq(existing<vumble_end>().rate_alpha, 1));
  EXPECT_FALSE(rt::exists<rate_ok>());
}

TEST(FlowEnding, GameMusicStopsAndTheCameraFollowsTheSquareUntilItSpeedsUp) {
  World w;
  ASSERT_TRUE(w.enter("room_game_intro"));
  rt::audio().play(rt::snd("bg"), 1, true);
  rt::room_goto(73);
  w.run(1);
  EXPECT_FALSE(w.playing("bg"));
  w.run(10);
  const vumble_character* sq = rt::first<vumble_character>();
  ASSERT_NE(sq, nullptr);
  EXPECT_NEAR(rt::view().y, sq->y - 512, 1e-9);
  EXPECT_NEAR(rt::view().x, sq->x - 288, 1e-9);
  w.run(300);
  EXPECT_LT(existing<vumble_character>().y - rt::view().y, 0);  // gone off the top
}

// The farewell box stands inside the screen, its pointer under the square, which the camera
// keeps in the screen's middle; the scenery covers the view and its sky repeats upward.
TEST(FlowEnding, TheFarewellBoxStandsInsideTheScreenUnderTheSquare) {
  World w;
  enter_ending(w);
  w.run(2);
  const end_text* t = rt::first<end_text>();
  ASSERT_TRUE(t);
  EXPECT_GE(t->x - 20, 0) << "the box's left edge";
  EXPECT_LE(t->x + 20 + t->boxwidth, kScreenWidth) << "the box's right edge";
  const vumble_character* sq = rt::first<vumble_character>();
  ASSERT_NE(sq, nullptr);
  EXPECT_EQ(sq->x - rt::view().x, kScreenWidth / 2) << "the square in the screen's middle, above the pointer";
  for (int layer : {0, 1}) EXPECT_EQ(rt::rooms().background(layer).x, rt::view().x);
  EXPECT_TRUE(rt::rooms().background(0).vtiled);
}

TEST(FlowEnding, TextHelpers) {
  EXPECT_EQ(text_chars("Tutorial Complete#\xC2\xA0"), 19);
  EXPECT_EQ(text_prefix("ab\xC2\xA0" "c", 3), "ab\xC2\xA0");
  EXPECT_EQ(text_prefix("abc", 0), "");
  EXPECT_EQ(text_prefix("abc", 9), "abc");
}

}  // namespace
