// A small world for the screens' and the controller's tests: the game's pictures, a room list
// in the order the game relies on (the intro at 0, level T at T + 2, the ending at 73) with the
// screens' own rooms, a temporary save area and the recording audio.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "art/art.h"
#include "flow/active.h"
#include "flow/board_listener.h"
#include "flow/credits.h"
#include "flow/ending.h"
#include "flow/level_select.h"
#include "flow/splash.h"
#include "flow/title.h"
#include "play/camera.h"
#include "runtime/assets.h"
#include "runtime/harness.h"
#include "runtime/kvfile.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "state/game_state.h"

namespace screens_test {

inline void register_sounds() {
  for (const char* name : {"bg", "main_intro", "tarvo_sound", "start_sound"}) {
    if (rt::sound_known(name)) continue;
    rt::SoundInfo s;
    s.name = name;
    rt::sound_add(s);
  }
}

struct World {
  std::unique_ptr<rt::Harness> h;
  // Extra rooms a test adds: name and what is placed in it.
  std::vector<std::pair<std::string, std::function<void()>>> extra;

  explicit World(rt::HarnessOptions opt = {}, std::vector<std::pair<std::string, std::function<void()>>> more = {})
      : extra(std::move(more)) {
    rt::debug_log_set_quiet(true);
    rt::debug_log_clear();
    h = std::make_unique<rt::Harness>(
        [this](rt::Game& g) {
          art::register_all();
          listen_to_board();
          register_sounds();
          auto add = [&g](const std::string& name, std::function<void()> place) {
            rt::Room r;
            r.name = name;
            r.place = std::move(place);
            g.rooms().add(r);
          };
          // As the game's room list has them: the camera controller placed first.
          add("room_game_intro", [] {
            rt::create<control>(360, 0);
            place_room_game_intro();
          });
          add("rm_start", [] {
            rt::create<control>(360, 0);
            place_rm_start();
          });
          add("rm_level_select1", place_rm_level_select1);
          static const char* const named[] = {"room45", "room22"};
          for (int level = 1; level <= 70; ++level)
            add(level <= 2 ? named[level - 1] : "level" + std::to_string(level), nullptr);
          add("room_end", place_room_end);
          add("rm_level_select2", place_rm_level_select2);
          add("rm_level_select3", place_rm_level_select3);
          add("rm_developer", place_rm_developer);
          add("room46", nullptr);
          for (auto& [name, place] : extra) add(name, place);
        },
        opt);
  }

  rt::Game& game() { return h->game(); }
  bool enter(const std::string& room) { return h->enter(room); }
  void run(int frames = 1) { h->run(frames); }
  const std::string& room() { return game().rooms().name(); }

  // Writes the save file before the controller loads it.
  void save(std::initializer_list<std::pair<const char*, double>> values) {
    auto path = rt::save_path("game.ini");
    auto f = rt::KeyValueFile::open(*path);
    for (auto& [k, v] : values) f.write_real(k, k, v);
    f.close();
  }
  double saved(const char* section) {
    auto f = rt::KeyValueFile::open(*rt::save_path("game.ini"));
    return f.read_real(section, section, -1);
  }

  // A tap: press and release at the same point, one frame each.
  void tap(double x, double y) {
    h->press(x, y);
    run();
    h->release(x, y);
    run();
  }
  int plays(const char* sound) { return h->audio().plays_of(rt::snd(sound)); }
  bool playing(const char* sound) { return h->audio().sound_playing(rt::snd(sound)); }
};

}  // namespace screens_test
