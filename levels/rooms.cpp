/*
 * Adds one room, named room_game_intro and otherwise default, to the game.
 */
#include "levels/rooms.h"

#include "runtime/game.h"

void add_game_rooms(rt::Game& game) {
  rt::Room intro;
  intro.name = "room_game_intro";
  game.add_room(intro);
}
