// Builds the whole game into a runtime world: pictures and sounds, kinds, rooms, global state.
#pragma once

namespace rt { class Game; }

void vumbly_setup(rt::Game& game);
