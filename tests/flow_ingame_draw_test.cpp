// What the in-level interface, the light timer, the hint arrow and the panels draw: checked on
// a renderer that records the pictures and texts of a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fstream>

#include "app/setup.h"
#include "flow/hints.h"
#include "flow/level_complete.h"
#include "flow/light_timer.h"
#include "flow/pause.h"
#include "flow/rating.h"
#include "play/scenery.h"
#include "tests/existing.h"
#include "tests/flow_ingame_world.h"

using namespace ingame;

namespace {

// Keeps the draw calls of a frame in one list per kind, each in call order. Rectangles and picture
// parts also store how many whole pictures came before them, which is the only link between the
// lists and what the drawing-order checks rest on. Nothing is dropped until clear() is called.
class Recorder : public rt::NullRenderer {
 public:
  struct Sprite {
    int spr;
    double x, y, xs, ys, angle;
    rt::Colour colour;
    double alpha;
  };
  std::vector<Sprite> sprites;
  std::vector<std::string> texts;
  std::vector<double> text_xs;
  struct Rect {
    size_t after;  // the number of pictures drawn before it
    double alpha;
  };
  std::vector<Rect> rects;
  // Only the alpha and the place in the order are kept. An after of 5 means that pictures 0 to 4
  // lie under this rectangle and picture 5 comes over it.
  void rectangle(double, double, double, double, rt::Colour, double a, bool) override { rects.push_back({sprites.size(), a}); }
  void sprite(int spr, int, double x, double y, double xs, double ys, double angle, rt::Colour c, double a) override {
    sprites.push_back({spr, x, y, xs, ys, angle, c, a});
  }
  // A part of a picture, by the box it covers.
  struct Part {
    size_t after;  // the number of pictures drawn before it
    int spr;
    rt::Box box;
    double alpha;
  };
  std::vector<Part> parts;
  void sprite_part(int spr, int, double, double, double w, double h, double x, double y, double xs, double ys, rt::Colour,
                   double a) override {
    // The box is where the part lands on the screen: the source size times the scale, added to the
    // drawing position. The place inside the source picture is not recorded.
    parts.push_back({sprites.size(), spr, rt::Box{x, y, x + w * xs, y + h * ys}, a});
  }
  std::vector<Part> parts_of(const char* name) const {
    std::vector<Part> out;
    for (const auto& p : parts)
      if (p.spr == rt::spr(name)) out.push_back(p);
    return out;
  }
  void text(double x, double, std::string_view t, const rt::TextStyle&) override {
    // texts and text_xs grow together and are cleared together, because text_x() uses one index
    // for both.
    texts.emplace_back(t);
    text_xs.push_back(x);
  }
  void clear() {
    sprites.clear();
    parts.clear();
    texts.clear();
    text_xs.clear();
    rects.clear();
  }
  // Where in the frame's order the first picture of that name (and x scale) was drawn.
  size_t index_of(const char* name, double xscale) const {
    for (size_t i = 0; i < sprites.size(); ++i)
      if (sprites[i].spr == rt::spr(name) && sprites[i].xs == xscale) return i;
    return sprites.size();
  }
  std::vector<Sprite> of(const char* name) const {
    std::vector<Sprite> out;
    for (const auto& s : sprites)
      if (s.spr == rt::spr(name)) out.push_back(s);
    return out;
  }
  bool said(const std::string& t) const {
    for (const auto& s : texts)
      if (s == t) return true;
    return false;
  }
  double text_x(const std::string& t) const {
    for (size_t i = 0; i < texts.size(); ++i)
      if (texts[i] == t) return text_xs[i];
    // No caption is expected at a negative x, so a check against a real position also fails when
    // the text was not drawn at all.
    return -1;
  }
  // The pictures of one name drawn at one x scale.
  std::vector<Sprite> of(const char* name, double xscale) const {
    std::vector<Sprite> out;
    // The scales are compared exactly, which suits fixed values such as 2 or 12 but not a scale
    // that is still animating.
    for (const auto& s : of(name))
      if (s.xs == xscale) out.push_back(s);
    return out;
  }
};

// start() hands the harness the address of r, so the object has to stay where it is from then on.
// The renderer goes in after the world has started, so the lists hold nothing from the start
// itself.
struct DrawWorld {
  World w;
  Recorder r;
  explicit DrawWorld(std::vector<RoomPlan> rooms) : w(std::move(rooms)) {}
  void start() {
    w.start();
    w.h->set_renderer(&r);
  }
  void frame() {
    // Clearing first leaves the pictures of this one frame, so a count of 1 means drawn once per
    // frame.
    r.clear();
    w.h->run();
  }
};

}  // namespace

TEST(IngameDraw, ButtonsByRoomAndTheTurningRestartPicture) {
  DrawWorld d({RoomPlan("room45")});
  d.start();
  d.frame();
  d.frame();
  EXPECT_TRUE(d.r.of("hint").empty()) << "no hint button in level 1";
  ASSERT_EQ(d.r.of("pause").size(), 1u);
  EXPECT_EQ(d.r.of("pause")[0].x, 35);
  ASSERT_EQ(d.r.of("restart").size(), 1u);
  EXPECT_EQ(d.r.of("restart")[0].x, 288);
  // The picture turns by -1 a step, and two frames have run since the start.
  EXPECT_EQ(d.r.of("restart")[0].angle, -2);
  ASSERT_EQ(d.r.of("store").size(), 1u);
  // The pointer over a button draws it at the interface's own scale + 0.2.
  d.w.h->move(kStoreX, kStoreY);
  d.frame();
  EXPECT_NEAR(d.r.of("store")[0].xs, 1.2, 1e-9);
  EXPECT_NEAR(d.r.of("restart")[0].xs, 1, 1e-9);
}

TEST(IngameDraw, CornerLightsAreDimmerInRoomsWithLeafyTrees) {
  for (bool leaves : {false, true}) {
    RoomPlan plan("room8");
    // The plan is copied into the world on the next line, so the leaf has to be added before that.
    if (leaves) plan.extra = [] { rt::create<tile_leaf>(100, 100); };
    DrawWorld d({plan});
    d.w.with_control = true;
    d.start();
    d.frame();
    const auto lights = d.r.of("light_effect");
    ASSERT_EQ(lights.size(), 2u);
    // The negative y scale turns the second light upside down.
    EXPECT_EQ(lights[1].ys, -1.3);
    const control* c = rt::first<control>();
    ASSERT_NE(c, nullptr);
    // Only the brightness differs, 220 instead of 255 with a leaf in the room; the hue follows the
    // control object in both cases.
    EXPECT_EQ(lights[0].colour, rt::hsv(c->color, 255, leaves ? 220 : 255));
    EXPECT_GE(lights[0].alpha, 0.6);
  }
}

TEST(IngameDraw, LightTimerCaptionIsHiddenWhileAHintRunsButTheBarStays) {
  DrawWorld d({RoomPlan("room83", 1)});
  d.start();
  d.frame();
  EXPECT_TRUE(d.r.said("Light Time"));
  ASSERT_EQ(d.r.of("timer").size(), 1u);
  // The timer begins at 20 and one frame has taken 0.01 off it; the bar's x scale is the time
  // left.
  EXPECT_NEAR(d.r.of("timer")[0].xs, 19.99, 1e-9);
  EXPECT_EQ(d.r.of("timer_cap").size(), 2u);
  EXPECT_EQ(d.r.of("dark").size(), 1u);
  // The arrow's presence alone hides the caption: game_state.help is not touched here.
  rt::create<help_arrow>(0, 0);
  d.frame();
  EXPECT_FALSE(d.r.said("Light Time"));
  EXPECT_EQ(d.r.of("timer").size(), 1u);
  EXPECT_EQ(d.r.of("dark").size(), 1u);
}

TEST(IngameDraw, LightTimerIsNotDrawnWhileTheNoticeIsOpen) {
  // Entering room80 opens the notice by itself; room83 in the test above does not.
  DrawWorld d({RoomPlan("room80", 1)});
  d.start();
  d.frame();
  EXPECT_TRUE(d.r.of("dark").empty());
  EXPECT_FALSE(d.r.said("Light Time"));
  EXPECT_TRUE(d.r.said("Don't Let Time Run Out"));
  ASSERT_EQ(d.r.of("timer").size(), 1u) << "only the notice's demonstration bar";
  EXPECT_EQ(d.r.of("timer")[0].y, 440);
}

TEST(IngameDraw, HintArrowShowsTheArrowWhileFollowingAndTheRedMarkAfterADeviation) {
  DrawWorld d({RoomPlan("room8")});
  d.start();
  auto* a = rt::create<help_arrow>(0, 0);
  d.frame();
  ASSERT_EQ(d.r.of("arrow").size(), 1u);
  // The hint for this room begins with a swipe to the right, shown as the picture turned by -90.
  EXPECT_EQ(d.r.of("arrow")[0].angle, -90);
  EXPECT_TRUE(d.r.of("mistake").empty());
  EXPECT_EQ(d.r.of("glow_line").size(), 2u);
  // Despite the name, 1 means the path is being followed and 0 that the player has left it.
  a->mistake = 0;
  d.frame();
  EXPECT_TRUE(d.r.of("arrow").empty());
  const auto marks = d.r.of("mistake");
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[1].colour, rt::c_red);
  EXPECT_EQ(d.r.of("glow_line").size(), 2u);
}

TEST(IngameDraw, HintDialogTextChangesWhenGranted) {
  DrawWorld d({RoomPlan("room8")});
  d.start();
  auto* g = rt::create<help_gui>(0, 0);
  d.frame();
  EXPECT_TRUE(d.r.said("Watch Ad For Help"));
  ASSERT_EQ(d.r.of("help_button").size(), 1u);
  EXPECT_EQ(d.r.of("help_button")[0].y, 560);
  // Set by hand, so the granted state is reached without showing an ad.
  g->available = 1;
  d.frame();
  EXPECT_TRUE(d.r.said("Congrats you got 1 Hint"));
  ASSERT_EQ(d.r.of("use").size(), 1u);
  EXPECT_EQ(d.r.of("use")[0].alpha, 1);
}

// Level 70's room is 720 pixels across; the GUI layer is 576 in every room, and everything the
// interface centres stands in its middle there too.
TEST(IngameDraw, WideRoomsCentreTheInterfaceOnTheGuiLayer) {
  rt::debug_log_set_quiet(true);
  rt::Harness h(vumbly_setup);
  // The room's loader makes the persistent controller, which reads this save.
  std::ofstream(h.save_dir() + "/game.ini")
      << "[count]\ncount=70\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n";
  game_state = played_state(70);
  Recorder r;
  h.set_renderer(&r);
  // The layer's middle is 288 while the room's is 360, so anything centred on the room by mistake
  // fails the checks below.
  const double mid = kScreenWidth / 2;
  // Each part enters the room again, so that it begins without the overlay or dialog of the part
  // before.
  auto enter = [&] {
    ASSERT_TRUE(h.enter("room67"));
    ASSERT_EQ(rt::room_width(), 720);
    h.run();
    r.clear();
  };
  auto frame = [&] {
    r.clear();
    h.run();
  };

  enter();
  frame();
  ASSERT_EQ(r.of("restart").size(), 1u);
  EXPECT_EQ(r.of("restart")[0].x, mid);
  EXPECT_EQ(r.text_x("Light Time"), mid);

  enter();
  rt::create<pause_overlay>(0, 0);
  // The overlay makes its buttons as it is created, so their places can be read before a frame has
  // run.
  EXPECT_EQ(existing<resume>().x, mid);
  EXPECT_EQ(existing<home>().x, mid);

  enter();
  rt::create<help_arrow>(0, 0);
  frame();
  // The same picture serves several purposes, so the x scale picks out the one meant: 12 for this
  // band, 2 for the prompt's square further down.
  ASSERT_EQ(r.of("player_test", 12).size(), 1u);
  EXPECT_EQ(r.of("player_test", 12)[0].x, mid) << "the hint arrow's band";
  EXPECT_EQ(r.of("gui_circle_sprite")[0].x, mid);

  enter();
  rt::create<help_gui>(0, 0);
  frame();
  ASSERT_EQ(r.of("help").size(), 1u);
  EXPECT_EQ(r.of("help")[0].x, mid) << "the hint dialog's bulb";
  ASSERT_EQ(r.of("help_button").size(), 1u);
  EXPECT_EQ(r.of("help_button")[0].x, mid) << "the watch button";

  enter();
  rt::create<rating_prompt>(0, 0);
  frame();
  ASSERT_EQ(r.of("player_test", 2).size(), 1u);
  EXPECT_EQ(r.of("player_test", 2)[0].x, mid) << "the rating prompt's square";

  enter();
  rt::create<gui_circle>(120, 600)->type = 3;
  frame();
  ASSERT_EQ(r.parts_of("player_test").size(), 1u);
  const rt::Box flash = r.parts_of("player_test")[0].box;
  // The edges of a centred box add up to twice the middle, here 576, whatever its width.
  EXPECT_EQ(flash.x0 + flash.x1, 2 * mid) << "the level-select button's flash";
  EXPECT_EQ(flash.y0 + flash.y1, kScreenHeight);
  EXPECT_LT(flash.x0, 0);
  EXPECT_GT(flash.x1, kScreenWidth);
}

// The panel's buttons: the level-select button stands over its own flash, and a tapped button's
// fade to black covers the other two.
TEST(IngameDraw, PanelButtonsStandOverTheirFlashAndAFadeCoversTheOthers) {
  DrawWorld d({RoomPlan("room8")});
  d.start();
  // In order of type: 1 is next, at x 450, and 3 is level select, at x 120. The search for the
  // level-select picture below relies on that x.
  const double at[][2] = {{450, 600}, {286, 600}, {120, 600}};
  for (int t = 1; t <= 3; ++t) rt::create<gui_circle>(at[t - 1][0], at[t - 1][1])->type = t;
  d.w.h->run(70);  // popped in to full size
  d.frame();
  const double s = existing<gui_circle>().image_xscale;
  ASSERT_NEAR(s, 1.2, 0.01);
  ASSERT_EQ(d.r.parts_of("player_test").size(), 1u);
  const size_t flash = d.r.parts_of("player_test")[0].after;
  size_t menu = d.r.sprites.size();
  for (size_t i = 0; i < d.r.sprites.size(); ++i)
    if (d.r.sprites[i].spr == rt::spr("gui_circle_sprite") && d.r.sprites[i].x == 120) menu = i;
  // Equal values pass: a flash with 5 pictures before it lies under picture 5.
  EXPECT_LE(flash, menu) << "the flash is drawn under the button";

  d.w.tap(455, 600);  // next
  d.frame();
  gui_circle* next = nullptr;
  rt::each<gui_circle>([&](gui_circle& b) { if (b.type == 1) next = &b; });
  ASSERT_EQ(next->was_tapped, 1);
  // The tap is registered by now; one more frame lets the fade's alpha leave zero.
  d.frame();
  ASSERT_GT(next->alpha, 0);
  double last_circle = 0;
  for (size_t i = 0; i < d.r.sprites.size(); ++i)
    if (d.r.sprites[i].spr == rt::spr("gui_circle_sprite")) last_circle = static_cast<double>(i);
  bool covered = false;
  // The comparison is strict because after is a count and last_circle an index. With the last
  // button at index 7, a fade over it has an after of at least 8. Rectangles with alpha 0 cover
  // nothing and are passed over.
  for (const auto& rc : d.r.rects)
    if (rc.alpha > 0 && static_cast<double>(rc.after) > last_circle) covered = true;
  EXPECT_TRUE(covered) << "the fade is drawn after every button";
}
