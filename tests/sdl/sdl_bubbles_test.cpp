// Speech bubbles and panels drawn by the desktop renderer: made of a nine-slice frame, a centre
// and a pointer, they fade as one picture, their pieces never lying over each other's paint.
#include <memory>
#include <string>

#include "art/art.h"
#include "flow/tutorial_text.h"
#include "flow/widgets.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/game.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/game_state.h"
#include "tests/existing.h"
#include "tests/sdl/sdl_fixture.h"

namespace {

using sdltest::Canvas;
using sdltest::Px;

const rt::Colour kBackdrop = rt::rgb(200, 60, 60);

::testing::AssertionResult same(Px a, Px b) {
  if (std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.r << ", " << a.g << ", " << a.b << ") against (" << b.r << ", " << b.g << ", "
                                       << b.b << ")";
}

// A bubble of the tutorial, its text typed and held, drawn halfway through its fade-out on a
// plain backdrop. Room47 makes the bubble whose pointer stands on top.
template <class Bubble>
std::unique_ptr<rt::Harness> draw_fading_bubble(Canvas& c, const char* room, double hold) {
  rt::debug_log_set_quiet(true);
  game_state = GameState{};
  game_state.main_tut = 4;
  auto hp = std::make_unique<rt::Harness>([room](rt::Game& g) {
    art::register_all();
    rt::Room r;
    r.name = room;
    r.colour = kBackdrop;
    r.place = [] { spawn_text("Swipe to Move", 0.3, 120, 400, 60); };
    g.rooms().add(r);
  });
  rt::Harness& h = *hp;
  h.set_renderer(&c.r());
  EXPECT_TRUE(h.enter(room));
  Bubble* b = rt::first<Bubble>();
  if (!b) {
    ADD_FAILURE() << "no bubble";
    return hp;
  }
  b->time = b->text_length;
  b->print = b->text;
  b->next = hold;
  b->hold_done = 1;
  b->alpha = 0.55;  // this frame's fade takes it to 0.5
  h.run();
  EXPECT_NEAR(b->alpha, 0.5, 1e-9);
  return hp;
}

// Points of a box's fill between its rim and its text, near the rim and further in, on all four
// sides: the fill is one colour all over.
void expect_even_fill(Canvas& c, const speech_bubble& b, double x, double y) {
  const double x0 = x - 20, y0 = y - 20, x1 = x + 20 + b.boxwidth, y1 = y + 20 + b.boxheight;
  const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  const Px ref = c.at(int(x0 + 34), int(my));
  for (double in : {21.0, 26.0, 34.0}) {
    SCOPED_TRACE(testing::Message() << in << " px inside the box's edge");
    EXPECT_TRUE(same(c.at(int(x0 + in), int(my)), ref)) << "left";
    EXPECT_TRUE(same(c.at(int(x1 - in), int(my)), ref)) << "right";
    EXPECT_TRUE(same(c.at(int(mx), int(y0 + in)), ref)) << "top";
    EXPECT_TRUE(same(c.at(int(mx), int(y1 - in)), ref)) << "bottom";
    EXPECT_TRUE(same(c.at(int(x0 + in), int(y0 + in)), ref)) << "top left";
    EXPECT_TRUE(same(c.at(int(x1 - in), int(y1 - in)), ref)) << "bottom right";
  }
  // The fill is there, half shown: neither the backdrop nor the panel's own colour.
  const Px out = c.at(int(x0) - 4, int(my));
  EXPECT_FALSE(same(ref, out));
}

// Halfway through its fade: the box's fill is even, and the pointer, drawn from 20 px inside the
// box's bottom edge (or, on top, its top edge), paints nothing over the box and shows outside.
template <class Bubble>
void expect_faded_as_one(const char* room, bool pointer_on_top) {
  sdltest::start_sdl();
  Canvas c(576, 1024);
  auto h = draw_fading_bubble<Bubble>(c, room, Bubble::HOLD);
  ASSERT_TRUE(rt::exists<Bubble>());
  const Bubble& b = existing<Bubble>();
  expect_even_fill(c, b, b.x, b.y);
  const int px = int(b.x + b.triangle);
  const double edge = pointer_on_top ? b.y - 20 : b.y + 20 + b.boxheight, in = pointer_on_top ? 1 : -1;
  const int inside = int(edge + 19 * in), outside = int(edge - 2 * in);
  EXPECT_TRUE(same(c.at(px, inside), c.at(px + 40, inside))) << "over the box";
  EXPECT_FALSE(same(c.at(px, outside), c.at(px + 40, outside))) << "below the box";
}

TEST(BubblePictures, AFadingBubbleShowsNoPiecesInsideIt) { expect_faded_as_one<gui_text>("bubble", false); }

TEST(BubblePictures, AFadingBubbleWithItsPointerOnTopShowsNoPiecesInsideIt) {
  expect_faded_as_one<gui_text_tri>("room47", true);
}

// The level-complete panel rests with its frame at alpha 1 and its centre at 0.7: the centre
// is one see-through colour up to the rim, with no band of the frame's own paint inside it.
TEST(BubblePictures, APanelWithAFainterCentreIsOneColourInside) {
  sdltest::start_sdl();
  rt::debug_log_set_quiet(true);
  art::register_all();
  Canvas c(576, 1024);
  rt::set_renderer(&c.r());
  rt::FrameSetup fs;
  fs.clear_colour = kBackdrop;
  c.r().begin_frame(fs);
  c.r().begin_gui();
  const double x1 = 40, y1 = 380, x2 = 530, y2 = 620;
  nine_slice(rt::spr("gui_border"), x1, y1, x2, y2, 0.7, 1);
  c.r().end_frame();
  rt::set_renderer(nullptr);
  const Px ref = c.at(int((x1 + x2) / 2), int((y1 + y2) / 2));
  for (double in : {20.0, 26.0, 34.0, 60.0}) {
    SCOPED_TRACE(testing::Message() << in << " px inside the panel's edge");
    EXPECT_TRUE(same(c.at(int(x1 + in), int((y1 + y2) / 2)), ref)) << "left";
    EXPECT_TRUE(same(c.at(int(x2 - in), int(y1 + in)), ref)) << "top right";
    EXPECT_TRUE(same(c.at(int((x1 + x2) / 2), int(y2 - in)), ref)) << "bottom";
  }
}

}  // namespace
