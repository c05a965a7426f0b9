/*
 * Keeps the trail as obstacles that age by moves, not by time: a bar compares its break number
 * with the square's move_count. While its own move lasts, a bar stretches to follow the square;
 * four counts later it destroys itself and hands its place, size and angle to a fading copy. The
 * tail block instead follows the square in its step and goes when no bar is left.
 */
#include "play/trail.h"

#include "play/square.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "state/constants.h"

VUMBLY_KIND(vumble_back);
VUMBLY_KIND(vumble_back_fake);
VUMBLY_KIND(vumble_back2);

namespace {

const rt::Colour kSettledTint = rt::hsv(128, 254, 233);
constexpr double kTail = 57;   // the tail block's distance behind the square

}  // namespace

void vumble_back::on_create() {
  sprite_index = rt::spr("vumble_back_test");
  image_alpha = 0.7;
  image_blend = rt::hsv(128, 254, 255);
}

void vumble_back::on_step() {
  // Cleared before the early return, so the square's bar check counts this bar from its first step
  // on.
  unmeasured = false;
  vumble* v = rt::first<vumble>();
  if (!v) return;
  const int T = v->move_count;

  // Growing with the move that laid it.
  if (bt == T && v->flying == 0) {
    // The bar keeps its starting end on the axis of motion and copies the square on the other
    // axis, so the distance below is measured along one axis only.
    double px = v->x, py = v->y;
    switch (move_dir) {
      case 0: py = v->y + kHalfCell; x = v->x; break;
      case 1: py = v->y - kHalfCell; x = v->x; break;
      case 2: px = v->x + kHalfCell; y = v->y; break;
      default: px = v->x - kHalfCell; y = v->y; break;
    }
    static const int first_look = rt::spr("vumble_back_test");
    const rt::SpriteInfo* info = rt::sprite_get(first_look);
    const double h = info ? info->height : kCell;
    // With a picture 54 px high, a gap of 108 px gives a scale of 2.
    scale = rt::point_distance(x, y, px, py) / h;
    image_yscale = scale;
    ft = bt + 4;
  }

  // Second look, one move after it was laid.
  if (ft == T + 3) {
    static const int second_look = rt::spr("vumble_back_test2");
    sprite_index = second_look;
  }

  // Warning, three moves after.
  if (ft == T + 1) {
    image_alpha = 0.7;
    if (pulse_rising == 1) {
      color += 5;
      // At 255 the flag flips and the next test takes 5 off in the same step, so the strongest
      // green shown is 250.
      if (color >= 255) pulse_rising = 0;
    }
    if (pulse_rising == 0) {
      color -= 5;
      if (color <= 0) pulse_rising = 1;
    }
    image_blend = rt::rgb(255, static_cast<int>(color), 0);
  } else {
    image_blend = kSettledTint;
  }

  // Broken, four moves after.
  if (ft == T) {
    destroy();
    auto* fx = rt::create<vumble_back_fake>(x, y);
    fx->image_xscale = image_xscale;
    fx->image_yscale = image_yscale;
    fx->image_angle = image_angle;
    fx->move_dir = move_dir;
    fx->image_blend = rt::c_white;
  }
}

void vumble_back::on_draw() {
  draw_self();
  vumble* v = rt::first<vumble>();
  if (v && ft == v->move_count + 1) {
    auto b = bbox();
    rt::draw_rectangle(b[0], b[1], b[2], b[3], true);
  }
}

void vumble_back_fake::on_create() { sprite_index = rt::spr("vumble_back_test"); }

void vumble_back_fake::on_step() {
  image_alpha -= 0.06;
  scale = image_yscale + 0.2;
  if (rt::at_most(image_alpha, 0)) destroy();
}

void vumble_back_fake::on_draw() {
  static const int glow = rt::spr("vumble_back_effect");
  draw_self();
  // The origin is the bar's starting end; half its length along the move, for a picture one cell
  // high, centres the glow on it.
  const double d = kHalfCell * image_yscale;
  double mx = x, my = y;
  switch (move_dir) {
    case 0: my = y - d; break;
    case 1: my = y + d; break;
    case 2: mx = x - d; break;
    default: mx = x + d; break;
  }
  rt::draw_set_blend(rt::Blend::add);
  for (int i = 0; i < 3; ++i)
    rt::draw_sprite_ext(glow, 0, mx, my, image_xscale, scale, image_angle, rt::c_white, image_alpha);
  rt::draw_set_blend(rt::Blend::normal);
  rt::draw_set_colour(rt::c_black);
}

void vumble_back2::on_create() {
  sprite_index = rt::spr("vumble_back2");
  image_blend = rt::c_red;
  image_alpha = 0.5;
  if (vumble* v = rt::first<vumble>()) {
    x = v->x;
    y = v->y;
  }
}

void vumble_back2::on_step() {
  if (vumble* v = rt::first<vumble>()) {
    const double facing = v->image_angle;
    x = v->x;
    y = v->y;
    // A square facing right has angle -90 and falls to the last branch, which puts the block on
    // its left.
    if (facing == 0) y = v->y + kTail;
    else if (facing == 180) y = v->y - kTail;
    else if (facing == 90) x = v->x + kTail;
    else x = v->x - kTail;
  }
  if (!rt::exists<vumble_back>()) destroy();
}
