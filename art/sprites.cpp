// The table of the game's sprites: name, size, origin, frames and mask box. Game logic reads
// only these numbers; the pictures are painted by the painters in art/.
#include "art/art.h"

#include "runtime/assets.h"

namespace art {
namespace {

rt::SpriteInfo entry(const char* name, int w, int h, double xo, double yo, int frames = 1, rt::MaskBox mask = {}) {
  rt::SpriteInfo s;
  s.name = name;
  s.width = w;
  s.height = h;
  s.xorigin = xo;
  s.yorigin = yo;
  s.frames = frames;
  s.mask = mask;
  return s;
}

}  // namespace

void register_sprites() {
  // The board's grid pieces (cell 54 px).
  rt::sprite_add(entry("vumble", 54, 54, 27, 27));
  // The gauge: a narrow bar standing on the square's centre, pointing up. At lengths 1.5 to 2
  // it reaches 40.5 to 54 px up: into the neighbouring cell only, never past it.
  rt::sprite_add(entry("dirn", 8, 27, 4, 27));
  rt::sprite_add(entry("vumble_back_test", 54, 54, 27, 54));
  rt::sprite_add(entry("vumble_back_test2", 54, 54, 27, 54));
  rt::sprite_add(entry("vumble_back_effect", 54, 54, 27, 27));
  rt::sprite_add(entry("vumble_back2", 48, 48, 24, 24));
  rt::sprite_add(entry("wall_up", 54, 22, 0, 0));
  rt::sprite_add(entry("wall_down", 54, 22, 0, 0));
  rt::sprite_add(entry("wall_left", 22, 54, 0, 0));
  rt::sprite_add(entry("wall_right", 22, 54, 0, 0));
  rt::sprite_add(entry("move_block", 54, 54, 27, 27));
  rt::sprite_add(entry("rube", 30, 30, 15, 15));
  rt::sprite_add(entry("reach", 40, 40, 20, 20));
  rt::sprite_add(entry("portal", 36, 36, 18, 18));
}

void register_all() { register_sprites(); }

}  // namespace art
