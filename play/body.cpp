/*
 * Animates and draws the square's body and its impact effects. Requests reach vumble_stuff as
 * flags; on_step picks an anchor point from the square's state, then turns the flags into tweens
 * of the x and y scale, and on_draw places the picture so that the anchor stays put while the
 * scale changes. A squash or the goal stretch can make a strike_glow, whose burst adds sparks and
 * back glows that fade and destroy themselves. Without a vumble the body neither steps nor draws.
 */
#include "play/body.h"

#include "play/board_events.h"
#include "play/camera.h"
#include "play/laser_beams.h"
#include "play/looks.h"
#include "play/square.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "state/constants.h"

VUMBLY_KIND(vumble_stuff);
VUMBLY_KIND(strike_glow);
VUMBLY_KIND(strike_back);
VUMBLY_KIND(strike_part);

namespace {

// The body over the square; the flashes over the body.
constexpr double kBodyDepth = -10;
constexpr double kFlashDepth = -11;

bool laser_hit() { return rt::exists<laser_col>(); }

// Sets the shake instead of adding to it, so a new one replaces what is left of an older one;
// control::on_step then lets it die down.
void shake_all(double amount) {
  rt::each<control>([amount](control& c) { c.shake = amount; });
}

}  // namespace

// ---- vumble_stuff ----

void vumble_stuff::on_create() {
  sprite_index = rt::spr("vumble_stuff");
  depth = kBodyDepth;
  image_xscale = image_yscale = 1;
  back_x = x;
  back_y = y;
  if (const vumble* sq = rt::first<vumble>()) {
    back_x = sq->x;
    back_y = sq->y;
  }
  auto& tw = rt::tweens();
  // Both tweens are made once, from 1 to 1, and play_x and play_y give them new values for each
  // animation. Their ids must be stored here before either method is called.
  tweenScaleX = tw.make(this, rt::TweenProp::xscale, easeType, rt::TweenMode::once, 1, 1, 1);
  tweenScaleY = tw.make(this, rt::TweenProp::yscale, easeType, rt::TweenMode::once, 1, 1, 1);
}

void vumble_stuff::play_x(double from, double to, double seconds) {
  auto& tw = rt::tweens();
  tw.set_values(tweenScaleX, from, to, seconds);
  tw.play(tweenScaleX);
}

void vumble_stuff::play_y(double from, double to, double seconds) {
  auto& tw = rt::tweens();
  tw.set_values(tweenScaleY, from, to, seconds);
  tw.play(tweenScaleY);
}

// (ax, ay) is a point of the picture, from 0 to kCell on each axis, and (bx, by) is the place in
// the room where that point is drawn.
void vumble_stuff::anchor(double ax, double ay, double bx, double by) {
  anchor_x = ax;
  anchor_y = ay;
  back_x = bx;
  back_y = by;
}

void vumble_stuff::on_global_held() {
  // Held still while the finger is down; swells toward 1.1 once it lifts.
  if (ending != 0) return;
  // Each held event starts both tweens again from 1, so they get no time to move until the events
  // stop.
  play_x(1, 1.1, 1);
  play_y(1, 1.1, 1);
}

void vumble_stuff::on_step() {
  vumble* sq = rt::first<vumble>();
  if (!sq) return;
  const double sx = sq->x, sy = sq->y;

  if (laser_hit()) {
    // scale_make lets the pop start once; restarted on each step, it would never grow. The return
    // below leaves squash, goal and portal requests untouched while the laser hit lasts.
    if (scale_make == 0) {
      anchor(kHalfCell, kHalfCell, sx, sy);
      play_x(0, 2, 1);
      play_y(0, 2, 1);
      scale_make = 1;
    }
    return;
  }

  // Anchor on the side of the last swipe; a release at rest that starts no move squashes there.
  if (sq->flying == 0 && ending == 0) {
    const bool released = rt::pointer_released();
    const int dir = static_cast<int>(sq->direction);
    if (dir == 0) {
      anchor(kCell, kHalfCell, sx + kHalfCell, sy);
      if (released && sq->hore == 0) can_x = 1;
    } else if (dir == 180) {
      anchor(0, kHalfCell, sx - kHalfCell, sy);
      if (released && sq->hore == 0) can_x = 1;
    } else if (dir == 90) {
      anchor(kHalfCell, 0, sx, sy - kHalfCell);
      if (released && sq->vert == 0) can_y = 1;
    } else if (dir == 270) {
      anchor(kHalfCell, kCell, sx, sy + kHalfCell);
      if (released && sq->vert == 0) can_y = 1;
    }
  }
  // These two lines come after the side anchors to override them: in flight, in a transit or under
  // a held finger the body scales about its centre.
  if (sq->flying == 1 || ending == 1) anchor(kHalfCell, kHalfCell, sx, sy);
  if (sq->movement == 1 && ending == 0 && rt::pointer_held()) anchor(kHalfCell, kHalfCell, sx, sy);

  // No animation starts while a dialog is open.
  const bool dialog = board_events().dialog_open();
  // A request made while a dialog is open is kept, and plays on the first step after it closes.
  if (can_x == 1 && !dialog) {
    play_x(0.4, 1, 1);
    // The flash goes on the edge that holds the anchor. With the anchor at the centre neither test
    // passes and the flag stays set for a later squash, because strike_glow::on_create is what
    // clears it. Before :: the name means the class, not the field.
    if (strike_glow == 1) {
      if (rt::approx_eq(back_x, sx + kHalfCell)) strike_glow::make(sx + kHalfCell, sy, -90);
      else if (rt::approx_eq(back_x, sx - kHalfCell)) strike_glow::make(sx - kHalfCell, sy, 90);
    }
    can_x = 0;
  }
  if (can_y == 1 && !dialog) {
    play_y(0.4, 1, 1);
    if (strike_glow == 1) {
      if (rt::approx_eq(back_y, sy + kHalfCell)) strike_glow::make(sx, sy + kHalfCell, 180);
      else if (rt::approx_eq(back_y, sy - kHalfCell)) strike_glow::make(sx, sy - kHalfCell, 0);
    }
    can_y = 0;
  }
  // exit_stretch stays set once the stretch has begun, so that later steps reach the scale test
  // below; complete keeps the tweens from starting over.
  if (exit_stretch == 1 && !dialog) {
    if (complete == 0) {
      play_x(0.7, 1, 1);
      play_y(1, 3, 1);
      strike_glow::make(sx, sy + kHalfCell, 180);
      shake_all(20);
      complete = 1;
    }
    // Released at the stretch's first overshoot, long before its tween ends.
    if (rt::at_least(image_yscale, 3)) sq->flying = 1;
  }
  if (portal_start == 1 && !dialog) {
    play_x(2, 0, 5);
    play_y(2, 0, 5);
    shake_all(20);
    portal_start = 0;
  }
  // This uses the same two tweens as portal_start, so if both flags are set in one step the
  // regrowth replaces the shrinking.
  if (portal_end == 1 && !dialog) {
    play_x(0, 1, 1);
    play_y(0, 1, 1);
    shake_all(30);
    portal_end = 0;
  }
}

void vumble_stuff::on_draw() {
  if (board_events().level_panel_shown()) return;
  const vumble* sq = rt::first<vumble>();
  if (!sq) return;
  static const int glow = rt::spr("player_glow");
  static const int eye = rt::spr("eye");
  const double xs = image_xscale, ys = image_yscale;

  // The picture's origin is its centre: place it so that the anchor lands on (back_x, back_y).
  double ox = kHalfCell, oy = kHalfCell;
  if (const rt::SpriteInfo* info = rt::sprite_get(sprite_index)) {
    ox = info->xorigin;
    oy = info->yorigin;
  }
  // After a swipe to the right, with x scale 0.4 and a centred origin, the centre lands at sx +
  // 0.6 * kHalfCell. The right edge stays at sx + kHalfCell and just the left edge moves in.
  rt::draw_sprite_ext(sprite_index, 0, back_x + (ox - anchor_x) * xs, back_y + (oy - anchor_y) * ys, xs, ys, 0,
                      rt::c_white, 1);
  rt::draw_sprite_ext(glow, 0, sq->x, sq->y, xs, ys, 0, rt::rgb(205, 255, 255), 1);

  // The eye looks along the drag: 2.5 pixels per unit of the gauge's length.
  double ex = sq->x, ey = sq->y;
  double exs = xs, eys = ys;
  if (const dirn* g = rt::first<dirn>()) {
    const double len = g->image_yscale;
    if (laser_hit()) {
      ex = sq->x + 2.5 * len;
      exs += 0.5;
      eys += 0.5;
    } else if (!rt::approx_eq(len, 1)) {
      // A length of 1 means no drag and leaves the eye centred. A length of 4 at angle -90 moves
      // it 10 pixels to the right.
      const double a = g->image_angle;
      if (rt::approx_eq(a, -90)) ex = sq->x + 2.5 * len;
      else if (rt::approx_eq(a, 90)) ex = sq->x - 2.5 * len;
      else if (rt::approx_eq(a, 0)) ey = sq->y - 2.5 * len;
      else if (rt::approx_eq(a, 180)) ey = sq->y + 2.5 * len;
    }
  }
  rt::draw_sprite_ext(eye, 0, ex, ey, exs, eys, 0, rt::c_black, 1);
}

// ---- strike_glow ----

strike_glow* strike_glow::make(double x, double y, double rotation) {
  strike_glow* g = rt::create<strike_glow>(x, y);
  // burst reads image_angle to choose the side, so the angle must be set first.
  g->image_angle = rotation;
  g->burst();
  return g;
}

void strike_glow::on_create() {
  sprite_index = rt::spr("strike_glow");
  depth = kFlashDepth;
  rt::each<vumble_stuff>([](vumble_stuff& b) { b.strike_glow = 0; });
}

void strike_glow::burst() {
  // Five sparks just inside the struck edge, flying out through it, and five back glows at the
  // opposite edge.
  const vumble* sq = rt::first<vumble>();
  const double sx = sq ? sq->x : x, sy = sq ? sq->y : y;
  auto& r = rt::rng();
  // For angle 0, the top edge, sparks start up to 10 pixels below the edge and fly upward, while
  // the back glows sit at sy + kHalfCell turned by 180. The default case serves 90, the left edge.
  const int side = static_cast<int>(image_angle);
  for (int k = 0; k < 5; ++k) {
    double px = x, py = y, dir = 0, bx = sx, by = sy, brot = 0;
    switch (side) {
      case 0: px = x + r.real(-kHalfCell, kHalfCell); py = y + r.real(0, 10); dir = 90; by = sy + kHalfCell; brot = 180; break;
      case 180: px = x + r.real(-kHalfCell, kHalfCell); py = y + r.real(-10, 0); dir = 270; by = sy - kHalfCell; brot = 0; break;
      case -90: px = x + r.real(-10, 0); py = y + r.real(-kHalfCell, kHalfCell); dir = 0; bx = sx - kHalfCell; brot = 90; break;
      default: px = x + r.real(0, 10); py = y + r.real(-kHalfCell, kHalfCell); dir = 180; bx = sx + kHalfCell; brot = -90; break;
    }
    strike_part* p = rt::create<strike_part>(px, py);
    p->motion_set(dir, r.real(1, 4));
    p->image_angle = image_angle;
    strike_back* b = rt::create<strike_back>(bx, by);
    b->image_angle = brot;
  }
}

void strike_glow::on_step() {
  rise_then_fall(scale, shrinking, 0.3, 2, 0.1);
  // Starting from 1, the flash lasts about 20 steps.
  alpha -= 0.05;
  if (rt::at_most(alpha, 0)) destroy();
}

void strike_glow::on_draw() {
  // Drawing the picture three times makes the flash denser than its alpha alone would.
  for (int k = 0; k < 3; ++k) rt::draw_sprite_ext(sprite_index, 0, x, y, 1, scale, image_angle, rt::c_white, alpha);
}

// ---- strike_back ----

void strike_back::on_create() {
  sprite_index = rt::spr("strike_back");
  depth = kFlashDepth;
  image_xscale = 1;
  image_yscale = scale;
  image_alpha = alpha;
}

void strike_back::on_step() {
  rise_then_fall(scale, shrinking, 0.1, 2, 0.15);
  // The back glow lasts about 34 steps, longer than the flash itself.
  alpha -= 0.03;
  image_yscale = scale;  // runs below 0 near the end, which mirrors the picture
  image_alpha = alpha;
  if (rt::at_most(alpha, 0)) destroy();
}

// ---- strike_part ----

void strike_part::on_create() {
  sprite_index = rt::spr("strike_part");
  depth = kFlashDepth;
  scale = rt::rng().choose({0.5, 0.55, 0.3, 0.4});
  image_xscale = 0.2;
  image_yscale = scale;
}

void strike_part::on_step() {
  // The random starting scale also sets the lifetime: 0.3 lasts about 30 steps and 0.55 about 55.
  scale -= 0.01;
  image_yscale = scale;
  if (rt::at_most(scale, 0)) destroy();
}
