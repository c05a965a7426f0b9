#include "flow/setup.h"

#include "art/art.h"
#include "levels/rooms.h"
#include "runtime/game.h"

void vumbly_setup(rt::Game& game) {
  art::register_all();
  add_game_rooms(game);
}
