// The developer test room `room_main`: the square played on the board of "game_world.ini",
// read in the older palette of eight codes (every piece at its record's own position, walls
// without corner caps, one tile per floor or base record). The board has no goal.
#pragma once

#include "state/room_table.h"

namespace rt { struct Room; }

// The codes of the older palette.
enum old_piece_kind {
  old_kind_wall_up = 0,
  old_kind_wall_left = 1,
  old_kind_wall_right = 2,
  old_kind_wall_down = 3,
  old_kind_floor_cell = 4,
  old_kind_player = 5,
  old_kind_base_cell = 6,
  old_kind_rube = 7,
};

inline constexpr const char* kTestRoomName = room_of(RoomKind::test_room).name;
inline constexpr const char* kTestRoomFile = "game_world.ini";
// The older grid's cell, cut from the top-left of the `floor_tiles` picture.
inline constexpr double kOldCell = 57;

// The room's creation code: the board from "game_world.ini" in the data directory, within the
// level loader's limits (levels/limits.h): the first square only, at most kMaxLevelPieces walls
// and rubes and kMaxFloorTiles floor and base tiles, each record's position and scales in range.
void build_test_room();
// Gives the room its size, view and creation code.
void setup_test_room(rt::Room& room);
