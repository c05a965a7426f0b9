// The game's pictures and sounds, made in code.
#pragma once

#include <string>
#include <vector>

#include "runtime/assets.h"

namespace art {
// Registers every sprite, background and sound of the game in the runtime's tables. Safe to
// call more than once.
void register_all();
void register_sprites();
void register_backgrounds();
void register_sounds();
// The tables that register_sprites and register_backgrounds add: one entry a name.
const std::vector<rt::SpriteInfo>& sprite_table();
const std::vector<rt::BackgroundInfo>& background_table();
// Names that a table lists more than once ("sprite NAME", "background NAME"): none, or an
// entry is lost.
std::vector<std::string> names_listed_twice();
// Gives every sprite and background without a painter the painter of its name (or a plain
// placeholder), so the renderer can paint it when first drawn (lazily). The renderer caches what
// it paints and may evict a picture it has not drawn for a while and paint it again when it is
// next drawn, so a painter gives the same picture every time.
void attach_painters();
}  // namespace art
