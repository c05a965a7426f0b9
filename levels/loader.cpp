/*
 * Builds a room's board from its level file. load_level first sees to the controller and the
 * intro, then reads the file; each record goes through decode, which checks its numbers, and on to
 * Loader::piece, which asks the budget and creates the objects or tiles that the room's options
 * call for. One Loader, with one budget, lasts for the whole file, so the limits count across all
 * its records. At the end the log is told what was left out or is lacking.
 */
#include "levels/loader.h"

#include <cmath>
#include <limits>
#include <string>

#include "flow/active.h"
#include "flow/tutorial.h"
#include "flow/widgets.h"
#include "levels/level_file.h"
#include "play/goal.h"
#include "play/move_block.h"
#include "play/scenery.h"
#include "play/square.h"
#include "play/walls.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/log.h"
#include "runtime/mathx.h"
#include "state/constants.h"

namespace {

// decode fills this by position, so the order of the fields must stay that of its key list.
struct Record {
  double x, y, kind, yscale, xscale, vert, hor, port, timer;
};

// The keys the loader uses, all numbers; nullopt (with the reason) when the record lacks one or
// asks for something far outside any board.
std::optional<Record> decode(const rt::json& m, bool with_timer, std::string& why) {
  const char* keys[] = {"x", "y", "image_index", "image_yscale", "image_xscale", "vert", "hor", "port_number", "timer"};
  double v[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The timer stands last so that rooms without a goal timer can stop at eight keys; their records
  // need no "timer", and it stays 0.
  for (int i = 0; i < (with_timer ? 9 : 8); ++i) {
    auto n = record_number(m, keys[i]);
    if (!n) {
      why = std::string("no number under \"") + keys[i] + "\"";
      return std::nullopt;
    }
    v[i] = *n;
  }
  Record r{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
  // Checked before anything is built, which also bounds the loops in floor: one record spans at
  // most 100 by 100 cells.
  if (!within_level_limits(r.x, r.y, r.xscale, r.yscale)) {
    why = "position or extent far outside the board";
    return std::nullopt;
  }
  return r;
}

void place_tile(const char* background, double w, double h, double x, double y, double depth) {
  rt::tiles().add(rt::bkg(background), 0, 0, w, h, x, y, depth);
}

// A corner flag as the wall holds it; a number beyond any int reads as no corner.
int corner_flag(double v) {
  // The fraction is cut off first, so 1.9 becomes 1 and -0.5 becomes 0.
  return rt::whole_in(std::trunc(v), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()).value_or(0);
}

// Holds the options by reference, so they must outlive it.
struct Loader {
  const LevelOptions& opt;
  PieceBudget budget;

  // Whether the record may make its piece: one square, one goal, and at most kMaxLevelPieces
  // records in all.
  bool admit(int code) {
    // Floor is not charged here but tile by tile in floor, as one record can cover many cells.
    if (code == kind_floor) return true;
    if (code == kind_player) return budget.square();
    if (code == kind_goal) return budget.goal();
    // A large tree is six leaves.
    return budget.pieces(code == kind_tree && opt.tree == tree_style::large_tree ? 6 : 1);
  }

  void floor(const Record& r) {
    // The scales count cells and a part of a cell gets a full tile: 2.5 gives columns 0, 1 and 2.
    // Zero or a negative scale lays nothing.
    for (int c = 0; c < r.xscale; ++c)
      for (int row = 0; row < r.yscale; ++row) {
        // The first refusal ends the whole rectangle; the tiles already laid stay.
        if (!budget.floor_tile()) return;
        const int id = rt::tiles().add(rt::bkg("floor_tiles"), 0, 0, kCell, kCell, r.x + kCell * c, r.y + kCell * row, 100);
        rt::Colour tint = rt::rng().choose({rt::rgb(0, 0, 0), rt::rgb(10, 10, 10)});
        double alpha = rt::rng().choose({0.4, 0.6, 0.7});
        if (rt::Tile* t = rt::tiles().get(id)) {
          t->blend = tint;
          t->alpha = alpha;
        }
      }
  }

  void piece(const Record& r) {
    const double x = r.x, y = r.y, cx = r.x + kHalfCell, cy = r.y + kHalfCell;
    const int code = rt::whole_in(r.kind, kind_wall_up, kind_laser).value_or(-1);
    // The budget is charged before the options are looked at, so a move block, portal or laser
    // that this room does not make still uses up one piece.
    if (code < 0 || !admit(code)) return;
    const double port = r.port;
    switch (code) {
      // Walls up and down carry the "hor" flag, walls left and right the "vert" flag. The right
      // wall is created 32 further right and the down wall 32 further down than the record says;
      // the other two stand at its position.
      case kind_wall_up: { auto* w = rt::create<wall_up>(x, y); w->image_yscale = r.yscale; w->image_xscale = r.xscale; w->hor = corner_flag(r.hor); break; }
      case kind_wall_left: { auto* w = rt::create<wall_left>(x, y); w->image_yscale = r.yscale; w->image_xscale = r.xscale; w->vert = corner_flag(r.vert); break; }
      case kind_wall_right: { auto* w = rt::create<wall_right>(x + 32, y); w->image_yscale = r.yscale; w->image_xscale = r.xscale; w->vert = corner_flag(r.vert); break; }
      case kind_wall_down: { auto* w = rt::create<wall_down>(x, y + 32); w->image_yscale = r.yscale; w->image_xscale = r.xscale; w->hor = corner_flag(r.hor); break; }
      case kind_floor: floor(r); break;
      case kind_player:
        if (opt.player == player_object::vumble_tut) rt::create<vumble_tut>(x, y);
        else rt::create<vumble>(x, y);
        break;
      case kind_portal: {
        static const char* const names[] = {"portal", "portal2", "portal3", "portal4", "portal5", "portal6", "portal7"};
        // The port is an index into the names: 0 makes "portal", 5 makes "portal6", and 6 makes
        // "portal7" only where the room has it.
        const int n = rt::whole_in(port, 0, 6).value_or(-1);
        if (n < 0 || (n == 6 && !opt.has_portal7)) break;
        rt::kind_create(names[n], cx, cy);
        break;
      }
      case kind_rube: rt::create<rube>(cx, cy); break;
      case kind_goal: {
        auto* g = rt::create<reach>(cx, cy);
        if (opt.has_goal_timer) g->timer = r.timer;
        break;
      }
      case kind_grass:
        if (opt.grass == grass_style::grass_object) rt::create<grass>(x, y + 12);
        else place_tile("grass_tuft", 108, 84, x, y - 25, 140);
        break;
      case kind_tree:
        if (opt.tree == tree_style::large_tree) {
          // One leaf for each offset; the weight of 6 in admit must change along with this table.
          const double off[6][2] = {{85, 35}, {15, -45}, {-25, -10}, {-15, -85}, {-80, 54}, {80, -90}};
          for (const auto& o : off) rt::create<tile_leaf>(x + o[0], y + o[1]);
          place_tile("tree_large", 275, 248, x - 124, y - 144, 1200);
        } else {
          place_tile("tree_small", 157, 259, x - 50, y - 130, 1200);
          rt::create<tree_control>(x + 30, y - 50);
        }
        break;
      case kind_move_block:
        if (opt.has_move_blocks) rt::create<move_block>(cx, cy);
        break;
      case kind_laser: {
        // In a set, ports 1 to 10 make "laser", "laser2" and so on up to "laser10", and 0 makes
        // nothing. In a pair, 0 and 1 both make "laser" and 2 makes "contain".
        const int n = rt::whole_in(port, 0, 10).value_or(-1);
        if (opt.lasers == laser_style::lasers_set && n >= 1 && n <= 10) {
          rt::kind_create(n == 1 ? std::string("laser") : "laser" + std::to_string(n), cx, cy);
        } else if (opt.lasers == laser_style::lasers_pair) {
          if (n == 0 || n == 1) rt::kind_create("laser", cx, cy);
          else if (n == 2) rt::kind_create("contain", cx, cy);
        }
        break;
      }
      default: break;
    }
  }
};

void run_intro(intro_steps steps) {
  switch (steps) {
    case intro_steps::none: break;
    case intro_steps::start_game_music: {
      // The name is checked before the sound is looked up; -1 stands for no such sound and skips
      // the stop.
      const int menu = rt::sound_known("main_intro") ? rt::snd("main_intro") : -1;
      if (menu >= 0 && rt::audio().sound_playing(menu)) rt::audio().stop_sound(menu);
      // A restart of the room finds the game music already playing: it goes on.
      if (rt::sound_known("bg") && !rt::audio().sound_playing(rt::snd("bg"))) rt::audio_play(rt::snd("bg"), 1, true);
      break;
    }
    case intro_steps::tutorial_texts:
      spawn_text("Collect Rube To Open The Gate", 0.3, 40, 680, 420);
      spawn_tutorial_text("Tutorial", 0.3, 220, 250, 200, 1);
      rt::create<swipe>(50, 800);
      break;
    case intro_steps::tutorial_caption:
      spawn_tutorial_text("Tutorial", 0.3, 220, 250, 200, 1);
      break;
  }
}

}  // namespace

void load_level(std::string_view file, const LevelOptions& options) {
  if (options.ensure_controller && !rt::exists<active>()) rt::create<active>(0, 0);
  run_intro(options.intro);

  Loader loader{options, {}};
  int index = 0;
  const LevelFileRead read = read_level_file(LevelPlace::data, file, [&](const rt::json& m) {
    // Counts the records handed over, so a piece that is no JSON object does not move the number
    // on.
    ++index;
    std::string why;
    auto r = decode(m, options.has_goal_timer, why);
    if (!r) {
      rt::debug_log(std::string(file) + ": piece " + std::to_string(index) + " left out (" + why + ")");
      return;
    }
    loader.piece(*r);
  });
  loader.budget.report(file);

  // Asks the room itself, not the budget, and for the kind of square these options create.
  const bool square = options.player == player_object::vumble_tut ? rt::exists<vumble_tut>() : rt::exists<vumble>();
  const bool goal = rt::exists<reach>();
  // A data folder that is missing altogether was said once for every level.
  if (read.status == LevelFileRead::no_data_folder) return;
  // An empty file counts as read, so it gets the line about no square and no goal instead of this
  // one.
  if (read.status != LevelFileRead::read) rt::debug_log(std::string(file) + ": " + read.what() + "; the room has no board");
  else if (!square || !goal)
    rt::debug_log(std::string(file) + ": level has " + (square ? "" : "no square") +
                  (!square && !goal ? " and " : "") + (goal ? "" : "no goal"));
}
