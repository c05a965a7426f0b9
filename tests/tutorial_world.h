// A small world for the tutorial's tests: the game's pictures and a few rooms named like the
// game's tutorial rooms, each holding what a test places in it, played through the harness.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/art.h"
#include "flow/board_listener.h"
#include "flow/tutorial.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/game_state.h"

namespace tuttest {

struct RoomSpec {
  std::string name;
  double view_w = 576, view_h = 1024;
};

struct World {
  std::map<std::string, std::function<void()>> place;
  std::unique_ptr<rt::Harness> h;

  explicit World(std::vector<RoomSpec> rooms = {{"room46", 360, 640}, {"room47"}, {"room49"}, {"rm_level_select1"}, {"room_plain"}}) {
    rt::debug_log_set_quiet(true);
    game_state = GameState{};
    h = std::make_unique<rt::Harness>([this, rooms](rt::Game& g) {
      art::register_all();
      listen_to_board();
      rt::Room intro;
      intro.name = "room_game_intro";
      g.rooms().add(intro);
      for (const auto& spec : rooms) {
        rt::Room r;
        r.name = spec.name;
        r.view.w = spec.view_w;
        r.view.h = spec.view_h;
        const std::string name = spec.name;
        r.place = [this, name] {
          auto it = place.find(name);
          if (it != place.end() && it->second) it->second();
        };
        g.rooms().add(r);
      }
    });
  }
  bool enter(const std::string& room) { return h->enter(room); }
  void run(int frames = 1) { h->run(frames); }
  rt::Game& game() { return h->game(); }
};

// Frames a text of `chars` characters takes to type at 0.3 a frame.
inline int typing_frames(int chars) {
  int frames = 0;
  for (double t = 0; rt::below(t, chars); t += 0.3) ++frames;
  return frames;
}

}  // namespace tuttest
