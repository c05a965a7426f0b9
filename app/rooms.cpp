#include "app/rooms.h"

#include <string>

#include "flow/credits.h"
#include "flow/ending.h"
#include "flow/ingame_gui.h"
#include "flow/level_select.h"
#include "flow/splash.h"
#include "flow/title.h"
#include "levels/editor.h"
#include "levels/loader.h"
#include "levels/room_table.h"
#include "play/camera.h"
#include "play/scenery.h"
#include "runtime/assets.h"
#include "runtime/game.h"
#include "state/constants.h"

namespace {

rt::Room plain(const char* name) {
  rt::Room r;
  r.name = name;
  return r;
}

// Background layer 0 of the rooms whose controller tints it by the cycling hue: a light
// picture, tiled, so the tint alone gives it its colour.
void tinted_backdrop(rt::Room& r) {
  rt::BackgroundLayer& b = r.backgrounds[0];
  b.picture = rt::background_find("bg_board");
  b.visible = b.picture >= 0;
  b.htiled = b.vtiled = true;
}

// A room that builds its board: its controller and in-level interface, then the loader.
rt::Room level_room_def(const level_room& row) {
  rt::Room r;
  r.name = row.room;
  const room_look look = level_room_look(row.room);
  r.width = look.width;
  r.height = look.height;
  const std::string file = row.file;
  const LevelOptions options = level_option_set(row.option_set);
  r.place = [look] {
    rt::create<control>(look.control_x, look.control_y);
    rt::create<main_gui>(0, 0);
    // Motes of light drift in from the top right corner and across the board.
    rt::create<atmosphere_control>(look.width + 40, 0);
  };
  r.creation_code = [file, options] { load_level(file, options); };
  tinted_backdrop(r);
  return r;
}

}  // namespace

void add_game_rooms(rt::Game& game) {
  // 0: the first room of a run: the notice, and the persistent controller.
  rt::Room intro = plain("room_game_intro");
  intro.place = [] {
    rt::create<control>(360, 0);
    place_room_game_intro();
  };
  game.rooms().add(intro);
  // 1, 2: the title and the first level-select room.
  rt::Room title = plain("rm_start");
  title.place = [] {
    rt::create<control>(360, 0);
    place_rm_start();
  };
  game.rooms().add(title);
  rt::Room select1 = plain("rm_level_select1");
  select1.place = place_rm_level_select1;
  tinted_backdrop(select1);
  game.rooms().add(select1);
  // 3 .. 72: level T at index T + kLevelRoomOffset.
  for (const level_room& row : level_rooms()) game.rooms().add(level_room_def(row));
  // 73: the ending, right after level 70.
  rt::Room end = plain("room_end");
  end.place = place_room_end;
  game.rooms().add(end);
  rt::Room select2 = plain("rm_level_select2");
  select2.place = place_rm_level_select2;
  tinted_backdrop(select2);
  game.rooms().add(select2);
  rt::Room select3 = plain("rm_level_select3");
  select3.place = place_rm_level_select3;
  tinted_backdrop(select3);
  game.rooms().add(select3);
  rt::Room credits = plain("rm_developer");
  credits.place = place_rm_developer;
  game.rooms().add(credits);
  // The tutorial rooms, one after the other, then the spare rooms.
  for (const level_room& row : other_level_rooms()) game.rooms().add(level_room_def(row));
  // The developer rooms.
  game.rooms().add(plain("room_main"));
  game.rooms().add(plain("room_create"));
  game.rooms().add(plain("room_menu"));
  setup_developer_rooms(game);
}
