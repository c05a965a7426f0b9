/*
 * Draws the walls with their corner caps and keeps four probes beside the square. The wall kinds
 * differ in picture, side and cap flag; they hand these to one drawing routine, which asks
 * wall_cap where the cap goes. The probes share a template that takes the offset from the square
 * as its parameters.
 */
#include "play/walls.h"

#include "play/square.h"
#include "play/trail.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "state/constants.h"

VUMBLY_KIND(wall_collision);
VUMBLY_KIND(wall_up);
VUMBLY_KIND(wall_down);
VUMBLY_KIND(wall_left);
VUMBLY_KIND(wall_right);
VUMBLY_KIND(border);
VUMBLY_KIND(point_up);
VUMBLY_KIND(point_down);
VUMBLY_KIND(point_left);
VUMBLY_KIND(point_right);

namespace {

constexpr double kThick = 22;

// The cap takes the wall's tint but is drawn at full alpha, and the blend mode is put back to
// normal for whatever draws next.
void draw_wall(const rt::Instance& w, WallSide side, int flag) {
  static const int corner = rt::spr("border_corner");
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(w.sprite_index, static_cast<int>(w.image_index), w.x, w.y, w.image_xscale, w.image_yscale,
                      w.image_angle, w.image_blend, w.image_alpha);
  WallCap cap = wall_cap(w, side, flag);
  if (cap.draw) rt::draw_sprite_ext(corner, 0, cap.x, cap.y, cap.xscale, cap.yscale, cap.angle, w.image_blend, 1);
  rt::draw_set_blend(rt::Blend::normal);
}

}  // namespace

// With 54 px cells, a top wall at (100, 200) with xscale 3 and flag 2 gets its cap at x = 100 +
// 162 = 262, y = 222.
WallCap wall_cap(const rt::Instance& w, WallSide side, int flag) {
  WallCap c;
  if (flag != 1 && flag != 2) return c;
  c.draw = true;
  const bool far = flag == 2;
  switch (side) {
    case WallSide::up: {
      const double len = kCell * w.image_xscale;
      c.x = far ? w.x + len : w.x;
      c.y = w.y + kThick;
      c.xscale = far ? 1 : -1;
      c.yscale = -1;
      break;
    }
    case WallSide::down: {
      const double len = kCell * w.image_xscale;
      c.x = far ? w.x + len : w.x;
      c.y = w.y;
      c.xscale = far ? 1 : -1;
      c.yscale = 1;
      break;
    }
    case WallSide::left: {
      const double len = kCell * w.image_yscale;
      // On upright walls the lower cap gets a quarter turn, while the upper one stays unturned and
      // sits 22 px above the wall's origin.
      if (far) { c.x = w.x + kThick; c.y = w.y + len; c.xscale = -1; c.yscale = -1; c.angle = 90; }
      else { c.x = w.x; c.y = w.y - kThick; }
      break;
    }
    case WallSide::right: {
      const double len = kCell * w.image_yscale;
      if (far) { c.x = w.x; c.y = w.y + len; c.xscale = -1; c.yscale = 1; c.angle = 90; }
      else { c.x = w.x + kThick; c.y = w.y - kThick; c.xscale = -1; c.yscale = 1; }
      break;
    }
  }
  return c;
}

// Creation resets the cap flag, so a room's value has to be set after this has run.
void wall_up::on_create() { sprite_index = rt::spr("wall_up"); hor = 0; }
void wall_up::on_draw() { draw_wall(*this, WallSide::up, hor); }
void wall_down::on_create() { sprite_index = rt::spr("wall_down"); hor = 0; }
void wall_down::on_draw() { draw_wall(*this, WallSide::down, hor); }
void wall_left::on_create() { sprite_index = rt::spr("wall_left"); vert = 0; }
void wall_left::on_draw() { draw_wall(*this, WallSide::left, vert); }
void wall_right::on_create() { sprite_index = rt::spr("wall_right"); vert = 0; }
void wall_right::on_draw() { draw_wall(*this, WallSide::right, vert); }

void border::on_create() { sprite_index = rt::spr("border"); }

template <class Self, int DX, int DY>
void square_probe<Self, DX, DY>::on_create() {
  this->sprite_index = rt::spr("point");
  follow();
}

template <class Self, int DX, int DY>
void square_probe<Self, DX, DY>::on_step() {
  // Tested before following, so the result belongs to the place taken up in the previous step.
  blocked = (this->template place_meeting<vumble_back>(this->x, this->y) ||
         this->template place_meeting<border>(this->x, this->y)) ? 1 : 0;
  follow();
}

template <class Self, int DX, int DY>
void square_probe<Self, DX, DY>::follow() {
  if (vumble* v = rt::first<vumble>()) {
    this->x = v->x + DX;
    this->y = v->y + DY;
  }
}

// The template's bodies exist only in this source file, so a new probe kind needs its own line
// here to link.
template class square_probe<point_up, 0, -30>;
template class square_probe<point_down, 0, 30>;
template class square_probe<point_left, -30, 0>;
template class square_probe<point_right, 30, 0>;
