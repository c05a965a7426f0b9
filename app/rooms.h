// The game's room list, in the order the game relies on: the wiring of every room to the screen
// or the board that it shows.
#pragma once

namespace rt { class Game; }

void add_game_rooms(rt::Game& game);
