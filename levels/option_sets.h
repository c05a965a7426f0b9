// The loader's option sets: the 18 combinations of options the rooms that build a board use.
// Each room of the table of rooms (state/room_table.h) names its set by number; the level
// authoring tool reads the same sets.
#pragma once

#include <array>

#include "levels/loader.h"

namespace option_set_rows {
using P = player_object;
using G = grass_style;
using T = tree_style;
using L = laser_style;
using I = intro_steps;
using O = LevelOptions;

// Each set: controller, player, grass, tree, move blocks, lasers, goal timer, portal 7, intro.
inline constexpr std::array<LevelOptions, 19> kSets = {
    O{},  // unused: sets are numbered from 1
    O{false, P::vumble, G::grass_object, T::large_tree, false, L::lasers_none, false, false, I::none},        // 1
    O{true, P::vumble, G::grass_tile, T::small_tree, true, L::lasers_none, false, false, I::none},            // 2
    O{false, P::vumble, G::grass_tile, T::small_tree, false, L::lasers_pair, false, false, I::none},          // 3
    O{false, P::vumble, G::grass_tile, T::small_tree, false, L::lasers_none, false, false, I::none},          // 4
    O{false, P::vumble, G::grass_tile, T::small_tree, true, L::lasers_none, false, false, I::none},           // 5
    O{false, P::vumble, G::grass_object, T::large_tree, true, L::lasers_none, false, false, I::none},         // 6
    O{true, P::vumble, G::grass_object, T::large_tree, false, L::lasers_none, false, false, I::none},         // 7
    O{true, P::vumble, G::grass_tile, T::small_tree, false, L::lasers_none, false, false, I::none},           // 8
    O{true, P::vumble, G::grass_object, T::large_tree, true, L::lasers_none, false, false, I::none},          // 9
    O{true, P::vumble, G::grass_tile, T::large_tree, true, L::lasers_set, false, false, I::none},             // 10
    O{true, P::vumble, G::grass_tile, T::small_tree, true, L::lasers_set, false, false, I::none},             // 11
    O{true, P::vumble, G::grass_tile, T::large_tree, false, L::lasers_set, false, false, I::none},            // 12
    O{true, P::vumble, G::grass_tile, T::large_tree, false, L::lasers_set, true, false, I::none},             // 13
    O{true, P::vumble, G::grass_tile, T::large_tree, true, L::lasers_set, true, false, I::none},              // 14
    O{true, P::vumble, G::grass_tile, T::large_tree, true, L::lasers_set, true, true, I::none},               // 15
    O{false, P::vumble_tut, G::grass_object, T::large_tree, false, L::lasers_none, false, false, I::start_game_music},  // 16
    O{false, P::vumble, G::grass_object, T::large_tree, false, L::lasers_none, false, false, I::tutorial_texts},  // 17
    O{false, P::vumble, G::grass_object, T::large_tree, false, L::lasers_none, false, false, I::tutorial_caption},  // 18
};
}  // namespace option_set_rows

// The option set by its number (1 to 18); the plain options for any other number.
constexpr const LevelOptions& level_option_set(int set) {
  const auto& sets = option_set_rows::kSets;
  return set >= 1 && set < static_cast<int>(sets.size()) ? sets[static_cast<size_t>(set)] : sets[0];
}
