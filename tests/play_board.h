// Small hand-made boards for the play tests: a room with a controller, the in-level interface,
// a walled board and whatever pieces a test adds, played through the headless harness.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/art.h"
#include "flow/board_listener.h"
#include "flow/ingame_gui.h"
#include "play/body.h"
#include "play/camera.h"
#include "play/square.h"
#include "play/trail.h"
#include "play/walls.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/constants.h"
#include "state/game_state.h"
#include "tests/existing.h"

namespace playtest {

// The centre of cell (c, r).
inline double cx(int c) { return kCell * c + 27; }
inline double cy(int r) { return kCell * r + 27; }

// Walls closing columns c0 .. c0+w-1 and rows r0 .. r0+h-1, as the loader places them.
inline void frame_board(int c0, int r0, int w, int h) {
  auto* top = rt::create<wall_down>(kCell * c0, kCell * (r0 - 1) + 32);
  top->image_xscale = w;
  auto* bottom = rt::create<wall_up>(kCell * c0, kCell * (r0 + h));
  bottom->image_xscale = w;
  auto* left = rt::create<wall_right>(kCell * (c0 - 1) + 32, kCell * r0);
  left->image_yscale = h;
  auto* right = rt::create<wall_left>(kCell * (c0 + w), kCell * r0);
  right->image_yscale = h;
}

// A bar that neither grows nor ages (as if laid long ago), standing from (x, y) in the
// direction `move_dir` (0 up, 1 down, 2 left, 3 right) over `cells` cells.
inline vumble_back* standing_bar(double x, double y, int move_dir, double cells) {
  auto* b = rt::create<vumble_back>(x, y);
  static const double angle[] = {0, 180, 90, -90};
  b->move_dir = move_dir;
  b->image_angle = angle[move_dir];
  b->bt = -100;
  b->ft = -96;
  b->scale = b->image_yscale = cells;
  return b;
}

struct Board {
  std::function<void()> place;  // pieces of the board room
  std::vector<rt::Room> extra;  // more rooms, after the board room
  std::unique_ptr<rt::Harness> h;
  std::string save_dir;         // reuse a save area (empty: a fresh one)

  void start(const std::string& room = "board") {
    rt::debug_log_set_quiet(true);
    game_state = GameState{};
    rt::HarnessOptions opts;
    opts.save_dir = save_dir;
    h = std::make_unique<rt::Harness>(
        [this](rt::Game& g) {
          art::register_all();
          listen_to_board();
          if (rt::sound_find("wall_collision_sound") < 0) {
            rt::SoundInfo knock;
            knock.name = "wall_collision_sound";
            rt::sound_add(knock);
          }
          rt::Room intro;
          intro.name = "intro";
          g.rooms().add(intro);
          rt::Room r;
          r.name = "board";
          r.place = [this] {
            rt::create<control>(0, 0);
            rt::create<main_gui>(0, 0);
            if (place) place();
          };
          g.rooms().add(r);
          for (auto& e : extra) g.rooms().add(e);
        },
        opts);
    rt::recording_audio().reset();
    h->enter(room);
  }

  vumble& sq() { return existing<vumble>(); }
  ::dirn& gauge() { return existing<::dirn>(); }
  vumble_stuff& body() { return existing<vumble_stuff>(); }
  control& ctl() { return existing<control>(); }

  // A drag of (dx, dy) from (x, y): press, move, release in three frames.
  void swipe_at(double x, double y, double dx, double dy) { h->swipe(x, y, x + dx, y + dy); }
  void swipe(double dx, double dy) { swipe_at(300, 800, dx, dy); }
  // Runs until the square rests (at most `limit` frames); returns the frames run.
  int settle(int limit = 120) {
    int n = 0;
    while (n < limit && (sq().hore != 0 || sq().vert != 0)) {
      h->run();
      ++n;
    }
    return n;
  }
  int knocks() const {
    return rt::recording_audio().plays_of(rt::sound_find("wall_collision_sound"));
  }
};

}  // namespace playtest
