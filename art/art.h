// The game's pictures and sounds, made in code.
#pragma once

namespace art {
// Registers every sprite, background and sound of the game in the runtime's tables. Safe to
// call more than once.
void register_all();
void register_sprites();
}  // namespace art
