#include "flow/game_state.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "runtime/instance.h"
#include "runtime/kvfile.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/textfile.h"

GameState game_state;

namespace {

std::optional<rt::KeyValueFile> open_save() {
  auto path = rt::save_path(kSaveFile);
  if (!path) {
    rt::debug_log("game.ini: no save area");
    return std::nullopt;
  }
  return rt::KeyValueFile::open(*path);
}

// A stored progress is a whole level from 1 to 71; anything else (a damaged or hand-edited
// file) would lead the level select to rooms that are not there.
double level_in_range(double v) {
  if (!std::isfinite(v)) return 1;
  return std::clamp(std::floor(v), 1.0, 71.0);
}
double flag_in_range(double v) {
  if (!std::isfinite(v)) return 0;
  return v >= 0.5 ? 1 : 0;
}
// Only 0 and 4 are ever saved; a step of the tutorial that is not one of the game's own reads
// as "not begun".
double tutorial_step_in_range(double v) {
  if (v == 0 || v == 1 || v == 2 || v == 4) return v;
  return 0;
}

}  // namespace

void game_state_startup() {
  GameState& g = game_state;
  g.level_count = 1;
  g.make_count = 1;
  g.tut = 0;
  g.tut_start = 0;
  g.sound = 1;
  g.music = 1;
  g.main_tut = 0;
  g.help = 0;
  g.retry = 0;
  g.rating = 0;
  g.play_time = 0;
  g.reload_time = 0;
  g.timer_not = 0;

  // Writes cut short by a kill in an earlier run left their temporary files beside the save.
  rt::remove_stale_temp_files(rt::save_dir());
  auto file = open_save();
  if (file) {
    struct Saved {
      const char* name;
      double* field;
      double (*fix)(double);
    };
    const Saved saved[] = {
        {"count", &g.level_count, level_in_range}, {"tut", &g.tut, flag_in_range},
        {"tut_start", &g.tut_start, flag_in_range}, {"main_tut", &g.main_tut, tutorial_step_in_range},
        {"sound", &g.sound, flag_in_range},         {"music", &g.music, flag_in_range},
        {"rating", &g.rating, flag_in_range},
    };
    for (const Saved& s : saved) {
      if (!file->section_exists(s.name)) {
        file->write_real(s.name, s.name, *s.field);
      } else {
        *s.field = s.fix(file->read_real(s.name, s.name, 0));
      }
    }
    if (!file->close()) rt::debug_log("game.ini: could not be written");
  }
  g.make_count = g.level_count;
  g.replay = 0;
}

void save_game_field(std::string_view section, double value) {
  auto file = open_save();
  if (!file) return;
  file->write_real(section, section, value);
  if (!file->close()) rt::debug_log("game.ini: could not be written");
}

void save_tutorial_complete() {
  auto file = open_save();
  if (!file) return;
  file->write_real("tut", "tut", 1);
  file->write_real("tut_start", "tut_start", 1);
  file->write_real("main_tut", "main_tut", 4);
  if (!file->close()) rt::debug_log("game.ini: could not be written");
}

void game_state_fields(rt::FieldList& f) {
  const GameState& g = game_state;
  f("level_count", g.level_count);
  f("make_count", g.make_count);
  f("tut", g.tut);
  f("tut_start", g.tut_start);
  f("main_tut", g.main_tut);
  f("sound", g.sound);
  f("music", g.music);
  f("rating", g.rating);
  f("help", g.help);
  f("retry", g.retry);
  f("play_time", g.play_time);
  f("reload_time", g.reload_time);
  f("timer_not", g.timer_not);
  f("replay", g.replay);
  f("select", g.select);
  f("can_piano", g.can_piano);
  f("displayWidth", g.displayWidth);
  f("displayHeight", g.displayHeight);
  f("selected", g.selected);
  f("dep", g.dep);
}
