// The rooms whose boards the tool authors, as the game's table of rooms holds them
// (state/room_table.h: level, room, level file, option set, hint file, the hint arrow's first
// direction, the camera), and what the tool reads of a room beyond the table's own fields.
#pragma once

#include <string_view>
#include <vector>

#include "levels/option_sets.h"
#include "state/room_table.h"
#include "tools/author/model.h"

namespace author {

// Every room with a level file, in the table's order: levels 1 to 70, then the tutorial and
// spare rooms.
const std::vector<const RoomRecord*>& rooms();
const RoomRecord* find_room(std::string_view room);  // nullptr for a room without a level file
const RoomRecord* find_level(int level);

// N of the room's level file "game_worldN.ini" (each room's generator is seeded from it).
int file_number(const RoomRecord& room);
// The loader's options of the room.
const LevelOptions& options_of(const RoomRecord& room);
// The first move the solver tries: the hint's first direction, or, in the second tutorial room,
// right, the swipe its hand shows first.
Dir first_move(const RoomRecord& room);

// The view a board is laid out in: the controller standing at x 360 (in every room, the view's
// left edge dist_x left of it, at 0 as well where the room's own controller stands further
// right), and the size the controller sets, or the screen's.
struct RoomView {
  int x, y, w, h;
};
inline constexpr int kControllerX = 360;
RoomView room_view(const RoomRecord& room);

// The interface's top band on the 576 x 1024 GUI layer: buttons, light timer and hint band.
inline constexpr int kTopBandGui = 250;
inline constexpr int kBottomMarginGui = 24;

}  // namespace author
