/*
 * Holds the fixed tables that tie a room name to its level number, level file, loader options and
 * look. find_level_room gives a room's row, and level_option_set turns that row's option_set
 * number into the options; level_room_look answers separately from a short list of exceptions. The
 * tables are constant and last as long as the program, so the references, pointers and spans
 * handed out stay valid and nothing has to be freed.
 */
#include "levels/room_table.h"

#include <array>
#include <string>

namespace {

using P = player_object;
using G = grass_style;
using T = tree_style;
using L = laser_style;
using I = intro_steps;
using O = LevelOptions;

// The array is built on the first call and shared by later ones. Each row fills LevelOptions by
// position, so the order of that struct's fields matters: swapping has_goal_timer and has_portal7
// there would still compile, but set 13 would get the portal in place of its timer. The position
// in the array is the set number, which is why 18 sets take 19 entries.
const std::array<LevelOptions, 19>& option_sets() {
  // Each set: controller, player, grass, tree, move blocks, lasers, goal timer, portal 7, intro.
  static const std::array<LevelOptions, 19> sets = {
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
  return sets;
}

// Rows must stay in level order, since level T is read at position T - 1: level 11 is at index 10
// and gives room13, game_world10.ini and option set 2. The file number does not follow from the
// room number by one fixed offset, as room73 goes with game_world70.ini but room77 with
// game_world71.ini, so each row spells out both.
constexpr level_room kLevels[] = {
    {"room45", 1, "game_world42.ini", 1},  {"room22", 2, "game_world19.ini", 1},  {"room8", 3, "game_world5.ini", 1},
    {"room9", 4, "game_world6.ini", 1},    {"room20", 5, "game_world17.ini", 1},  {"room6", 6, "game_world3.ini", 1},
    {"room7", 7, "game_world4.ini", 1},    {"room24", 8, "game_world21.ini", 1},  {"room29", 9, "game_world26.ini", 1},
    {"room35", 10, "game_world32.ini", 1}, {"room13", 11, "game_world10.ini", 2}, {"room25", 12, "game_world22.ini", 3},
    {"room11", 13, "game_world8.ini", 4},  {"room18", 14, "game_world15.ini", 5}, {"room31", 15, "game_world28.ini", 1},
    {"room21", 16, "game_world18.ini", 1}, {"room41", 17, "game_world38.ini", 1}, {"room37", 18, "game_world34.ini", 1},
    {"room26", 19, "game_world23.ini", 1}, {"room12", 20, "game_world9.ini", 4},  {"room17", 21, "game_world14.ini", 5},
    {"room28", 22, "game_world25.ini", 1}, {"room27", 23, "game_world24.ini", 1}, {"room16", 24, "game_world13.ini", 5},
    {"room30", 25, "game_world27.ini", 4}, {"room32", 26, "game_world29.ini", 1}, {"room36", 27, "game_world33.ini", 6},
    {"room40", 28, "game_world37.ini", 1}, {"room15", 29, "game_world12.ini", 1}, {"room44", 30, "game_world41.ini", 1},
    {"room43", 31, "game_world40.ini", 1}, {"room5", 32, "game_world2.ini", 5},   {"room77", 33, "game_world71.ini", 2},
    {"room33", 34, "game_world30.ini", 1}, {"room10", 35, "game_world7.ini", 4},  {"room19", 36, "game_world16.ini", 5},
    {"room42", 37, "game_world39.ini", 1}, {"room39", 38, "game_world36.ini", 1}, {"room38", 39, "game_world35.ini", 1},
    {"room34", 40, "game_world31.ini", 1}, {"room78", 41, "game_world72.ini", 7}, {"room59", 42, "game_world56.ini", 2},
    {"room57", 43, "game_world54.ini", 8}, {"room60", 44, "game_world57.ini", 2}, {"room55", 45, "game_world52.ini", 9},
    {"room61", 46, "game_world58.ini", 2}, {"room54", 47, "game_world51.ini", 9}, {"room53", 48, "game_world50.ini", 9},
    {"room58", 49, "game_world55.ini", 8}, {"room56", 50, "game_world53.ini", 9}, {"room71", 51, "game_world68.ini", 10},
    {"room72", 52, "game_world69.ini", 11}, {"room62", 53, "game_world59.ini", 12}, {"room68", 54, "game_world65.ini", 12},
    {"room65", 55, "game_world62.ini", 12}, {"room66", 56, "game_world63.ini", 12}, {"room73", 57, "game_world70.ini", 10},
    {"room64", 58, "game_world61.ini", 12}, {"room69", 59, "game_world66.ini", 12}, {"room70", 60, "game_world67.ini", 10},
    {"room80", 61, "game_world74.ini", 13}, {"room83", 62, "game_world77.ini", 14}, {"room86", 63, "game_world80.ini", 14},
    {"room87", 64, "game_world81.ini", 15}, {"room81", 65, "game_world75.ini", 13}, {"room82", 66, "game_world76.ini", 14},
    {"room84", 67, "game_world78.ini", 13}, {"room85", 68, "game_world79.ini", 14}, {"room79", 69, "game_world73.ini", 13},
    {"room67", 70, "game_world64.ini", 13},
};

// Every row here has level 0, so the level does not tell these rooms apart; the name or the
// position does. The first three rows must keep their places, because the header promises their
// order.
constexpr level_room kOthers[] = {
    {"room46", 0, "game_world43.ini", 16}, {"room47", 0, "game_world44.ini", 17}, {"room49", 0, "game_world46.ini", 1},
    {"room51", 0, "game_world48.ini", 4},  {"room23", 0, "game_world20.ini", 6},  {"room50", 0, "game_world47.ini", 1},
    {"room52", 0, "game_world49.ini", 4},  {"room48", 0, "game_world45.ini", 18},
};

// The rooms that differ from the screen's size with the controller at (360, 0). A room whose
// view the controller sets larger every frame is as large as that view; room46 starts zoomed in
// on x -90 .. 270, y 350 .. 990 and ends on the whole screen (so the tutorial's bubbles and hand,
// placed by screen position, stand where the room shows them); its tutorial square stands inside
// the zoomed-in part, its board inside the whole.
struct look_row {
  const char* room;
  room_look look;
};
// control_x has to equal the dist_x that play/camera.cpp uses for the same room, so that the
// resting view starts at x 0 before any window offset: room11 has 380 in both, and 380 - 380 = 0.
// While room46 is zoomed in its dist_x is 450, which gives 360 - 450 = -90.
constexpr look_row kLooks[] = {
    {"room7", {619, 1100, 360, 0}},  {"room11", {619, 1100, 380, 0}}, {"room33", {619, 1100, 360, 0}},
    {"room72", {619, 1100, 360, 0}}, {"room15", {720, 1280, 410, 0}}, {"room67", {720, 1280, 360, 0}},
    {"room46", {kScreenWidth, kScreenHeight, 360, 0}},
};

}  // namespace

const LevelOptions& level_option_set(int n) {
  const auto& sets = option_sets();
  // A number outside 1 to 18 gets entry 0, whose fields all hold their defaults and so match set
  // 1, instead of an index outside the array. A new set needs this upper limit raised together
  // with the array size.
  if (n < 1 || n > 18) return sets[0];
  return sets[static_cast<size_t>(n)];
}

std::span<const level_room> level_rooms() { return kLevels; }
std::span<const level_room> other_level_rooms() { return kOthers; }

// Returns a pointer into one of the two tables, so the caller must not delete it and has to check
// for nullptr before reading the row.
const level_room* find_level_room(std::string_view room) {
  for (const level_room& r : kLevels)
    if (room == r.room) return &r;
  // No name stands in both tables, so the order of the two loops does not change the result.
  for (const level_room& r : kOthers)
    if (room == r.room) return &r;
  return nullptr;
}

room_look level_room_look(std::string_view room) {
  for (const look_row& r : kLooks)
    if (room == r.room) return r.look;
  // Any name without a row of its own ends here, room8 for one. An unknown name gets the same
  // answer, so use find_level_room to learn whether a room exists.
  return {kScreenWidth, kScreenHeight, 360, 0};
}
