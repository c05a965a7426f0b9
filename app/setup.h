// Builds the whole game into a runtime world: pictures and sounds, the flow listening to the
// board, the rooms and the global state for traces.
#pragma once

namespace rt { class Game; }

void vumbly_setup(rt::Game& game);

// What the game's first room does at the start of the game, without its splash: it makes the
// persistent controller, which starts the platform clients and loads the save. For tools that
// start the game in another room (`room`, its index): a level room also gets the views that
// choosing its level on the level select sets for the window's shape.
void vumbly_start_up(int room);
