// What darkens or lights the whole screen covers the whole game picture, whatever view the level
// select chose for the window: the dimming behind the dialogs and panels, the level-complete
// flash, the light timer's darkening, veil and final fade, the level select's and the credits'
// veils and, in the room, the fade-in veil. A picture wider or taller than the GUI layer reaches past its edges.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/setup.h"
#include "flow/credits.h"
#include "flow/hints.h"
#include "flow/level_complete.h"
#include "flow/level_select.h"
#include "flow/light_timer.h"
#include "flow/pause.h"
#include "flow/rating.h"
#include "flow/veil.h"
#include "runtime/assets.h"
#include "tests/existing.h"
#include "tests/flow_ingame_world.h"

using namespace ingame;

namespace {

// Records the boxes that dark and light things cover, by layer.
class BoxRecorder : public rt::NullRenderer {
 public:
  struct Drawn {
    bool gui;
    int spr;  // -1: a rectangle
    rt::Box box;
    rt::Colour colour;
    double alpha;
  };
  std::vector<Drawn> drawn;
  void begin_frame(const rt::FrameSetup&) override {
    drawn.clear();
    gui_ = false;
  }
  void begin_gui() override { gui_ = true; }
  void rectangle(double x1, double y1, double x2, double y2, rt::Colour c, double a, bool outline) override {
    if (!outline) drawn.push_back({gui_, -1, rt::Box{x1, y1, x2 + 1, y2 + 1}, c, a});
  }
  void sprite(int spr, int, double x, double y, double xs, double ys, double, rt::Colour c, double a) override {
    const rt::SpriteInfo* s = rt::sprite_get(spr);
    if (!s) return;
    const double l = x - s->xorigin * xs, r = x + (s->width - s->xorigin) * xs;
    const double t = y - s->yorigin * ys, b = y + (s->height - s->yorigin) * ys;
    drawn.push_back({gui_, spr, rt::Box{std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)}, c, a});
  }
  void sprite_part(int spr, int, double, double, double w, double h, double x, double y, double xs, double ys, rt::Colour c,
                   double a) override {
    drawn.push_back({gui_, spr, rt::Box{x, y, x + w * xs, y + h * ys}, c, a});
  }
  // Whether something of that look, drawn on that layer at alpha `at_least` or more, covers `box`.
  bool covered(bool gui, const rt::Box& box, double at_least, const std::function<bool(const Drawn&)>& looks) const {
    for (const Drawn& d : drawn)
      if (d.gui == gui && d.alpha >= at_least && looks(d) && d.box.x0 <= box.x0 && d.box.y0 <= box.y0 &&
          d.box.x1 >= box.x1 && d.box.y1 >= box.y1)
        return true;
    return false;
  }

 private:
  bool gui_ = false;
};

bool black(const BoxRecorder::Drawn& d) { return d.colour == rt::c_black || d.spr == rt::spr("dark"); }

// The views the level select chooses for the three window classes, and the screen's own.
struct Port {
  int w, h;
};
constexpr Port kPorts[] = {{576, 1024}, {768, 1024}, {576, 1152}};

void use_port(const Port& p) {
  rt::View& v = rt::view();
  v.w = v.port_w = p.w;
  v.h = v.port_h = p.h;
}

std::string named(const char* what, const Port& p) {
  return std::string(what) + " in a " + std::to_string(p.w) + " x " + std::to_string(p.h) + " view";
}

}  // namespace

TEST(FullPictureEffects, DialogsPanelsAndTheLightTimerCoverTheWholePicture) {
  struct Effect {
    const char* name;
    const char* room;
    double alpha;  // at least this
    std::function<void()> set_up;
    std::function<bool(const BoxRecorder::Drawn&)> looks = black;
  };
  const Effect effects[] = {
      {"the level-complete panel's dimming", "room8", 0.7, [] { rt::create<level_complete>(200, 200)->alpha = 1; }},
      {"a panel button's fade to black", "room8", 1, [] { rt::create<gui_circle>(450, 600)->alpha = 1; }},
      {"the level-select button's flash", "room8", 1, [] { rt::create<gui_circle>(120, 600)->type = 3; },
       [](const BoxRecorder::Drawn& d) { return d.spr == rt::spr("player_test"); }},
      {"the pause overlay's dimming", "room8", 0.8, [] { rt::create<pause_overlay>(0, 0); }},
      {"the hint dialog's dimming", "room8", 0.6, [] { rt::create<help_gui>(0, 0)->alpha = 1; }},
      {"the rating prompt's dimming", "room8", 0.6, [] { rt::create<rating_prompt>(0, 0)->alpha = 1; }},
      {"the timer notice's dimming", "room83", 0.6, [] { rt::create<timer_notification>(0, 0)->alpha = 1; }},
      {"the light timer's darkening", "room83", 0.5, [] { existing<main_gui>().timer_alpha = 0.5; }},
      {"the light timer's veil", "room83", 1,
       [] {
         main_gui* g = rt::first<main_gui>();
         ASSERT_NE(g, nullptr);
         g->timer_alpha = g->timer_alpha2 = 1;
       }},
      {"the light timer's final fade", "room83", 1,
       [] {
         main_gui* g = rt::first<main_gui>();
         ASSERT_NE(g, nullptr);
         g->timer_alpha = g->timer_alpha2 = 1;
         g->timer_restart = 1;
         g->timer_restart_alpha = 1;
       }},
  };
  for (const Effect& e : effects)
    for (const Port& p : kPorts) {
      World w({RoomPlan("room8"), RoomPlan("room83", 1)});
      w.start(e.room);
      BoxRecorder rec;
      w.h->set_renderer(&rec);
      use_port(p);
      w.h->run();
      e.set_up();
      rt::game().draw_frame();
      EXPECT_TRUE(rec.covered(true, rt::gui_picture_box(), e.alpha, e.looks)) << named(e.name, p);
      w.h->set_renderer(nullptr);
    }
}

TEST(FullPictureEffects, TheVeilsOfTheLevelSelectAndTheCreditsCoverTheWholePicture) {
  struct Veil {
    const char* name;
    const char* room;
    std::function<void()> set_up;
  };
  const Veil veils[] = {
      {"the leaving veil", "rm_level_select1",
       [] {
         swipe_menu* s = rt::first<swipe_menu>();
         ASSERT_NE(s, nullptr);
         s->back_start = 1;
         s->back_alpha = 1;
       }},
      {"the fade-out to the title", "rm_level_select3",
       [] {
         level_back* b = rt::first<level_back>();
         ASSERT_NE(b, nullptr);
         b->fading = 1;
         b->alpha = 1;
       }},
      {"the credits' closing veil", "rm_developer", [] { existing<developer_intro>().box_alpha = 1; }},
  };
  for (const Veil& v : veils)
    for (const Port& p : kPorts) {
      rt::debug_log_set_quiet(true);
      rt::Harness h(vumbly_setup);
      game_state = played_state(70);
      BoxRecorder rec;
      h.set_renderer(&rec);
      ASSERT_TRUE(h.enter(v.room));
      h.run();
      use_port(p);
      v.set_up();
      rt::game().draw_frame();
      EXPECT_TRUE(rec.covered(true, rt::gui_picture_box(), 1, black)) << named(v.name, p);
    }
}

// The fade-in veil stands in the room: it covers the view each room shows in each window class,
// however the camera controller places and sizes it there.
TEST(FullPictureEffects, TheFadeInVeilCoversEveryRoomsView) {
  struct Window {
    int w, h;
  };
  const Window windows[] = {{768, 1024}, {576, 1024}, {576, 1280}};
  const char* rooms[] = {"rm_start", "rm_level_select1", "room45", "room8", "room22", "room29", "room41",
                         "room7",    "room11",           "room15", "room33", "room72", "room67", "room47"};
  for (const Window& win : windows)
    for (const char* room : rooms) {
      rt::debug_log_set_quiet(true);
      rt::HarnessOptions opts;
      opts.window_w = win.w;
      opts.window_h = win.h;
      rt::Harness h(vumbly_setup, opts);
      std::ofstream(h.save_dir() + "/game.ini")
          << "[count]\ncount=70\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n";
      game_state = played_state(70);
      // The views the level select chose for the window.
      const ViewSize size = launch_view_size(static_cast<double>(win.h) / win.w, 1);
      for (int i = 1; i < h.game().rooms().count(); ++i) {
        rt::View& v = h.game().rooms().at(i).view;
        v.w = v.port_w = static_cast<int>(size.w);
        v.h = v.port_h = static_cast<int>(size.h);
      }
      BoxRecorder rec;
      rec.set_aspect(static_cast<double>(win.h) / win.w);
      h.set_renderer(&rec);
      ASSERT_TRUE(h.enter(room)) << room;
      h.run(2);  // the veil has begun to clear
      ASSERT_TRUE(rt::exists<start>()) << room;
      const rt::View& v = rt::view();
      const rt::Box view{v.x, v.y, v.x + v.w, v.y + v.h};
      EXPECT_TRUE(rec.covered(false, view, 0.9, black))
          << room << " in a " << win.w << " x " << win.h << " window: view " << v.w << " x " << v.h << " at (" << v.x << ", "
          << v.y << ")";
    }
}
