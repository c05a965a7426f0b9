// Whole frames of the game drawn by the desktop renderer (its software renderer on a picture in
// memory): rooms seen at a scale show no seams where tiles and a background's copies meet, and
// on a window of other proportions nothing is drawn into the bars around the game's picture.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/setup.h"
#include "flow/ingame_gui.h"
#include "flow/level_complete.h"
#include "flow/pause.h"
#include "flow/veil.h"
#include "runtime/harness.h"
#include "runtime/input.h"
#include "runtime/log.h"
#include "state/game_state.h"
#include "tests/existing.h"
#include "tests/sdl/sdl_fixture.h"

namespace {

using sdltest::Canvas;

struct Shot {
  std::string room;
  int window_w, window_h;
  int wheel_ups = 0;  // turns of the developer's wheel zoom (a smaller view, seen larger)
};

// Enters a room with the tutorial done and the game played to its end, and (view_w above 0) the
// view the level select chooses for a window, view_w x view_h in a port of its size; runs a
// frame and takes the fade-in veil away, so the room shows at once.
void enter_played(rt::Harness& h, const std::string& room, int view_w = 0, int view_h = 0) {
  std::ofstream(h.save_dir() + "/game.ini")
      << "[count]\ncount=71\n[tut]\ntut=1\n[tut_start]\ntut_start=1\n[main_tut]\nmain_tut=4\n";
  game_state = GameState{};
  game_state.tut = game_state.tut_start = true;
  game_state.main_tut = 4;
  game_state.level_count = 71;
  ASSERT_TRUE(h.enter(room)) << room;
  if (view_w > 0) {
    rt::View& v = rt::view();
    v.w = v.port_w = view_w;
    v.h = v.port_h = view_h;
  }
  h.run();
  rt::destroy_all<start>();
}

// Plays `frames` frames of a room with the tutorial done, drawn on a window of the shot's size.
void draw_room(Canvas& c, const Shot& s, int frames = 4) {
  rt::debug_log_set_quiet(true);
  rt::HarnessOptions opts;
  opts.window_w = s.window_w;
  opts.window_h = s.window_h;
  rt::Harness h(vumbly_setup, opts);
  h.set_renderer(&c.r());
  enter_played(h, s.room);
  for (int k = 0; k < s.wheel_ups; ++k) {
    h.wheel(1);
    h.run();
  }
  h.run(frames);
}

int luma(sdltest::Px p) { return p.r * 3 + p.g * 6 + p.b; }

// The brightness of every pixel of the frame, row by row.
struct Lumas {
  int w, h;
  std::vector<int> v;
  Lumas(Canvas& c, int w_, int h_) : w(w_), h(h_), v(static_cast<size_t>(w_) * h_) {
    c.at(0, 0);  // draws what is queued
    const SDL_Surface* s = c.surface();
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
      for (int x = 0; x < w; ++x) {
        const Uint32 p = row[x];
        v[static_cast<size_t>(y) * w + x] = luma({int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)});
      }
    }
  }
  int at(int x, int y) const { return v[static_cast<size_t>(y) * w + x]; }
};

// Rows (or columns) darker than both neighbours across most of the picture: the gaps left where
// pieces drawn at a scale do not meet.
std::vector<int> seams(const Lumas& l, bool rows) {
  std::vector<int> found;
  const int n = rows ? l.h : l.w, len = rows ? l.w : l.h;
  for (int i = 1; i + 1 < n; ++i) {
    int dark = 0;
    for (int j = 0; j < len; ++j) {
      auto at = [&](int k) { return rows ? l.at(j, k) : l.at(k, j); };
      const int here = at(i);
      if (here + 60 < at(i - 1) && here + 60 < at(i + 1)) ++dark;
    }
    if (dark * 2 > len) found.push_back(i);
  }
  return found;
}

// "768 x 1024 view on 576 x 1280 in software"
std::string view_on_window(int view_w, int view_h, int w, int h, bool through_sdl) {
  return std::to_string(view_w) + " x " + std::to_string(view_h) + " view on " + std::to_string(w) + " x " +
         std::to_string(h) + (through_sdl ? " through SDL" : " in software");
}

// Where a point of the GUI layer shows on the output: the inverse of the mapping that taps take.
void gui_to_output(Canvas& c, double gx, double gy, int& ox, int& oy) {
  double f0x = 0, f0y = 0, f1x = 0, f1y = 0;
  c.r().output_to_screen(0, 0, f0x, f0y);
  c.r().output_to_screen(1, 1, f1x, f1y);
  ox = static_cast<int>(std::floor((gx / 576 - f0x) / (f1x - f0x)));
  oy = static_cast<int>(std::floor((gy / 1024 - f0y) / (f1y - f0y)));
}

std::string listed(const std::vector<int>& v) {
  std::string s;
  for (int x : v) s += std::to_string(x) + " ";
  return s;
}

TEST(GameFrames, RoomsSeenAtAScaleShowNoSeams) {
  sdltest::start_sdl();
  const Shot shots[] = {
      {"room15", 576, 1024},      // level 29: a 720 x 1280 view on the 576 x 1024 screen
      {"room67", 576, 1280},      // level 70, its view taller still on a tall window
      {"room7", 576, 1024},       // level 7: 619 x 1100
      {"room15", 787, 1400},      // a desktop window: the screen itself scaled
      {"room8", 576, 1024, 6},    // zoomed in by the wheel: 480 x 853, seen larger
  };
  for (const Shot& s : shots) {
    Canvas c(s.window_w, s.window_h);
    draw_room(c, s);
    const Lumas l(c, s.window_w, s.window_h);
    EXPECT_EQ(listed(seams(l, true)), "")
        << s.room << " on " << s.window_w << " x " << s.window_h << ": seam rows";
    EXPECT_EQ(listed(seams(l, false)), "")
        << s.room << " on " << s.window_w << " x " << s.window_h << ": seam columns";
  }
}

// The screen is fitted into the window; the bars around it stay black, whatever the level and
// select rooms' corner lights would spill there.
TEST(GameFrames, NothingIsDrawnIntoTheBars) {
  sdltest::start_sdl();
  for (const char* room : {"room8", "room15", "rm_level_select1", "rm_level_select3"}) {
    for (auto [w, h] : {std::pair{576, 1280}, std::pair{768, 1024}}) {
      Canvas c(w, h);
      draw_room(c, Shot{room, w, h});
      // The screen's place in the window, a pixel wider each way for the rounding of its edges.
      const SDL_FRect f = rt::sdl::fit_rect(576, 1024, w, h);
      const SDL_Rect pic{int(f.x) - 1, int(f.y) - 1, int(f.w) + 2, int(f.h) + 2};
      ASSERT_TRUE(f.x > 0 || f.y > 0) << "the window has bars";
      const Lumas l(c, w, h);
      int lit_outside = 0, lit_inside = 0;
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          const bool inside = x >= pic.x && x < pic.x + pic.w && y >= pic.y && y < pic.y + pic.h;
          const int v = l.at(x, y);
          if (!inside && v > 0) ++lit_outside;
          if (inside && v > 100) ++lit_inside;
        }
      EXPECT_EQ(lit_outside, 0) << room << " on " << w << " x " << h;
      EXPECT_GT(lit_inside, pic.w * pic.h / 2) << room << ": the picture itself is drawn";
    }
  }
}

// A room change in a tall window: a level seen through the 576 x 1152 view the level select
// chose for it, then a room of 576 x 1024. The shorter picture's bars are black again; no strip
// of the level is left above or below it.
TEST(GameFrames, ARoomChangeInATallWindowLeavesNoStripOfTheOldRoom) {
  sdltest::start_sdl();
  for (bool through_sdl : {false, true}) {
    SCOPED_TRACE(through_sdl ? "through SDL" : "in software");
    Canvas c(576, 1280, through_sdl);
    rt::debug_log_set_quiet(true);
    rt::HarnessOptions opts;
    opts.window_w = 576;
    opts.window_h = 1280;
    rt::Harness h(vumbly_setup, opts);
    h.set_renderer(&c.r());
    enter_played(h, "room45", 576, 1152);
    h.run(3);
    // The level fills the window but for bars of 64 rows.
    const Lumas level(c, 576, 1280);
    auto lit_rows = [](const Lumas& l, int y0, int y1) {
      int lit = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = 0; x < l.w; ++x) lit += l.at(x, y) > 0;
      return lit;
    };
    ASSERT_EQ(lit_rows(level, 0, 64) + lit_rows(level, 1216, 1280), 0);
    ASSERT_GT(lit_rows(level, 64, 128), 576 * 64 / 2) << "the level's top rows are drawn";
    ASSERT_TRUE(h.enter("rm_level_select1"));
    h.run(3);
    ASSERT_EQ(rt::view().port_h, 1024);
    const Lumas select(c, 576, 1280);
    EXPECT_EQ(lit_rows(select, 0, 128), 0) << "the top bar";
    EXPECT_EQ(lit_rows(select, 1152, 1280), 0) << "the bottom bar";
    EXPECT_GT(lit_rows(select, 128, 1152), 576 * 1024 / 2) << "the level select itself is drawn";
  }
}

// The ending's sky keeps sinking after the camera has stopped; its top edge never comes into
// view as a black band over the scenery.
TEST(GameFrames, TheEndingsSkyHasNoTopEdge) {
  sdltest::start_sdl();
  rt::debug_log_set_quiet(true);
  rt::Harness h(vumbly_setup);
  game_state = GameState{};
  ASSERT_TRUE(h.enter("room_end"));
  h.run(499);  // the sky has sunk some 490 px since the camera stopped; the veil closes
  Canvas c(576, 1024);
  h.set_renderer(&c.r());
  h.run();
  const Lumas l(c, 576, 1024);
  auto row = [&](int y) {
    long sum = 0;
    for (int x = 0; x < 576; ++x) sum += l.at(x, y);
    return double(sum) / 576;
  };
  const double below = row(700);
  ASSERT_GT(below, 0);
  for (int y = 0; y < 600; y += 10) EXPECT_GT(row(y), below * 0.3) << "row " << y;
}

// On a wider or taller window the level select shows the level in a picture larger than the
// GUI layer; the pause overlay dims all of it, not only the GUI layer's part.
TEST(GameFrames, ThePauseDimmingCoversTheWholePicture) {
  sdltest::start_sdl();
  struct Case {
    int w, h;
    double view_w, view_h;  // the view the level select presets for such a window
  };
  for (const Case k : {Case{576, 1280, 576, 1152}, Case{768, 1024, 768, 1024}}) {
    auto strip_luma = [&](bool paused) {
      Canvas c(k.w, k.h);
      rt::debug_log_set_quiet(true);
      rt::Harness h(vumbly_setup);
      game_state = GameState{};
      game_state.tut = game_state.tut_start = true;
      game_state.main_tut = 4;
      h.set_renderer(&c.r());
      EXPECT_TRUE(h.enter("room8"));
      rt::View& v = rt::view();
      v.w = k.view_w;
      v.h = k.view_h;
      v.port_w = static_cast<int>(k.view_w);
      v.port_h = static_cast<int>(k.view_h);
      h.run();
      rt::destroy_all<start>();
      h.run(2);
      if (paused) rt::create<pause_overlay>(0, 0);
      h.run(2);
      const Lumas l(c, k.w, k.h);
      // The picture's part outside the GUI layer: a band along its top or its left side.
      const SDL_FRect gui = rt::sdl::fit_rect(576, 1024, k.w, k.h);
      const SDL_FRect pic = rt::sdl::fit_rect(k.w, k.h == 1280 ? 1152 : 1024, k.w, k.h);
      long sum = 0, n = 0;
      for (int y = int(pic.y) + 2; y < int(pic.y + pic.h) - 2; ++y)
        for (int x = int(pic.x) + 2; x < int(pic.x + pic.w) - 2; ++x) {
          const bool outside_gui = x < gui.x - 2 || x > gui.x + gui.w + 2 || y < gui.y - 2 || y > gui.y + gui.h + 2;
          if (!outside_gui) continue;
          sum += l.at(x, y);
          ++n;
        }
      EXPECT_GT(n, 1000);
      return n ? double(sum) / n : 0.0;
    };
    const double open = strip_luma(false), dimmed = strip_luma(true);
    EXPECT_GT(open, 100) << k.w << " x " << k.h;
    EXPECT_LT(dimmed, open * 0.35) << k.w << " x " << k.h;
  }
}

// A level keeps the view chosen for the window it was chosen in; shown in a window of other
// proportions (resized while the level runs, or one between the shape classes) it stands in the
// middle with bars, and its GUI layer stands inside that picture: every in-level button shows
// on the picture, and a tap where it shows takes it.
TEST(GameFrames, EveryButtonShowsOnThePictureWhereItTakesTaps) {
  sdltest::start_sdl();
  struct Case {
    int view_w, view_h;  // as the level select chose them
    int w, h;            // the window the level is then shown in
  };
  const Case cases[] = {
      {768, 1024, 576, 1280},   // chosen in a 768 x 1024 window, then made tall
      {768, 1024, 1280, 720},   // and made wide
      {576, 1152, 1280, 720},   // chosen in a tall one, then made wide
      {768, 1024, 700, 1015},   // a window of the first class but not as wide as the view
      {576, 1024, 576, 1024},   // the screen as it is
  };
  struct Button {
    const char* name;
    double x, y;  // on the GUI layer
  };
  const Button buttons[] = {{"pause", 35, 35}, {"restart", 288, 40}, {"store", 530, 40}, {"hint", 530, 120}};
  for (bool through_sdl : {false, true})
    for (const Case& k : cases) {
      const std::string shape = view_on_window(k.view_w, k.view_h, k.w, k.h, through_sdl);
      rt::debug_log_set_quiet(true);
      rt::Harness h(vumbly_setup);
      enter_played(h, "room20", k.view_w, k.view_h);
      h.run(30);
      Canvas c(k.w, k.h, through_sdl);
      h.set_renderer(&c.r());
      h.run();
      // The frame drawn again as it stands, once with the in-level interface and once without:
      // where they differ, its buttons show.
      main_gui* gui = rt::first<main_gui>();
      ASSERT_NE(gui, nullptr);
      h.game().draw_frame();
      const Lumas with(c, k.w, k.h);
      gui->visible = false;
      h.game().draw_frame();
      const Lumas without(c, k.w, k.h);
      gui->visible = true;
      h.game().draw_frame();
      const SDL_Rect pic = rt::sdl::picture_rect(k.view_w, k.view_h, k.w, k.h);
      for (const Button& b : buttons) {
        int ox = 0, oy = 0;
        gui_to_output(c, b.x, b.y, ox, oy);
        const bool on_picture = ox >= pic.x && ox < pic.x + pic.w && oy >= pic.y && oy < pic.y + pic.h;
        EXPECT_TRUE(on_picture) << b.name << " takes taps at (" << ox << ", " << oy << ") on the " << shape;
        if (!on_picture) continue;
        int drawn = 0;
        for (int dy = -3; dy <= 3; ++dy)
          for (int dx = -3; dx <= 3; ++dx) {
            const int x = std::clamp(ox + dx, 0, k.w - 1), y = std::clamp(oy + dy, 0, k.h - 1);
            if (with.at(x, y) != without.at(x, y)) ++drawn;
          }
        EXPECT_GT(drawn, 20) << b.name << " is not drawn where it takes taps on the " << shape;
      }
      // A tap where the pause button shows, through the window's mapping, pauses.
      int ox = 0, oy = 0;
      gui_to_output(c, 35, 35, ox, oy);
      double fx = 0, fy = 0;
      c.r().output_to_screen(ox + 0.5, oy + 0.5, fx, fy);
      h.press(fx * 576, fy * 1024);
      h.run();
      h.release(fx * 576, fy * 1024);
      h.run();
      EXPECT_TRUE(rt::exists<pause_overlay>()) << shape;
    }
}

// The level-select button's flash on the level-complete panel covers the whole picture at
// full alpha, in every window shape and view the level select chooses (and in a window resized
// since), without a dark rim, band or corner; the bars beside the picture stay black.
TEST(GameFrames, ThePanelsFlashCoversTheWholePicture) {
  sdltest::start_sdl();
  struct Case {
    int view_w, view_h, w, h;
  };
  const Case cases[] = {{576, 1024, 576, 1024}, {576, 1024, 572, 1016}, {576, 1152, 576, 1280},
                        {768, 1024, 768, 1024}, {768, 1024, 576, 1280}};
  for (bool through_sdl : {false, true})
    for (const Case& k : cases) {
      const std::string shape = view_on_window(k.view_w, k.view_h, k.w, k.h, through_sdl);
      rt::debug_log_set_quiet(true);
      rt::Harness h(vumbly_setup);
      Canvas c(k.w, k.h, through_sdl);
      h.set_renderer(&c.r());
      enter_played(h, "room8", k.view_w, k.view_h);
      rt::create<gui_circle>(120, 600)->type = 3;
      h.run();
      ASSERT_GT(existing<gui_circle>().r_alpha, 0.98);
      const Lumas l(c, k.w, k.h);
      const SDL_Rect pic = rt::sdl::picture_rect(k.view_w, k.view_h, k.w, k.h);
      // The button itself stands over its flash.
      int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
      gui_to_output(c, 120 - 80, 600 - 80, bx0, by0);
      gui_to_output(c, 120 + 80, 600 + 80, bx1, by1);
      int dark = 0, lit_bars = 0, first_dark_x = -1, first_dark_y = -1;
      for (int y = 0; y < k.h; ++y)
        for (int x = 0; x < k.w; ++x) {
          const bool inside = x >= pic.x && x < pic.x + pic.w && y >= pic.y && y < pic.y + pic.h;
          const bool button = x >= bx0 && x <= bx1 && y >= by0 && y <= by1;
          const int lum = l.at(x, y);
          if (!inside && lum > 0) ++lit_bars;
          if (inside && !button && lum < 2000 && dark++ == 0) {
            first_dark_x = x;
            first_dark_y = y;
          }
        }
      EXPECT_EQ(dark, 0) << shape << ": dark at (" << first_dark_x << ", " << first_dark_y << ") and more";
      EXPECT_EQ(lit_bars, 0) << shape;
    }
}

}  // namespace
