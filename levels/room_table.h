// The rooms that build their board from a level file: the 70 level rooms, the three tutorial
// rooms and the spare rooms, with their level files and loader options; and the look of every
// such room (its size and where its camera controller stands).
#pragma once

#include <span>
#include <string_view>

#include "levels/loader.h"
#include "state/constants.h"

struct level_room {
  const char* room;
  int level;         // 1 to 70, or 0 for the tutorial and spare rooms
  const char* file;  // in the data directory
  int option_set;    // 1 to 18
};

// The option set by its number (1 to 18).
const LevelOptions& level_option_set(int set);
// Levels 1 to 70 in order (level T at position T - 1).
std::span<const level_room> level_rooms();
// room46, room47, room49 (in this order), then the spare rooms.
std::span<const level_room> other_level_rooms();
// The row of a room, or nullptr.
const level_room* find_level_room(std::string_view room);

// The size of a room and the place of its camera controller. The controller puts the view's
// left edge `dist_x` left of its own x (Part of the camera's room table), so standing at x =
// dist_x it puts the view's left edge at 0: boards are laid out inside x 0 .. view width and
// y dist_y .. dist_y + view height of their room.
struct room_look {
  int width, height;
  double control_x, control_y;
};
room_look level_room_look(std::string_view room);

// The ending's room index: right after the last level's room, where the progress past the last
// level (the level select's "End" button) leads.
inline constexpr int kEndRoomIndex = kLastProgress + kLevelRoomOffset;
