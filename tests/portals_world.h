// A one-room world for the portal and laser tests: the game's art, one 576 x 1024 room whose
// pieces a test lays out, a fixed seed, and a count of the room's builds (a restart builds it
// again).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "art/art.h"
#include "runtime/game.h"
#include "runtime/harness.h"
#include "runtime/log.h"

namespace portals_test {

// Cell (c, r) of the 54-pixel grid: its top-left corner and its centre.
inline double cell(int c) { return 54.0 * c; }
inline double mid(int c) { return 54.0 * c + 27.0; }

struct World {
  std::function<void()> place;  // lays the board out, at every build of the room
  int builds = 0;
  std::unique_ptr<rt::Harness> h;

  explicit World(std::function<void()> layout = {}, std::uint64_t seed = 1) : place(std::move(layout)) {
    rt::debug_log_set_quiet(true);
    rt::HarnessOptions o;
    o.seed = seed;
    h = std::make_unique<rt::Harness>(
        [this](rt::Game& g) {
          art::register_all();
          rt::Room r;
          r.name = "board";
          r.place = [this] {
            ++builds;
            if (place) place();
          };
          g.add_room(r);
        },
        o);
  }
  void enter() { h->enter("board"); }
  void run(int frames = 1) { h->run(frames); }
};

}  // namespace portals_test
