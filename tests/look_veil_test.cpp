/*
 * Checks the black cover that a start object lays over a room when it opens: how fast it clears,
 * what it leaves behind and what it draws. The Veil helper resets the game state, sets the
 * tutorial step and places a start in four rooms. A test therefore builds its Veil first, replaces
 * a placement if it needs more objects, and only then enters a room.
 */
#include <gtest/gtest.h>

#include "flow/tutorial.h"
#include "flow/veil.h"
#include "play/goal.h"
#include "state/game_state.h"
#include "tests/existing.h"
#include "tests/look_fixture.h"

using looktest::World;

namespace {

struct Veil {
  World w{{"rm_start", "room3", "room46", "room47"}};
  explicit Veil(double main_tut) {
    // game_state is global, so values from an earlier test would otherwise carry over into this
    // one.
    game_state = GameState{};
    game_state.main_tut = main_tut;
    for (const char* r : {"rm_start", "room3", "room46", "room47"}) w.place[r] = [] { rt::create<start>(0, 0); };
  }
  // Frames until the veil has removed itself (-1: still there after `limit`).
  int frames_to_clear(const std::string& room, int limit = 400) {
    w.enter(room);
    for (int k = 1; k <= limit; ++k) {
      w.run();
      // Checked after the frame has run, so k counts the frame in which the veil disappears.
      if (!rt::exists<start>()) return k;
    }
    return -1;
  }
};

TEST(FadeInVeil, FadeRatesByRoomAndTutorialStep) {
  struct C { double main_tut; const char* room; int frames; };
  // The frame counts follow from an alpha of 1 divided by the rate and rounded up: 1 / 0.008 =
  // 125, and 1 / 0.018 = 55.6 gives 56.
  const C cases[] = {
      {4, "room3", 125},    // 0.008 a frame
      {2, "room47", 125},
      {0, "room3", -1},     // held dark until the tutorial begins
      {0, "room46", -1},
      {0, "rm_start", 100}, // 0.01 a frame on the title
      {4, "rm_start", 56},  // 0.018 a frame
  };
  for (const C& c : cases) {
    Veil v(c.main_tut);
    EXPECT_EQ(v.frames_to_clear(c.room), c.frames) << c.room << " main_tut " << c.main_tut;
  }
}

TEST(FadeInVeil, AlphaFallsByItsRate) {
  Veil v(2);
  v.w.enter("room47");
  v.w.run(10);
  EXPECT_NEAR(existing<start>().alpha, 1 - 0.08, 1e-9);
}

TEST(FadeInVeil, GateOfLightBubbleAtTheEndOnlyInTheTutorialsFirstStep) {
  Veil v(1);
  v.w.place["room46"] = [] {
    rt::create<start>(0, 0);
    rt::create<vumble_tut>(200, 700)->blink_move = 9;  // it has greeted already
    rt::create<reach>(300, 400);
  };
  EXPECT_EQ(v.frames_to_clear("room46"), 125);
  ASSERT_EQ(rt::count<gui_text>(), 1);
  const gui_text* b = rt::first<gui_text>();
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->text, "This is the 'Gate of Light'");
  EXPECT_EQ(b->x, 200);
  EXPECT_EQ(b->y, 400 - 140);
  EXPECT_EQ(b->triangle, 360);
  EXPECT_DOUBLE_EQ(b->spd, 0.3);

  // The same three objects with the tutorial one step on: the veil clears just as fast but leaves
  // no text of either kind.
  Veil later(2);
  later.w.place["room47"] = [] {
    rt::create<start>(0, 0);
    rt::create<vumble_tut>(200, 700)->blink_move = 9;  // it has greeted already
    rt::create<reach>(300, 400);
  };
  EXPECT_EQ(later.frames_to_clear("room47"), 125);
  EXPECT_EQ(rt::count<gui_text>() + rt::count<gui_text_tri>(), 0);
}

TEST(FadeInVeil, CoversTheViewOverEverything) {
  // With main_tut at 0 the veil in room3 does not fade, so the alpha checked below is still
  // exactly 1 after a frame.
  Veil v(0);
  looktest::RecordingRenderer rec;
  v.w.enter("room3");
  v.w.h->set_renderer(&rec);
  v.w.run();
  auto d = rec.of("line_sprite");
  ASSERT_EQ(d.size(), 1u);
  EXPECT_EQ(d[0].x, 288);
  EXPECT_EQ(d[0].y, -100);
  EXPECT_EQ(d[0].xs, 30);
  EXPECT_EQ(d[0].ys, 60);
  EXPECT_EQ(d[0].colour, rt::c_black);
  EXPECT_EQ(d[0].alpha, 1);
  EXPECT_LT(existing<start>().depth, -1000);
  v.w.h->set_renderer(nullptr);
}

}  // namespace
