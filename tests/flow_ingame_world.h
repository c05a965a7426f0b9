// Small level rooms for the tests of the in-level interface, its panels, the pause overlay and
// the hints: each room holds a camera controller, the interface, a walled board with the square
// and a goal, plus whatever a test adds; played through the headless harness.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "art/art.h"
#include "flow/active.h"
#include "flow/board_listener.h"
#include "flow/ingame_gui.h"
#include "play/camera.h"
#include "play/goal.h"
#include "play/square.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/game_state.h"
#include "tests/existing.h"
#include "tests/play_board.h"

namespace ingame {

using playtest::cx;
using playtest::cy;

struct RoomPlan {
  RoomPlan(std::string n, double t = 0) : name(std::move(n)), timer(t) {}  // NOLINT: implicit on purpose
  std::string name;
  double timer = 0;           // the goal's light-timer flag
  bool square = true;         // a board with the square and a goal
  int board_w = 8, board_h = 12;  // the board's size in cells, from column 1, row 3
  int square_c = 4, square_r = 8;
  std::function<void()> extra;    // more pieces, made after the square
};

// The tutorial is done, so the in-level buttons show.
inline GameState played_state(double level_count = 3) {
  GameState s;
  s.tut = s.tut_start = 1;
  s.main_tut = 4;
  s.level_count = s.make_count = level_count;
  return s;
}

// The in-level buttons on the GUI layer (and in the room, through the 576 x 1024 view).
inline constexpr double kPauseX = 35, kPauseY = 35, kHintX = 530, kHintY = 120, kRestartX = 288, kRestartY = 40,
                        kStoreX = 530, kStoreY = 40;

struct World {
  std::vector<RoomPlan> rooms;  // after the room "intro" at index 0
  std::string data_dir;         // empty: the game's own
  std::string save_dir;         // empty: a fresh save area
  GameState state = played_state();
  // The camera controller moves and sizes the view by room; without it the room is seen 1:1,
  // so room and GUI positions agree.
  bool with_control = false;
  std::unique_ptr<rt::Harness> h;

  explicit World(std::vector<RoomPlan> r = {RoomPlan("room8")}) : rooms(std::move(r)) {}

  void start(const std::string& room = "") {
    rt::debug_log_set_quiet(true);
    game_state = state;
    rt::HarnessOptions opts;
    opts.data_dir = data_dir;
    opts.save_dir = save_dir;
    h = std::make_unique<rt::Harness>(
        [this](rt::Game& g) {
          art::register_all();
          listen_to_board();
          rt::Room intro;
          intro.name = "intro";
          g.rooms().add(intro);
          for (const RoomPlan& plan : rooms) {
            rt::Room r;
            r.name = plan.name;
            r.place = [plan, this] {
              if (with_control) rt::create<control>(0, 0);
              rt::create<main_gui>(0, 0);
              if (plan.square) {
                playtest::frame_board(1, 3, plan.board_w, plan.board_h);
                rt::create<vumble>(cx(plan.square_c), cy(plan.square_r));
                // The goal stands outside the board, where the square never gets.
                auto* goal = rt::create<reach>(10, 960);
                goal->timer = plan.timer;
              }
              if (plan.extra) plan.extra();
            };
            g.rooms().add(r);
          }
        },
        opts);
    rt::recording_audio().reset();
    h->enter(room.empty() ? rooms.front().name : room);
  }

  // Adds the persistent controller (its start-up load replaces the record, so the test's
  // record is put back after it).
  active& add_controller() {
    auto* a = rt::create<active>(0, 0);
    game_state = state;
    return *a;
  }

  main_gui& gui() { return existing<main_gui>(); }
  // The interface even while the pause overlay holds it inactive.
  main_gui& frozen_gui() { return *static_cast<main_gui*>(rt::world().of_kind(main_gui::static_kind_id()).at(0)); }
  vumble& sq() { return existing<vumble>(); }
  const std::string& room() const { return rt::room_name(); }

  // A press at (x, y) and, a frame later, a release at (rx, ry); runs those two frames.
  void tap(double x, double y, double rx, double ry) {
    h->press(x, y);
    h->run();
    h->release(rx, ry);
    h->run();
  }
  void tap(double x, double y) { tap(x, y, x, y); }
  // Runs frames until the room has been entered anew (a restart or a room change).
  void enter_pending() { h->run(2); }
};

// Counts the plays of a sound by name.
inline int plays(const char* sound) { return rt::recording_audio().plays_of(rt::sound_find(sound)); }

}  // namespace ingame
