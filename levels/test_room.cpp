/*
 * Sets up the test room and fills it from its level file. setup_test_room stores build_test_room
 * as the creation code; when that runs, read_level_file is given place_old_piece, which turns one
 * record into a wall, a tile, the square or a rube.
 */
#include "levels/test_room.h"

#include <cmath>

#include "levels/level_file.h"
#include "play/goal.h"
#include "play/square.h"
#include "play/walls.h"
#include "runtime/assets.h"
#include "runtime/game.h"
#include "state/constants.h"

namespace {

double number(const rt::json& record, const char* key, double fallback) {
  return record_number(record, key).value_or(fallback);
}

template <class Wall>
void place_wall(double x, double y, const rt::json& record) {
  // A scale missing from the record counts as 1, so the wall keeps its plain size.
  Wall* w = rt::create<Wall>(x, y);
  w->image_yscale = number(record, "image_yscale", 1);
  w->image_xscale = number(record, "image_xscale", 1);
}

void place_cell_tile(double x, double y, double depth, rt::Colour tint) {
  static const int floor = rt::bkg("floor_tiles");
  const int id = rt::tiles().add(floor, 0, 0, kOldCell, kOldCell, x, y, depth);
  if (rt::Tile* t = rt::tiles().get(id)) t->blend = tint;
}

}  // namespace

void place_old_piece(const rt::json& record) {
  const double x = number(record, "x", 0), y = number(record, "y", 0);
  const double code = number(record, "image_index", -1);
  // A missing code reads as -1 and is dropped here, as are fractions and NaN. The test must come
  // before the casts, since converting a double that does not fit an int is undefined.
  if (code != std::floor(code) || code < 0 || code > static_cast<int>(old_kind_rube)) return;  // not a code of the palette
  switch (static_cast<old_piece_kind>(static_cast<int>(code))) {
    case old_kind_wall_up: place_wall<wall_up>(x, y, record); break;
    case old_kind_wall_left: place_wall<wall_left>(x, y, record); break;
    case old_kind_wall_right: place_wall<wall_right>(x, y, record); break;
    case old_kind_wall_down: place_wall<wall_down>(x, y, record); break;
    // Depth 100 puts the floor in front of the base cells at 150.
    case old_kind_floor_cell: place_cell_tile(x, y, 100, rt::rgb(50, 50, 50)); break;
    case old_kind_player: rt::create<vumble>(x, y); break;
    case old_kind_base_cell: place_cell_tile(x, y, 150, rt::c_black); break;
    case old_kind_rube: rt::create<rube>(x, y); break;
  }
}

void build_test_room() { read_level_file(LevelPlace::data, kTestRoomFile, place_old_piece); }

void setup_test_room(rt::Room& room) {
  room.name = kTestRoomName;
  room.width = kScreenWidth;
  room.height = kScreenHeight;
  room.view = rt::View{};
  room.creation_code = build_test_room;
}
