#include "app/setup.h"

#include "app/rooms.h"
#include "art/art.h"
#include "flow/active.h"
#include "flow/board_listener.h"
#include "flow/level_select.h"
#include "levels/level_file.h"
#include "levels/room_table.h"
#include "runtime/game.h"
#include "runtime/instance.h"
#include "state/game_state.h"

void vumbly_setup(rt::Game& game) {
  art::register_all();
  listen_to_board();
  add_game_rooms(game);
  check_data_folder();  // a data folder missing altogether is said here, once, not at every level
  game.global_fields = [](rt::FieldList& f) { game_state_fields(f); };
}

void vumbly_start_up(int room) {
  ensure_active();
  const int level = room - kLevelRoomOffset;
  if (room >= kLevelRoomOffset + 1 && room < kEndRoomIndex) preset_views_for_level(level);
}
