#include "state/save_file.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "runtime/kvfile.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/textfile.h"
#include "state/game_state.h"

namespace {

std::optional<rt::KeyValueFile> open_save() {
  auto path = rt::save_path(kSaveFile);
  if (!path) {
    rt::debug_log("game.ini: no save area");
    return std::nullopt;
  }
  return rt::KeyValueFile::open(*path);
}

void close_save(rt::KeyValueFile& file) {
  if (!file.close()) rt::debug_log("game.ini: could not be written");
}

// A stored progress is a whole level from 1 to kLastProgress; anything else (a damaged or
// hand-edited file) would lead the level select to rooms that are not there.
int level_in_range(double v) {
  if (!std::isfinite(v)) return 1;
  return static_cast<int>(std::clamp(std::floor(v), 1.0, static_cast<double>(kLastProgress)));
}
bool flag_in_range(double v) { return std::isfinite(v) && v >= 0.5; }
// Only 0 and 4 are ever saved; a step of the tutorial that is not one of the game's own reads
// as "not begun".
int tutorial_step_in_range(double v) {
  if (v == 0 || v == 1 || v == 2 || v == 4) return static_cast<int>(v);
  return 0;
}

// One saved field: its section (and key) and the field of the record, a whole number brought
// into range by `repair` or a flag.
struct Saved {
  const char* section;
  int GameState::*whole;
  int (*repair)(double stored);
  bool GameState::*flag;
};

// In the order of SavedField.
constexpr Saved kSaved[] = {
    {"count", &GameState::level_count, level_in_range, nullptr},
    {"tut", nullptr, nullptr, &GameState::tut},
    {"tut_start", nullptr, nullptr, &GameState::tut_start},
    {"main_tut", &GameState::main_tut, tutorial_step_in_range, nullptr},
    {"sound", nullptr, nullptr, &GameState::sound},
    {"music", nullptr, nullptr, &GameState::music},
    {"rating", nullptr, nullptr, &GameState::rating},
};

const Saved& saved(SavedField field) { return kSaved[static_cast<int>(field)]; }

// The number the file holds for the field.
double stored(const Saved& s, const GameState& g) {
  if (s.whole) return g.*s.whole;
  return g.*s.flag ? 1 : 0;
}

void load(const Saved& s, GameState& g, double value) {
  if (s.whole) g.*s.whole = s.repair(value);
  else g.*s.flag = flag_in_range(value);
}

}  // namespace

void game_state_startup() {
  GameState& g = game_state;
  g.level_count = 1;
  g.make_count = 1;
  g.tut = false;
  g.tut_start = false;
  g.sound = true;
  g.music = true;
  g.main_tut = 0;
  g.help = false;
  g.retry = 0;
  g.rating = false;
  g.play_time = 0;
  g.reload_time = 0;
  g.timer_not = false;

  // Writes cut short by a kill in an earlier run left their temporary files beside the save.
  rt::remove_stale_temp_files(rt::save_dir());
  if (auto file = open_save()) {
    for (const Saved& s : kSaved) {
      if (!file->section_exists(s.section)) file->write_real(s.section, s.section, stored(s, g));
      else load(s, g, file->read_real(s.section, s.section, 0));
    }
    close_save(*file);
  }
  g.make_count = g.level_count;
  g.replay = false;
}

void save_game_field(SavedField field) {
  auto file = open_save();
  if (!file) return;
  const Saved& s = saved(field);
  file->write_real(s.section, s.section, stored(s, game_state));
  close_save(*file);
}

void save_tutorial_complete() {
  auto file = open_save();
  if (!file) return;
  file->write_real("tut", "tut", 1);
  file->write_real("tut_start", "tut_start", 1);
  file->write_real("main_tut", "main_tut", 4);
  close_save(*file);
}
