#include "play/walls.h"

#include <algorithm>
#include <cmath>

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

// The box a wall's picture covers (walls stand upright, origin at the top-left).
struct Box {
  double x0, y0, x1, y1;
};

Box drawn_box(const rt::Instance& w) {
  const rt::SpriteInfo* s = rt::sprite_get(w.sprite_index);
  const double pw = s ? s->width : 0, ph = s ? s->height : 0;
  const double ox = s ? s->xorigin : 0, oy = s ? s->yorigin : 0;
  const double a = w.x - ox * w.image_xscale, b = w.x + (pw - ox) * w.image_xscale;
  const double c = w.y - oy * w.image_yscale, d = w.y + (ph - oy) * w.image_yscale;
  return Box{std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)};
}

bool horizontal(const rt::Instance& w) { return dynamic_cast<const wall_up*>(&w) || dynamic_cast<const wall_down*>(&w); }

// The square at one end of a wall, as thick as the wall: 0 the left or top end, 1 the right or
// bottom end.
Box end_square(const Box& b, bool across_x, int end) {
  if (across_x) {
    const double t = b.y1 - b.y0;
    return end == 0 ? Box{b.x0, b.y0, b.x0 + t, b.y1} : Box{b.x1 - t, b.y0, b.x1, b.y1};
  }
  const double t = b.x1 - b.x0;
  return end == 0 ? Box{b.x0, b.y0, b.x1, b.y0 + t} : Box{b.x0, b.y1 - t, b.x1, b.y1};
}

bool same(const Box& a, const Box& b) {
  constexpr double e = 0.5;
  return std::fabs(a.x0 - b.x0) < e && std::fabs(a.y0 - b.y0) < e && std::fabs(a.x1 - b.x1) < e && std::fabs(a.y1 - b.y1) < e;
}

// Where the board's outline turns inward, a top or bottom wall and a left or right wall end in
// the same corner square and both run across it. Each wall leaves that square out, and the
// flat wall draws one corner piece there instead, bending its line into the upright one.
struct InsideCorners {
  bool at[2] = {false, false};  // at the wall's first (left or top) and second end
  int other_end[2] = {0, 0};    // which end of the crossing wall meets it there
};

InsideCorners inside_corners(const rt::Instance& w) {
  InsideCorners ic;
  if (w.image_angle != 0) return ic;
  const bool flat = horizontal(w);
  const Box box = drawn_box(w);
  const Box ends[2] = {end_square(box, flat, 0), end_square(box, flat, 1)};
  rt::each<wall_collision>([&](wall_collision& o) {
    if (&o == &w || horizontal(o) == flat || o.image_angle != 0) return;
    const Box ob = drawn_box(o);
    for (int e = 0; e < 2; ++e)
      for (int oe = 0; oe < 2; ++oe)
        if (same(ends[e], end_square(ob, !flat, oe))) {
          ic.at[e] = true;
          ic.other_end[e] = oe;
        }
  });
  return ic;
}

// The cap picture joins a line entering at its left edge's middle to one leaving at its bottom
// edge's middle, round its bottom-left corner; it is its own mirror image across the diagonal
// from that corner. A cap turned a quarter is therefore the cap mirrored, and is drawn so: an
// upright picture's edges fall on the same pixels as the wall's, at any scale.
WallCap upright(WallCap c) {
  if (c.angle != 90) return c;
  const double size = kThick;
  return WallCap{c.draw, c.x + size * c.yscale, c.y - size * c.xscale, -c.yscale, c.xscale, 0};
}

void draw_wall(const rt::Instance& w, WallSide side, int flag) {
  static const int corner = rt::spr("border_corner");
  rt::draw_set_blend(rt::Blend::add);
  const InsideCorners ic = inside_corners(w);
  if (!ic.at[0] && !ic.at[1]) {
    rt::draw_sprite_ext(w.sprite_index, static_cast<int>(w.image_index), w.x, w.y, w.image_xscale, w.image_yscale,
                        w.image_angle, w.image_blend, w.image_alpha);
  } else {
    // The wall's picture is the same all along it: the part between the corner squares is the
    // picture drawn shorter.
    const bool flat = side == WallSide::up || side == WallSide::down;
    const Box b = drawn_box(w);
    const double t = flat ? b.y1 - b.y0 : b.x1 - b.x0;
    const double from = (flat ? b.x0 : b.y0) + (ic.at[0] ? t : 0), to = (flat ? b.x1 : b.y1) - (ic.at[1] ? t : 0);
    const rt::SpriteInfo* s = rt::sprite_get(w.sprite_index);
    if (s && to > from) {
      const int frame = static_cast<int>(w.image_index);
      if (flat)
        rt::draw_sprite_ext(w.sprite_index, frame, from, w.y, (to - from) / s->width, w.image_yscale, 0, w.image_blend,
                            w.image_alpha);
      else
        rt::draw_sprite_ext(w.sprite_index, frame, w.x, from, w.image_xscale, (to - from) / s->height, 0, w.image_blend,
                            w.image_alpha);
    }
    if (flat) {
      for (int e = 0; e < 2; ++e) {
        if (!ic.at[e]) continue;
        const Box sq = end_square(b, true, e);
        // The arc turns round the square's corner on the side both walls come from.
        const bool round_left = e == 1, round_bottom = ic.other_end[e] == 0;
        const double xs = round_left ? 1 : -1, ys = round_bottom ? 1 : -1;
        rt::draw_sprite_ext(corner, 0, round_left ? sq.x0 : sq.x1, round_bottom ? sq.y0 : sq.y1, xs, ys, 0,
                            w.image_blend, w.image_alpha);
      }
    }
  }
  WallCap cap = upright(wall_cap(w, side, flag));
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
