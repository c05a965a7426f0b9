/*
 * Registers the art and then the rooms with a game, and gives it a callback that lists the global
 * state's fields.
 */
#include "flow/setup.h"

#include "art/art.h"
#include "flow/active.h"
#include "flow/game_state.h"
#include "levels/rooms.h"
#include "runtime/game.h"
#include "runtime/instance.h"

void vumbly_setup(rt::Game& game) {
  art::register_all();
  add_game_rooms(game);
  game.global_fields = [](rt::FieldList& f) { game_state_fields(f); };
}

void vumbly_start_up() { ensure_active(); }
