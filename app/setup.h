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

// One copy of the game per save area: takes the lock on the current save area for the rest of
// the process. False when another copy holds it; a save area that cannot be locked at all (it
// cannot be made, or its file system has no locks) is only written to the debug log.
bool lock_save_area();
