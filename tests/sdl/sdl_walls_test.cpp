// Board outlines drawn by the desktop renderer: walls and their corner pieces meet edge to edge
// at every corner kind, on a window at the screen's size and on smaller and larger ones, with no
// gap in the line and nothing sticking out where the outline turns inward.
#include <cmath>
#include <string>
#include <vector>

#include "app/setup.h"
#include "art/art.h"
#include "play/camera.h"
#include "play/square.h"
#include "play/walls.h"
#include "runtime/assets.h"
#include "runtime/game.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/constants.h"
#include "state/game_state.h"
#include "tests/sdl/sdl_fixture.h"

namespace {

using sdltest::Canvas;

struct Window {
  int w, h;
};
const Window kWindows[] = {{576, 1024}, {572, 1016}, {787, 1400}};

// Room pixels to the window's: the 576 x 1024 view fitted into it.
struct Fit {
  double x, y, k;
  explicit Fit(Window win) {
    const SDL_FRect f = rt::sdl::fit_rect(kScreenWidth, kScreenHeight, win.w, win.h);
    x = f.x;
    y = f.y;
    k = f.w / kScreenWidth;
  }
  int px(double rx) const { return static_cast<int>(std::floor(x + rx * k)); }
  int py(double ry) const { return static_cast<int>(std::floor(y + ry * k)); }
};

int green(Canvas& c, int x, int y) { return c.at(x, y).g; }

// Whether the dark pixels around the picture's corner reach (x, y) without crossing the line's
// bright core: a gap anywhere in a closed outline lets them in.
bool dark_reaches(Canvas& c, Window win, int x, int y) {
  c.at(0, 0);  // draws what is queued
  const SDL_Surface* s = c.surface();
  auto dark = [&](int px, int py) {
    const Uint32 v = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + py * s->pitch)[px];
    return ((v >> 8) & 0xFF) < 200;
  };
  std::vector<char> seen(static_cast<size_t>(win.w) * win.h, 0);
  std::vector<std::pair<int, int>> todo{{0, 0}};
  seen[0] = 1;
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    if (px == x && py == y) return true;
    const int step[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& d : step) {
      const int nx = px + d[0], ny = py + d[1];
      if (nx < 0 || ny < 0 || nx >= win.w || ny >= win.h) continue;
      char& v = seen[static_cast<size_t>(ny) * win.w + nx];
      if (v || !dark(nx, ny)) continue;
      v = 1;
      todo.push_back({nx, ny});
    }
  }
  return false;
}

// A plus of five cells, walled as the loader places walls: one cell a wall, each of the eight
// corner kinds once (a flat wall's cap at either end, an upright wall's cap at either end, the
// latter drawn turned), and the four inside corners between the arms.
constexpr int kC = 4, kR = 8;  // the plus's top-left cell; its centre cell is (kC + 1, kR + 1)

void wall_the_plus() {
  auto top = [](int c, int r, int hor) { rt::create<wall_down>(kCell * c, kCell * (r - 1) + 32)->hor = hor; };
  auto bottom = [](int c, int r, int hor) { rt::create<wall_up>(kCell * c, kCell * (r + 1))->hor = hor; };
  auto left = [](int c, int r, int vert) { rt::create<wall_right>(kCell * (c - 1) + 32, kCell * r)->vert = vert; };
  auto right = [](int c, int r, int vert) { rt::create<wall_left>(kCell * (c + 1), kCell * r)->vert = vert; };
  const int mc = kC + 1, mr = kR + 1;
  top(mc, kR, 1), left(mc, kR, 0), right(mc, kR, 1);            // upper arm
  top(kC, mr, 0), left(kC, mr, 1), bottom(kC, mr, 1);           // left arm
  top(kC + 2, mr, 2), right(kC + 2, mr, 2), bottom(kC + 2, mr, 0);  // right arm
  left(mc, kR + 2, 2), bottom(mc, kR + 2, 2), right(mc, kR + 2, 0);  // lower arm
}

void draw_plus(Canvas& c, Window win) {
  rt::debug_log_set_quiet(true);
  game_state = GameState{};
  rt::HarnessOptions opts;
  opts.window_w = win.w;
  opts.window_h = win.h;
  rt::Harness h(
      [](rt::Game& g) {
        art::register_all();
        rt::Room r;
        r.name = "plus";
        r.place = wall_the_plus;
        g.rooms().add(r);
      },
      opts);
  h.set_renderer(&c.r());
  ASSERT_TRUE(h.enter("plus"));
  h.run(2);
}

TEST(WallOutlines, EveryCornerKindMeetsItsWallsEdgeToEdge) {
  sdltest::start_sdl();
  for (Window win : kWindows) {
    SCOPED_TRACE(testing::Message() << win.w << " x " << win.h);
    Canvas c(win.w, win.h);
    draw_plus(c, win);
    const Fit f(win);
    // The line is closed: the dark outside does not reach the plus's middle.
    const double mid_x = kCell * (kC + 1.5), mid_y = kCell * (kR + 1.5);
    EXPECT_FALSE(dark_reaches(c, win, f.px(mid_x), f.py(mid_y)));
    // Along each arm's far side the line runs at 11 px from the board, brightest in the middle.
    EXPECT_GE(green(c, f.px(mid_x), f.py(kCell * kR - 11)), 230);
    EXPECT_GE(green(c, f.px(kCell * (kC + 3) + 11), f.py(mid_y)), 230);
    // At each inside corner the flat and the upright line bend into each other round the
    // corner of the square they share; past the bend neither goes on into the square.
    struct Inside {
      int c, r;    // the outside cell whose corner square the two walls share
      int sx, sy;  // the square's corner in the cell: 0 left or top, 1 right or bottom
    };
    for (const Inside& in : {Inside{kC, kR, 1, 1}, Inside{kC + 2, kR, 0, 1}, Inside{kC, kR + 2, 1, 0},
                             Inside{kC + 2, kR + 2, 0, 0}}) {
      SCOPED_TRACE(testing::Message() << "inside corner in cell " << in.c << ", " << in.r);
      const double x0 = kCell * in.c + (in.sx ? kCell - 22 : 0), y0 = kCell * in.r + (in.sy ? kCell - 22 : 0);
      const double mx = x0 + 11, my = y0 + 11;
      // Both lines come into the square from the cell's middle; where they would cross, and on
      // toward the board, the square stays dark.
      const double out_x = in.sx ? 1 : -1, out_y = in.sy ? 1 : -1;  // toward the board
      for (double k : {0.0, 5.0, 9.0}) {
        EXPECT_LT(green(c, f.px(mx + out_x * k), f.py(my)), 120) << "flat line at " << k;
        EXPECT_LT(green(c, f.px(mx), f.py(my + out_y * k)), 120) << "upright line at " << k;
      }
      // The bend is lit halfway round, 11 px from the square's corner nearest the cell's middle.
      const double bx = mx - out_x * 11 + out_x * 11 / std::sqrt(2.0), by = my - out_y * 11 + out_y * 11 / std::sqrt(2.0);
      EXPECT_GE(green(c, f.px(bx), f.py(by)), 200);
    }
  }
}

// The levels whose boards turn inward (level 6 in room6, level 8 in room24, which also has a
// cell cut out of its middle), drawn as the game draws them with only their walls kept.
TEST(WallOutlines, BoardsThatTurnInwardAreClosedLines) {
  sdltest::start_sdl();
  for (const char* room : {"room6", "room24"}) {
    for (Window win : kWindows) {
      SCOPED_TRACE(testing::Message() << room << " on " << win.w << " x " << win.h);
      rt::debug_log_set_quiet(true);
      rt::HarnessOptions opts;
      opts.window_w = win.w;
      opts.window_h = win.h;
      rt::Harness h(vumbly_setup, opts);
      game_state = GameState{};
      game_state.tut = game_state.tut_start = true;
      game_state.main_tut = 4;
      Canvas c(win.w, win.h);
      h.set_renderer(&c.r());
      ASSERT_TRUE(h.enter(room));
      h.run();
      const vumble* sq = rt::first<vumble>();
      ASSERT_NE(sq, nullptr);
      const double sx = sq->x, sy = sq->y;
      rt::world().each_active([](rt::Instance& i) {
        if (!dynamic_cast<wall_collision*>(&i) && !dynamic_cast<control*>(&i)) i.destroy();
        return true;
      });
      for (int k = 0; k < 6; ++k) rt::rooms().background(k).visible = false;
      rt::tiles().clear();
      h.run(2);
      const rt::View& v = rt::view();
      const Fit f(win);
      EXPECT_FALSE(dark_reaches(c, win, f.px(sx - v.x), f.py(sy - v.y))) << "the line has a gap";
    }
  }
}

}  // namespace
