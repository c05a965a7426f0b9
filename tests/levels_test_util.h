// Helpers for the level tests: a temporary data directory with level files, and a room that
// runs the loader on one of them.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "art/art.h"
#include "flow/board_listener.h"
#include "levels/level_file.h"
#include "levels/loader.h"
#include "runtime/harness.h"
#include "runtime/log.h"
#include "state/game_state.h"

namespace leveltest {

inline std::string rec(double x, double y, double kind, double ys = 1, double xs = 1, double vert = 0, double hor = 0,
                       double port = 0, double timer = 0) {
  level_record r{x, y, kind, ys, xs, vert, hor, port, timer};
  return encode_level_record(r);
}

struct TempDir {
  std::string path;
  TempDir() {
    static int n = 0;
    path = (std::filesystem::temp_directory_path() /
            ("vumbly_lv_" + std::to_string(::getpid()) + "_" + std::to_string(++n)))
               .string();
    std::filesystem::create_directories(path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path + "/" + name, std::ios::binary) << text;
  }
};

// A world whose room "lv" runs load_level(file, options) on files in `data`.
struct LoaderWorld {
  TempDir data;
  std::unique_ptr<rt::Harness> h;
  void start(const std::string& file, const LevelOptions& options) {
    rt::debug_log_set_quiet(true);
    rt::debug_log_clear();
    game_state = GameState{};
    rt::HarnessOptions o;
    o.data_dir = data.path;
    h = std::make_unique<rt::Harness>(
        [file, options](rt::Game& g) {
          art::register_all();
          listen_to_board();
          rt::Room r;
          r.name = "lv";
          r.creation_code = [file, options] { load_level(file, options); };
          g.rooms().add(r);
        },
        o);
    h->enter("lv");
  }
};

}  // namespace leveltest
