#include "app/setup.h"

#include <string>

#include "app/rooms.h"
#include "art/art.h"
#include "flow/active.h"
#include "flow/board_listener.h"
#include "flow/level_select.h"
#include "levels/level_file.h"
#include "state/room_table.h"
#include "runtime/game.h"
#include "runtime/instance.h"
#include "runtime/log.h"
#include "runtime/paths.h"
#include "runtime/save_lock.h"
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
  // With an offset of 2, rooms 3 to 72 are levels 1 to 70.
  if (room >= kLevelRoomOffset + 1 && room < kEndRoomIndex) preset_views_for_level(level);
}

bool lock_save_area() {
  static rt::SaveAreaLock lock;
  // The lock file beside the save (made, with the save area, when missing).
  const std::string path = rt::save_path("vumbly.lock").value_or("");
  std::string error;
  switch (lock.take(path, error)) {
    case rt::SaveAreaLock::Status::held: return true;
    case rt::SaveAreaLock::Status::in_use: return false;
    case rt::SaveAreaLock::Status::unavailable: break;
  }
  rt::debug_log("the save area cannot be locked (" + error + "); another copy of the game would not be noticed");
  return true;
}
