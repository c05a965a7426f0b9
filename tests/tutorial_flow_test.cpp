// The whole tutorial in the game's own rooms: room46's greeting, zoom and bubbles, the swipe
// hand and the square, room47's bubble and upward hand, and room49's end and next button.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/setup.h"
#include "flow/retry_hand.h"
#include "flow/tutorial.h"
#include "flow/veil.h"
#include "play/camera.h"
#include "play/goal.h"
#include "play/square.h"
#include "play/stuck.h"
#include "play/walls.h"
#include "runtime/assets.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/game_state.h"
#include "tests/existing.h"

namespace {

struct Game {
  std::unique_ptr<rt::Harness> h;
  Game() {
    rt::debug_log_set_quiet(true);
    game_state = GameState{};
    h = std::make_unique<rt::Harness>([](rt::Game& g) { vumbly_setup(g); });
  }
  // Runs frames until `done` holds (checked after each frame); the number of frames run, or -1
  // when `limit` frames did not do it.
  int run_until(const std::function<bool()>& done, int limit) {
    for (int n = 1; n <= limit; ++n) {
      h->run(1);
      if (done()) return n;
    }
    return -1;
  }
  // Waits for the square to rest and swipes it; `dx`, `dy` on the screen.
  void move(double dx, double dy) {
    ASSERT_GT(run_until([] { const vumble* v = rt::first<vumble>(); return v && v->movement == 1; }, 300), 0);
    h->swipe(288, 512, 288 + dx, 512 + dy);
  }
  // Plays moves until the room changes.
  void finish_room(std::initializer_list<std::pair<double, double>> moves) {
    const std::string room = rt::room_name();
    for (auto [dx, dy] : moves) move(dx, dy);
    ASSERT_GT(run_until([&] { return rt::room_name() != room; }, 600), 0) << "still in " << room;
  }
};

const gui_text* bubble_saying(const char* text) {
  const gui_text* b = rt::first<gui_text>();
  return b && b->text == text ? b : nullptr;
}

}  // namespace

TEST(TutorialFlow, TheFirstRoomGreetsZoomsOutAndHandsOverToTheSquare) {
  Game g;
  ASSERT_TRUE(g.h->enter("room46"));
  EXPECT_EQ(rt::count<vumble_tut>(), 1);
  EXPECT_FALSE(rt::exists<vumble>());
  // The square greets the player above the opaque veils, inside the zoomed-in view.
  const vumble_tut* tut = rt::first<vumble_tut>();
  ASSERT_NE(tut, nullptr);
  EXPECT_LT(tut->depth, existing<start>().depth);
  EXPECT_GE(tut->x - 27, rt::view().x);
  EXPECT_LE(tut->x + 27, rt::view().x + rt::view().w);
  // Blinks (65 steps), then the greeting.
  EXPECT_EQ(g.run_until([] { return bubble_saying(tutorial_texts::kGreeting) != nullptr; }, 200), 65);
  EXPECT_EQ(existing<gui_text>().maxlength, 360);
  // Typed in 117 frames and held 60: the zoom veil.
  EXPECT_EQ(g.run_until([] { return rt::exists<start_tut>(); }, 400), 116 + 59);
  // Fades in over 100 frames; the controller then zooms out in 32.
  EXPECT_EQ(g.run_until([] { return existing<control>().small_screen == 1; }, 400), 100);
  EXPECT_EQ(rt::view().h, 640);
  EXPECT_EQ(g.run_until([] { return existing<start_tut>().holding == 0; }, 400), 32);
  EXPECT_EQ(rt::view().w, 576);
  EXPECT_EQ(rt::view().h, 1024);
  ASSERT_EQ(rt::count<tutorial_text>(), 1);
  EXPECT_EQ(existing<tutorial_text>().text, "Tutorial");
  EXPECT_EQ(existing<tutorial_text>().maxlength, 744);  // made on the 32nd zoom frame's view
  EXPECT_NEAR(existing<start_tut>().alpha, 1.30, 1e-9);  // it rose to 1.31 and fell once
  EXPECT_EQ(game_state.main_tut, 0);
  // The veil fades out from 1.31 in 131 frames (the first in the frame of the release) and
  // raises the step.
  EXPECT_EQ(g.run_until([] { return !rt::exists<start_tut>(); }, 400), 130);
  EXPECT_EQ(game_state.main_tut, 1);
  // The fade-in veil now clears in 125 frames and shows the gate's bubble above the goal.
  EXPECT_EQ(g.run_until([] { return !rt::exists<start>(); }, 400), 125);
  const gui_text* gate = bubble_saying(tutorial_texts::kGate);
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->triangle, 360);
  EXPECT_EQ(gate->x, existing<vumble_tut>().x);
  // The view now shows the room as the GUI layer lies: the bubble's pointer stands over the gate.
  EXPECT_NEAR(gate->x + gate->triangle, existing<reach>().x, 27);
  // Typed 90 (from its own frame on), held 60, faded 20: then "Swipe to Move" and step 2.
  EXPECT_EQ(g.run_until([] { return bubble_saying(tutorial_texts::kSwipe) != nullptr; }, 400), 89 + 59 + 19);
  EXPECT_EQ(game_state.main_tut, 2);
  EXPECT_EQ(rt::count<tutorial_text>(), 1);  // the caption was shown once only
  // Typed in 44 frames: the hand; 60 frames later the square.
  EXPECT_EQ(g.run_until([] { return rt::exists<swipe>(); }, 200), 44);
  EXPECT_EQ(g.run_until([] { return rt::exists<vumble>(); }, 200), 60);
  EXPECT_FALSE(rt::exists<vumble_tut>());
  EXPECT_EQ(rt::count<swipe>(), 1);
}

TEST(TutorialFlow, ThreeRoomsEndInTheNextButtonThatOpensTheLevelSelect) {
  Game g;
  ASSERT_TRUE(g.h->enter("room46"));
  ASSERT_GT(g.run_until([] { return rt::exists<vumble>(); }, 2000), 0);
  g.finish_room({{120, 0}});
  ASSERT_EQ(rt::room_name(), "room47");
  EXPECT_EQ(rt::count<gui_text_tri>(), 1);
  {
    // The "Tutorial" caption's box (on the GUI layer; the room's view stands 40 px down once
    // placed) stays clear of the board's walls.
    g.h->run(1);
    ASSERT_EQ(rt::view().y, 40);
    const tutorial_text* cap = rt::first<tutorial_text>();
    ASSERT_NE(cap, nullptr);
    const double dy = rt::view().y;
    const double left = cap->x - 20, right = cap->x + 20 + cap->boxwidth;
    const double top = cap->y - 20 + dy, bottom = cap->y + 20 + cap->boxheight + dy;
    rt::each<wall_collision>([&](wall_collision& wall) {
      const auto b = wall.bbox();
      EXPECT_TRUE(b[2] <= left || b[0] >= right || b[3] <= top || b[1] >= bottom)
          << "a wall at (" << b[0] << ", " << b[1] << ") under the caption";
    });
  }
  EXPECT_EQ(rt::count<swipe>(), 1);
  EXPECT_EQ(existing<swipe>().y, 900);
  g.move(120, 0);
  g.h->run(1);
  EXPECT_EQ(existing<swipe>().image_angle, 90);  // the hand now shows upward strokes
  g.finish_room({{0, -120}});
  ASSERT_EQ(rt::room_name(), "room49");
  EXPECT_FALSE(rt::exists<tutorial_text>());
  // Down through the lower rube, round the block and along the top through the other, then
  // down into the gate.
  for (auto [dx, dy] : {std::pair{0.0, 120.0}, {-120.0, 0.0}, {0.0, -120.0}, {120.0, 0.0}, {0.0, 120.0}})
    g.move(dx, dy);
  ASSERT_GT(g.run_until([] { return rt::exists<tutorial_text>(); }, 600), 0);
  EXPECT_EQ(rt::room_name(), "room49");  // no panel, and the room does not go on by itself
  EXPECT_EQ(game_state.tut, 1);
  EXPECT_EQ(game_state.main_tut, 4);
  const tutorial_text* done = rt::first<tutorial_text>();
  ASSERT_NE(done, nullptr);
  EXPECT_EQ(done->text, tutorial_texts::kComplete);
  g.h->run(120);
  EXPECT_EQ(rt::room_name(), "room49");
  g.h->press(288, 550);
  g.h->run(1);
  g.h->release(288, 550);
  g.h->run(1);
  EXPECT_EQ(existing<tutorial_text>().was_tapped, 1);
  EXPECT_EQ(g.run_until([] { return rt::room_name() != "room49"; }, 100), 15);
  EXPECT_EQ(rt::room_name(), "rm_level_select1");
}

// Up and left in the last tutorial room leave the gate out of reach; three moves more box the
// square in. The boxed-in hand points at the restart button, which starts the room again, and
// the tutorial can be finished.
TEST(TutorialFlow, ABoxedInSquareRestartsTheLastRoomAndTheTutorialGoesOn) {
  Game g;
  ASSERT_TRUE(g.h->enter("room49"));
  for (auto [dx, dy] : {std::pair{0.0, -120.0}, {-120.0, 0.0}, {0.0, 120.0}, {120.0, 0.0}, {0.0, -120.0}})
    g.move(dx, dy);
  ASSERT_GT(g.run_until([] { return rt::exists<retry_hand>(); }, 300), 0) << "boxed in";
  g.h->press(288, 40);  // where the hand points
  g.h->run(1);
  g.h->release(288, 40);
  g.h->run(2);
  EXPECT_EQ(rt::room_name(), "room49");
  EXPECT_FALSE(rt::exists<retry_hand>()) << "the room was built afresh";
  EXPECT_EQ(game_state.retry, 0);
  for (auto [dx, dy] : {std::pair{0.0, 120.0}, {-120.0, 0.0}, {0.0, -120.0}, {120.0, 0.0}, {0.0, 120.0}})
    g.move(dx, dy);
  ASSERT_GT(g.run_until([] { return rt::exists<tutorial_text>(); }, 600), 0);
  EXPECT_EQ(game_state.tut, 1);
  EXPECT_EQ(game_state.main_tut, 4);
}

// The first room's square comes after its greeting and zoom; its restart plays them again and
// leads to the square once more, with the game music going on as one copy.
TEST(TutorialFlow, TheFirstRoomsRestartPlaysItsOpeningAgain) {
  Game g;
  ASSERT_TRUE(g.h->enter("room46"));
  ASSERT_GT(g.run_until([] { return rt::exists<vumble>(); }, 2000), 0);
  ASSERT_EQ(game_state.main_tut, 2);
  const int bg = rt::snd("bg");
  const int plays = g.h->audio().plays_of(bg);
  g.h->press(288, 40);
  g.h->run(1);
  g.h->release(288, 40);
  g.h->run(2);
  EXPECT_EQ(rt::room_name(), "room46");
  EXPECT_TRUE(rt::exists<vumble_tut>());
  EXPECT_EQ(game_state.main_tut, 0);
  EXPECT_EQ(g.h->audio().plays_of(bg), plays) << "the game music is not started twice";
  ASSERT_GT(g.run_until([] { return rt::exists<vumble>(); }, 2000), 0);
  EXPECT_EQ(game_state.main_tut, 2);
  EXPECT_EQ(rt::count<swipe>(), 1);
  g.finish_room({{120, 0}});
  EXPECT_EQ(rt::room_name(), "room47");
}
