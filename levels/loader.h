// The level loader: builds a level room's board from its level file with the room's options.
#pragma once

#include <string_view>

#include "levels/limits.h"

enum class player_object { vumble, vumble_tut };
enum class grass_style { grass_object, grass_tile };
enum class tree_style { large_tree, small_tree };
enum class laser_style { lasers_none, lasers_set, lasers_pair };
enum class intro_steps { none, start_game_music, tutorial_texts, tutorial_caption };

// The options of one room.
struct LevelOptions {
  bool ensure_controller = false;  // create the persistent controller first when none exists
  player_object player = player_object::vumble;
  grass_style grass = grass_style::grass_object;
  tree_style tree = tree_style::large_tree;
  bool has_move_blocks = false;
  laser_style lasers = laser_style::lasers_none;
  bool has_goal_timer = false;
  bool has_portal7 = false;
  intro_steps intro = intro_steps::none;
};

// Builds the board of the current room from `file` in the data directory. A room whose file is
// missing, or holds no square or no goal, keeps what could be built; one debug-log line names
// the file. A level has one square and one goal: further ones are left out, as are the records
// past the limits of levels/limits.h, each with one debug-log line.
void load_level(std::string_view file, const LevelOptions& options);
