// The table of the game's sprites: name, size, origin, frames and mask box. Game logic reads
// only these numbers; the pictures are painted by the painters in art/.
#include "art/art.h"

#include <utility>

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

  // ---- The look of play (body, effects, scenery, veils): sizes and origins the code relies
  // on; to be painted. ----
  rt::sprite_add(entry("vumble_stuff", 54, 54, 27, 27));
  rt::sprite_add(entry("player_glow", 96, 96, 48, 48));
  rt::sprite_add(entry("eye", 20, 20, 10, 10));
  // The flash and the back glow stand on their base and grow outward at rotation 0 (up).
  rt::sprite_add(entry("strike_glow", 54, 16, 27, 16));
  rt::sprite_add(entry("strike_back", 54, 16, 27, 16));
  rt::sprite_add(entry("strike_part", 8, 24, 4, 12));
  rt::sprite_add(entry("effect", 64, 64, 32, 32));
  rt::sprite_add(entry("grass", 54, 42, 0, 0));
  rt::sprite_add(entry("tile_leaf", 24, 24, 12, 12));
  // A ray along +x from its origin; turned -90 it points down, its x scale is its length.
  rt::sprite_add(entry("tree_line", 400, 60, 0, 30));
  rt::sprite_add(entry("atmosphere_part", 32, 32, 16, 16));
  rt::sprite_add(entry("complete_flare", 64, 64, 32, 32));
  rt::sprite_add(entry("grass_sprite", 100, 60, 50, 30));
  // Veils stretch it far beyond the screen: x scale 30 covers 960 pixels about its origin.
  rt::sprite_add(entry("line_sprite", 32, 32, 16, 0));
  {
    rt::BackgroundInfo petals;
    petals.name = "petals";
    petals.width = 74;
    petals.height = 74;
    rt::background_add(petals);
  }
  // ---- Play core: entries the square, walls and probes need until the art is painted ----
  {
    auto add_if_missing = [](rt::SpriteInfo info) {
      for (int i = 0; i < rt::sprite_count(); ++i)
        if (rt::sprite_get(i)->name == info.name) return;
      rt::sprite_add(std::move(info));
    };
    add_if_missing(entry("shadow", 54, 54, 27, 27));
    add_if_missing(entry("border_corner", 22, 22, 0, 0));
    add_if_missing(entry("border", 54, 54, 0, 0));
    add_if_missing(entry("point", 10, 10, 5, 5));
  }

  // ---- Portals, move block and lasers: minimal entries until the art is painted ----
  // (sizes, origins and masks that the logic relies on; an entry already made above is kept)
  auto add_if_missing = [](rt::SpriteInfo info) {
    if (!rt::sprite_known(info.name)) rt::sprite_add(std::move(info));
  };
  add_if_missing(entry("portal_effect", 72, 72, 36, 36));
  add_if_missing(entry("portal_sprite", 54, 54, 27, 27, 2));
  add_if_missing(entry("portal_begin", 20, 40, 10, 40));
  add_if_missing(entry("portal_after", 54, 54, 27, 27));
  add_if_missing(entry("port_glow", 64, 64, 32, 32));
  add_if_missing(entry("port", 10, 20, 5, 20));  // a streak standing up from its origin
  add_if_missing(entry("end_point2", 40, 40, 20, 20));
  add_if_missing(entry("glow2", 64, 64, 32, 32));
  add_if_missing(entry("move_block_sprite", 54, 54, 27, 0));  // drawn from the cell's top edge
  add_if_missing(entry("glow_gradient", 54, 4, 27, 4));  // grows up from the cell's bottom edge
  add_if_missing(entry("laser", 54, 54, 27, 27));          // every emitter kind; its mask too
  add_if_missing(entry("laser_gradient", 54, 108, 27, 0));  // points down at rotation 0
  add_if_missing(entry("laser_dot", 20, 20, 10, 10));
  add_if_missing(entry("laser_beam", 80, 80, 40, 40));
  add_if_missing(entry("circle", 54, 54, 27, 27));
  add_if_missing(entry("laser_part", 16, 16, 8, 8));  // the charge particles and their masks
  add_if_missing(entry("contain", 54, 54, 27, 27));
  // The beam: a strip as long as it is tall, its origin at its start, so its x scale is its
  // length over its height; 12 px across, 24 at the widest flicker.
  add_if_missing(entry("laser_sprite", 12, 12, 0, 6));
  // The beam's probe: 30 px along its run, 4 across (turned with the beam).
  add_if_missing(entry("laser_dirn", 30, 4, 15, 2));
}

void register_all() { register_sprites(); }

}  // namespace art
