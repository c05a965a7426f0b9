// The level editor's rooms in a headless world: the developer menu, the editor room and the
// test room, with a save area and a data directory of the test's own.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include "art/art.h"
#include "flow/board_listener.h"
#include "levels/editor.h"
#include "levels/test_room.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "state/game_state.h"
#include "tests/temp_files.h"

namespace edtest {

// The process id keeps test programs that run side by side apart, and the counter keeps the worlds
// of one process apart: in process 4242 the first two calls give vumbly_data_4242_1 and
// vumbly_save_4242_2. Whatever an older process with the same id left there is removed first.
inline std::string temp_dir(const char* tag) {
  static int n = 0;
  auto p = std::filesystem::temp_directory_path() /
           ("vumbly_" + std::string(tag) + "_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

using testfiles::read_text;
using testfiles::write_text;

struct World {
  std::string data_dir, save_dir;
  std::unique_ptr<rt::Harness> h;

  World() {
    rt::debug_log_set_quiet(true);
    // The game state is a global, so it is reset here or the previous test's values would carry
    // over.
    game_state = GameState{};
    data_dir = temp_dir("data");
    save_dir = temp_dir("save");
    rt::HarnessOptions opts;
    opts.data_dir = data_dir;
    opts.save_dir = save_dir;
    h = std::make_unique<rt::Harness>(
        [](rt::Game& g) {
          art::register_all();
          listen_to_board();
          rt::Room intro;
          intro.name = "room_game_intro";
          g.rooms().add(intro);
          rt::Room menu, editor, test;
          setup_developer_menu(menu);
          setup_editor_room(editor);
          setup_test_room(test);
          g.rooms().add(menu);
          g.rooms().add(editor);
          g.rooms().add(test);
        },
        opts);
  }
  ~World() {
    // Members are destroyed after this body, so the harness has to be ended by hand before its
    // directories go. The error codes keep a failed removal from throwing out of the destructor.
    h.reset();
    std::error_code ec;
    std::filesystem::remove_all(data_dir, ec);
    std::filesystem::remove_all(save_dir, ec);
  }
  std::string main_ini() const { return save_dir + "/main.ini"; }
  void run(int frames = 1) { h->run(frames); }

  // The editor room's view starts at (-260, -60) and is twice the screen's size.
  static double sx(double room_x) { return (room_x + 260) / 2; }
  static double sy(double room_y) { return (room_y + 60) / 2; }
  // Takes room coordinates: room (0, 0) is pressed at screen (130, 30). This holds while the view
  // is at its starting place.
  void press_at(double rx, double ry) { h->press(sx(rx), sy(ry)); }
  void move_to(double rx, double ry) { h->move(sx(rx), sy(ry)); }
  void release_at(double rx, double ry) { h->release(sx(rx), sy(ry)); }
};

}  // namespace edtest
