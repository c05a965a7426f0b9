// The game's pictures and sounds, made in code.
#pragma once

namespace art {
// Registers every sprite, background and sound of the game in the runtime's tables. Safe to
// call more than once.
void register_all();
void register_sprites();
void register_backgrounds();
void register_sounds();
// Gives every sprite and background without a painter the painter of its name (or a plain
// placeholder), so the renderer can paint it when first drawn.
void attach_painters();
}  // namespace art
