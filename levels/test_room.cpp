/*
 * Builds the test room from its level file, whose records use an older set of piece codes than the
 * level rooms do. setup_test_room hands build_test_room to the room as its creation code; when
 * that runs, each record passes through place_old_piece, which checks limits, code and budget in
 * that order before creating anything. Unlike the level loader, it fills in missing numbers with
 * defaults instead of refusing the record.
 */
#include "levels/test_room.h"

#include <cmath>
#include <string>

#include "levels/level_file.h"
#include "levels/limits.h"
#include "play/goal.h"
#include "play/square.h"
#include "play/walls.h"
#include "runtime/assets.h"
#include "runtime/game.h"
#include "runtime/log.h"
#include "state/constants.h"

namespace {

double number(const rt::json& record, const char* key, double fallback) {
  return record_number(record, key).value_or(fallback);
}

// Both scales default to 1. No offset is added for right or down walls, unlike in the level
// loader.
template <class Wall>
void place_wall(double x, double y, const rt::json& record) {
  Wall* w = rt::create<Wall>(x, y);
  w->image_yscale = number(record, "image_yscale", 1);
  w->image_xscale = number(record, "image_xscale", 1);
}

void place_cell_tile(double x, double y, double depth, rt::Colour tint) {
  // Looked up at the first call and kept for all later tiles.
  static const int floor = rt::bkg("floor_tiles");
  const int id = rt::tiles().add(floor, 0, 0, kOldCell, kOldCell, x, y, depth);
  if (rt::Tile* t = rt::tiles().get(id)) t->blend = tint;
}

// Makes what one record of the older palette puts into the room (nothing for other codes, or
// when the budget has no room for it). False when the record lies outside the limits.
bool place_old_piece(const rt::json& record, PieceBudget& budget) {
  const double x = number(record, "x", 0), y = number(record, "y", 0);
  if (!within_level_limits(x, y, number(record, "image_xscale", 1), number(record, "image_yscale", 1))) return false;
  // A record without a code gets -1, which the next check turns away.
  const double code = number(record, "image_index", -1);
  // This must come before the cast, which is undefined for a number no int can hold. A code such
  // as 2.5 makes nothing, and the result is still true because the position was fine.
  if (code != std::floor(code) || code < 0 || code > static_cast<int>(old_kind_rube)) return true;  // not a code of the palette
  const auto kind = static_cast<old_piece_kind>(static_cast<int>(code));
  const bool tile = kind == old_kind_floor_cell || kind == old_kind_base_cell;
  // A cell record lays a single tile whatever its scales, so it costs one floor tile.
  if (!(kind == old_kind_player ? budget.square() : tile ? budget.floor_tile() : budget.pieces(1))) return true;
  switch (kind) {
    case old_kind_wall_up: place_wall<wall_up>(x, y, record); break;
    case old_kind_wall_left: place_wall<wall_left>(x, y, record); break;
    case old_kind_wall_right: place_wall<wall_right>(x, y, record); break;
    case old_kind_wall_down: place_wall<wall_down>(x, y, record); break;
    case old_kind_floor_cell: place_cell_tile(x, y, 100, rt::rgb(50, 50, 50)); break;
    case old_kind_player: rt::create<vumble>(x, y); break;
    case old_kind_base_cell: place_cell_tile(x, y, 150, rt::c_black); break;
    case old_kind_rube: rt::create<rube>(x, y); break;
  }
  return true;
}

}  // namespace

void build_test_room() {
  // Made afresh for each build, so a restarted room begins with full limits.
  PieceBudget budget;
  int out_of_range = 0;
  read_level_file(LevelPlace::data, kTestRoomFile, [&](const rt::json& record) {
    if (!place_old_piece(record, budget)) ++out_of_range;
  });
  budget.report(kTestRoomFile);
  if (out_of_range > 0)
    rt::debug_log(std::string(kTestRoomFile) + ": " + std::to_string(out_of_range) +
                  " records far outside the board left out");
}

void setup_test_room(rt::Room& room) {
  room.name = kTestRoomName;
  room.width = kScreenWidth;
  room.height = kScreenHeight;
  room.view = rt::View{};
  // Only stored here; the file is read when the room's creation code runs.
  room.creation_code = build_test_room;
}
