// The GUI widget helpers: hit boxes, the button rules and the speech-bubble makers.
#include <gtest/gtest.h>

#include <functional>

#include "art/art.h"
#include "flow/board_listener.h"
#include "flow/ending.h"
#include "flow/tutorial.h"
#include "flow/widgets.h"
#include "runtime/assets.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/game_state.h"

namespace {

// Calls the routine under test from its GUI drawing, once a frame, and keeps the results.
class button_probe : public rt::Kind<button_probe>, public gui_button_state {
 public:
  static constexpr const char* NAME = "button_probe";
  std::function<int(button_probe&)> call;
  std::vector<int> results;
  double press_x = 0, press_y = 0;
  // Notes the press point before running the call, so a routine that measures from it sees the
  // current press even in the frame it happens.
  void on_draw_gui() override {
    if (rt::pointer_pressed()) {
      press_x = rt::pointer_x();
      press_y = rt::pointer_y();
    }
    if (call) results.push_back(call(*this));
  }
  // Sums the results of all frames, so a total of 1 means the button returned 1 in a single frame
  // and 0 in the others. The total carries over from one tap to the next.
  int fired() const {
    int n = 0;
    for (int r : results) n += r;
    return n;
  }
};

// A bare game with one test picture and three empty rooms. The room names matter because the
// speech-bubble makers choose their kind by the current room.
struct World {
  std::unique_ptr<rt::Harness> h;
  explicit World(const char* room = "w") {
    rt::debug_log_set_quiet(true);
    game_state = GameState{};
    h = std::make_unique<rt::Harness>([](rt::Game& g) {
      art::register_all();
      listen_to_board();
      rt::SpriteInfo s;
      s.name = "test_button";  // 100 x 50
      s.width = 100;
      s.height = 50;
      // The origin is the picture's centre, so drawn at (300, 500) it spans 250 to 350 across and
      // 475 to 525 down; the 16 extra pixels take the hit box to 366 and 541.
      s.xorigin = 50;
      s.yorigin = 25;
      rt::sprite_add(s);
      for (const char* name : {"w", "room47", "room_end"}) {
        rt::Room r;
        r.name = name;
        g.rooms().add(r);
      }
    });
    h->enter(room);
  }
  // The probe's own position plays no part, since the tests pass the button's place to the routine
  // inside the call.
  button_probe* probe(std::function<int(button_probe&)> call) {
    auto* p = rt::create<button_probe>(0, 0);
    p->call = std::move(call);
    return p;
  }
  // Press and release get a frame each, so the probe draws once with the press and once with the
  // release, and the two points may differ.
  void tap(double x, double y, double rx, double ry) {
    h->press(x, y);
    h->run();
    h->release(rx, ry);
    h->run();
  }
};

}  // namespace

TEST(FlowStateWidgets, HitBoxReachesSixteenPixelsRightAndBelowOnly) {
  // A button of 100 x 50 at (300, 500): inside when 250 < x < 366 and 475 < y < 541.
  struct Case {
    double x, y;
    bool inside;
  };
  // The edges themselves are outside: x = 250 misses and 251 hits, y = 540 hits and 541 misses.
  // The point (240, 500) would lie within a picture drawn at twice the size, 200 to 400 across, so
  // its miss shows that scale does not widen the box.
  const Case cases[] = {
      {300, 500, true}, {250, 500, false}, {251, 500, true}, {360, 500, true}, {366, 500, false},
      {240, 500, false}, {300, 475, false}, {300, 540, true}, {300, 541, false}, {365, 540, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    World w;
    const int pic = rt::spr("test_button");
    auto* p = w.probe([pic](button_probe& self) { return screen_gui(self, 300, 500, pic, 0, 2, 2, 1, 0); });
    // Both routines watch the same tap in the same world, so they are held to the same box.
    auto* g = w.probe([pic](button_probe& self) { return gui_button(self, 300, 500, pic, 0, 2, 2, 0); });
    w.tap(c.x, c.y, c.x, c.y);
    EXPECT_EQ(p->fired(), c.inside ? 1 : 0);  // drawn at twice the size: the box stays the picture's
    EXPECT_EQ(g->fired(), c.inside ? 1 : 0);
  }
}

TEST(FlowStateWidgets, ReleaseInsideFiresWhereverThePressWas) {
  World w;
  const int pic = rt::spr("test_button");
  auto* p = w.probe([pic](button_probe& self) { return screen_gui(self, 300, 500, pic, 0, 1, 1, 1, 0); });
  auto* g = w.probe([pic](button_probe& self) { return gui_button(self, 300, 500, pic, 0, 1, 1, 0); });
  w.tap(300, 500, 100, 100);  // press inside, release outside
  EXPECT_EQ(p->fired() + g->fired(), 0);
  EXPECT_EQ(g->press_inside, 1);
  EXPECT_EQ(g->swell_done, 0);
  EXPECT_EQ(g->ready, 0);
  w.tap(100, 100, 300, 500);  // press outside, release inside
  // The first tap added nothing to either total, so these single firings belong to the second tap,
  // whose press was outside.
  EXPECT_EQ(p->fired(), 1);
  EXPECT_EQ(g->fired(), 1);
  // A press inside while `ready` is 0 sets press_inside but leaves swell_done alone.
  g->press_inside = 0;
  // Set to 1 by hand because it was 0 before; a press that wrongly cleared it would now show.
  g->swell_done = 1;
  w.tap(300, 500, 300, 500);
  EXPECT_EQ(g->press_inside, 1);
  EXPECT_EQ(g->swell_done, 1);
}

TEST(FlowStateWidgets, ButtonRulesByPressDistance) {
  struct Case {
    double limit, dx, dy;
    bool fires;
  };
  // The limit is inclusive and applies along each axis: with limit 20, a move of (20, 20) fires
  // although it is about 28 pixels long, while (21, 0) does not. The last row fails for another
  // reason: 480 + 61 = 541 is already outside the hit box, though 61 is within the limit of 80.
  const Case cases[] = {
      {20, 0, 0, true},   {20, 20, 0, true},  {20, 21, 0, false}, {20, 0, 21, false}, {20, 20, 20, true},
      {80, 80, 10, true}, {80, 81, 0, false}, {80, 40, 40, true}, {80, 0, 61, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limit << ": " << c.dx << "," << c.dy);
    World w;
    const int pic = rt::spr("test_button");
    const double limit = c.limit;
    // A button of 100 x 50 at (300, 500) (its box 250 < x < 366, 475 < y < 541); the press
    // near its top-left corner, at (252, 480).
    auto* p = w.probe([pic, limit](button_probe& self) {
      // The distance is asked about only in a frame where the button itself fires, so both the hit
      // box and the limit must agree.
      return gui_button(self, 300, 500, pic, 0, 1, 1, 0) == 1 && near_press_point(self.press_x, self.press_y, limit) ? 1 : 0;
    });
    w.tap(252, 480, 252 + c.dx, 480 + c.dy);
    EXPECT_EQ(p->fired(), c.fires ? 1 : 0);
  }
}

TEST(FlowStateWidgets, BubbleMakersPickTheKindByRoomAndSizeTheBox) {
  struct Case {
    const char* room;
    const char* spawn_kind;
    const char* tutorial_kind;
  };
  // room47 changes only what spawn_text makes, while room_end turns the results of both makers
  // into end_text.
  const Case cases[] = {{"w", "gui_text", "tutorial_text"},
                        {"room47", "gui_text_tri", "tutorial_text"},
                        {"room_end", "end_text", "end_text"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    // The room has to be entered before the makers run, as their choice depends on it.
    World w(c.room);
    rt::Instance* a = spawn_text("Hello#World", 0.3, 40, 680, 420);
    EXPECT_STREQ(a->kind_name(), c.spawn_kind);
    rt::Instance* b = spawn_tutorial_text("Tutorial", 0.3, 220, 250, 200, 0);
    EXPECT_STREQ(b->kind_name(), c.tutorial_kind);
  }
  World w;
  rt::font_set(1, rt::FontInfo{"main2", 20, false});
  // The cast is valid because this world is in room "w", where spawn_text makes a gui_text.
  auto* t = static_cast<gui_text*>(spawn_text("one#two", 0.3, 40, 680, 420));
  EXPECT_EQ(t->triangle, 420);
  EXPECT_EQ(t->padding, 16);
  EXPECT_EQ(t->maxlength, rt::view().w);
  EXPECT_EQ(t->spd, 0.3);
  EXPECT_EQ(t->font, 1);
  // The # counts as a character: 3 + 1 + 3 = 7.
  EXPECT_EQ(t->text_length, 7);
  EXPECT_EQ(t->font_size, 20);
  // The padding of 16 is added on both sides, hence 32 in each direction.
  EXPECT_EQ(t->boxwidth, t->text_width + 32);
  EXPECT_EQ(t->boxheight, t->text_height + 32);
  // Text is measured in the current font, so the bubble's font must be selected before its height
  // is worked out again.
  rt::draw_set_font(1);
  EXPECT_EQ(t->text_height, rt::string_height_ext("one#two", 30, rt::view().w));
  // The # breaks the line, so the two-line text must be taller than its first word alone.
  EXPECT_GT(t->text_height, rt::string_height_ext("one", 30, rt::view().w));
  // Set to known values first, so that the GUI size checked below can be traced to these two
  // fields through resolution().
  game_state.displayWidth = 576;
  game_state.displayHeight = 1024;
  resolution();
  EXPECT_EQ(rt::game().gui_width(), 576);
  EXPECT_EQ(rt::game().gui_height(), 1024);
}
