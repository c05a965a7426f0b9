// A one-room world for the portal and laser tests: the game's art, one 576 x 1024 room whose
// pieces a test lays out, a fixed seed, and a count of the room's builds (a restart builds it
// again).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "art/art.h"
#include "flow/board_listener.h"
#include "levels/loader.h"
#include "play/square.h"
#include "play/walls.h"
#include "runtime/game.h"
#include "runtime/harness.h"
#include "runtime/log.h"

namespace portals_test {

// Cell (c, r) of the 54-pixel grid: its top-left corner and its centre.
inline double cell(int c) { return 54.0 * c; }
inline double mid(int c) { return 54.0 * c + 27.0; }

// Once stood in for the body's portal shrink and regrow; the body plays them itself now, so
// this does nothing. Kept for the tests that still place one.
class body_stand_in : public rt::Kind<body_stand_in> {
 public:
  static constexpr const char* NAME = "body_stand_in";
};

// Closes a board of columns c0 .. c0+w-1 and rows r0 .. r0+h-1 with walls standing in the
// cells around it, each lining the face that touches the board (as the level files do).
inline void lay_walls(int c0, int w, int r0, int h) {
  auto* top = rt::create<wall_down>(54.0 * c0, 54.0 * (r0 - 1) + 32);
  top->image_xscale = w;
  auto* bottom = rt::create<wall_up>(54.0 * c0, 54.0 * (r0 + h));
  bottom->image_xscale = w;
  auto* left = rt::create<wall_right>(54.0 * (c0 - 1) + 32, 54.0 * r0);
  left->image_yscale = h;
  auto* right = rt::create<wall_left>(54.0 * (c0 + w), 54.0 * r0);
  right->image_yscale = h;
}

enum class Dir { right, up, left, down };

// The options of a room that handles every piece of this family.
inline LevelOptions all_pieces() {
  LevelOptions o;
  o.has_move_blocks = true;
  o.lasers = laser_style::lasers_set;
  o.has_portal7 = true;
  return o;
}

struct World {
  std::function<void()> place;  // lays the board out, at every build of the room
  int builds = 0;
  std::unique_ptr<rt::Harness> h;

  explicit World(std::function<void()> layout = {}, std::uint64_t seed = 1) : place(std::move(layout)) {
    start("", {}, {}, seed);
  }
  // A room that builds its board from a fixture level file through the level loader.
  World(const std::string& level_file, const LevelOptions& options, std::uint64_t seed = 1) {
    start(VUMBLY_FIXTURES_DIR "/portals", level_file, options, seed);
  }
  void start(const std::string& data_dir, const std::string& level_file, const LevelOptions& options,
             std::uint64_t seed) {
    rt::debug_log_set_quiet(true);
    rt::HarnessOptions o;
    o.seed = seed;
    o.data_dir = data_dir;
    h = std::make_unique<rt::Harness>(
        [this, level_file, options](rt::Game& g) {
          art::register_all();
          listen_to_board();
          rt::Room r;
          r.name = "board";
          r.place = [this] {
            ++builds;
            if (place) place();
          };
          if (!level_file.empty()) r.creation_code = [level_file, options] { load_level(level_file, options); };
          g.rooms().add(r);
        },
        o);
  }
  void enter() { h->enter("board"); }
  void run(int frames = 1) { h->run(frames); }
  // A real swipe of 60 px from the square's centre (press, move, release: three frames).
  void swipe(Dir d) {
    vumble* v = rt::first<vumble>();
    ASSERT_NE(v, nullptr);
    double x0 = v->x - rt::view().x, y0 = v->y - rt::view().y;
    double dx = d == Dir::right ? 60 : d == Dir::left ? -60 : 0;
    double dy = d == Dir::down ? 60 : d == Dir::up ? -60 : 0;
    h->swipe(x0, y0, x0 + dx, y0 + dy);
  }
  // Runs frames until `until` holds; the frames run, or -1 after `limit`.
  int run_until(const std::function<bool()>& until, int limit = 400) {
    for (int f = 1; f <= limit; ++f) {
      run(1);
      if (until()) return f;
    }
    return -1;
  }
};

}  // namespace portals_test
