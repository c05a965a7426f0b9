// What the in-level interface, the light timer, the hint arrow and the panels draw: checked on
// a renderer that records the pictures and texts of a frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/hints.h"
#include "flow/light_timer.h"
#include "play/scenery.h"
#include "tests/flow_ingame_world.h"

using namespace ingame;

namespace {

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
  void sprite(int spr, int, double x, double y, double xs, double ys, double angle, rt::Colour c, double a) override {
    sprites.push_back({spr, x, y, xs, ys, angle, c, a});
  }
  void text(double, double, std::string_view t, const rt::TextStyle&) override { texts.emplace_back(t); }
  void clear() {
    sprites.clear();
    texts.clear();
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
};

struct DrawWorld {
  World w;
  Recorder r;
  explicit DrawWorld(std::vector<RoomPlan> rooms) : w(std::move(rooms)) {}
  void start() {
    w.start();
    w.h->set_renderer(&r);
  }
  void frame() {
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
    if (leaves) plan.extra = [] { rt::create<tile_leaf>(100, 100); };
    DrawWorld d({plan});
    d.w.with_control = true;
    d.start();
    d.frame();
    const auto lights = d.r.of("light_effect");
    ASSERT_EQ(lights.size(), 2u);
    EXPECT_EQ(lights[1].ys, -1.3);
    const control* c = rt::first<control>();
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
  EXPECT_NEAR(d.r.of("timer")[0].xs, 19.99, 1e-9);
  EXPECT_EQ(d.r.of("timer_cap").size(), 2u);
  EXPECT_EQ(d.r.of("dark").size(), 1u);
  rt::create<help_arrow>(0, 0);
  d.frame();
  EXPECT_FALSE(d.r.said("Light Time"));
  EXPECT_EQ(d.r.of("timer").size(), 1u);
  EXPECT_EQ(d.r.of("dark").size(), 1u);
}

TEST(IngameDraw, LightTimerIsNotDrawnWhileTheNoticeIsOpen) {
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
  EXPECT_EQ(d.r.of("arrow")[0].angle, -90);
  EXPECT_TRUE(d.r.of("mistake").empty());
  EXPECT_EQ(d.r.of("glow_line").size(), 2u);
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
  g->available = 1;
  d.frame();
  EXPECT_TRUE(d.r.said("Congrats you got 1 Hint"));
  ASSERT_EQ(d.r.of("use").size(), 1u);
  EXPECT_EQ(d.r.of("use")[0].alpha, 1);
}
