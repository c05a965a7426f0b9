// The game's room list, in the order the game relies on.
#pragma once

namespace rt { class Game; }

void add_game_rooms(rt::Game& game);
