#include "app/rooms.h"

#include "flow/credits.h"
#include "flow/ending.h"
#include "flow/ingame_gui.h"
#include "flow/level_select.h"
#include "flow/splash.h"
#include "flow/title.h"
#include "levels/editor.h"
#include "levels/loader.h"
#include "levels/option_sets.h"
#include "play/camera.h"
#include "play/scenery.h"
#include "runtime/assets.h"
#include "runtime/game.h"
#include "state/room_table.h"

namespace {

// Background layer 0 of the rooms whose controller tints it by the cycling hue: a light
// picture, tiled, so the tint alone gives it its colour.
void tinted_backdrop(rt::Room& r) {
  rt::BackgroundLayer& b = r.backgrounds[0];
  b.picture = rt::background_find("bg_board");
  b.visible = b.picture >= 0;
  b.htiled = b.vtiled = true;
}

// A room that builds its board: its controller and in-level interface, then the loader.
void board_room(rt::Room& r, const RoomRecord& room) {
  r.width = room.width();
  r.height = room.height();
  const int control_x = room.control_x(), width = room.width();
  r.place = [control_x, width] {
    rt::create<control>(control_x, 0);
    rt::create<main_gui>(0, 0);
    // Motes of light drift in from the top right corner and across the board.
    rt::create<atmosphere_control>(width + 40, 0);
  };
  const char* file = room.level_file;
  const LevelOptions options = level_option_set(room.option_set);
  r.creation_code = [file, options] { load_level(file, options); };
  tinted_backdrop(r);
}

void (*level_select_placer(int page))() {
  switch (page) {
    case 2: return place_rm_level_select2;
    case 3: return place_rm_level_select3;
    default: return place_rm_level_select1;
  }
}

rt::Room room_def(const RoomRecord& room) {
  rt::Room r;
  r.name = room.name;
  const int control_x = room.control_x();
  switch (room.kind) {
    case RoomKind::intro:  // the notice, and the persistent controller
      r.place = [control_x] {
        rt::create<control>(control_x, 0);
        place_room_game_intro();
      };
      break;
    case RoomKind::title:
      r.place = [control_x] {
        rt::create<control>(control_x, 0);
        place_rm_start();
      };
      break;
    case RoomKind::level_select:
      r.place = level_select_placer(room.select_page);
      tinted_backdrop(r);
      break;
    case RoomKind::level:
    case RoomKind::tutorial:
    case RoomKind::spare: board_room(r, room); break;
    case RoomKind::ending: r.place = place_room_end; break;
    case RoomKind::credits: r.place = place_rm_developer; break;
    case RoomKind::test_room:  // the developer rooms, made by setup_developer_rooms
    case RoomKind::editor:
    case RoomKind::editor_menu:
    case RoomKind::unlisted: break;
  }
  return r;
}

}  // namespace

void add_game_rooms(rt::Game& game) {
  // In the table's order, so each room's index is its record's.
  for (const RoomRecord& room : room_records()) game.rooms().add(room_def(room));
  setup_developer_rooms(game);
}
