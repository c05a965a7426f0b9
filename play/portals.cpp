/*
 * Sends the square from one portal to the other of its kind and draws the effects that go with it.
 * The portal's step handler drives it: it starts a burst, pins the square to its centre, waits for
 * the body to shrink and then moves the square to the partner. It signals the body through
 * `portal_start`, `ending` and `portal_end`, and `square->portal` tells the receiving portal that
 * the square came by teleport. The burst is also a condition of the teleport, while the flash,
 * glow and streaks are only for show and remove themselves.
 */
#include "play/portals.h"

#include "play/body.h"
#include "play/goal.h"
#include "play/laser_beams.h"
#include "play/looks.h"
#include "play/square.h"
#include "play/trail.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "state/constants.h"

namespace {

// A larger depth lies further back, so the effects show in front of the portals.
constexpr double kPortalDepth = 8, kEffectDepth = -8;

}  // namespace

// ---- the portal kinds ----

template <class Self, bool SingleUse>
void portal_kind<Self, SingleUse>::on_create() {
  // Its mask: 36 x 36 about its centre, turning with the instance.
  static const int s = rt::spr("portal");
  this->sprite_index = s;
  this->image_speed = 0;
  this->depth = kPortalDepth;
}

template <class Self, bool SingleUse>
void portal_kind<Self, SingleUse>::on_step() {
  // 1. Looks.
  alpha = flicker(alpha, 0.2, 1.0);
  angle += 2;
  // The rim turns against the base, so the two drift apart by 4 degrees a frame.
  this->image_angle -= 2;
  bounce(color, hue_falling, 1, 0, 255);
  // 2. Was a burst alive as this step began?
  portal_time = rt::exists<portal_begin>() ? 1 : 0;

  vumble* square = rt::first<vumble>();
  // Without a square only the looks and `portal_time` advance; `arrived` and `let_go` keep their
  // values.
  if (!square) return;
  vumble_stuff* body = rt::first<vumble_stuff>();
  const bool dying = rt::exists<laser_col>();
  const bool over = this->mask_overlaps(*square, this->x, this->y);

  // 3. The single-use pair ends the square's trail while the square is on it.
  if constexpr (SingleUse) {
    if (over && !dying) {
      square->trig_vumble_back = 0;
      rt::destroy_all<vumble_back2>();
    }
  }

  // 4. Burst, hold and teleport.
  bool takes_square = true;
  if constexpr (!SingleUse) {
    const reach* goal = rt::first<reach>();
    // A room without a goal counts as one whose goal has not been entered.
    takes_square = !goal || goal->entered == 0;
  }
  // `arrived` keeps the receiving portal from sending the square straight back while it still
  // stands there.
  if (takes_square && !dying && over && arrived == 0) {
    if (rt::count<Self>() < 2) {
      // A portal without a partner (a damaged level) cannot send the square anywhere: it
      // stops the square on its centre, at rest, as a plain cell would hold a resting square,
      // and lets it leave; it takes it again only once the square has been off it.
      if (let_go == 0) {
        square->x = this->x;
        square->y = this->y;
        square->hore = 0;
        square->vert = 0;
        let_go = 1;
      }
    } else {
      // Any portal's burst counts. If it ends before the body is small enough, the next held step
      // makes a new one and signals the body again.
      if (!rt::exists<portal_begin>()) {
        rt::create<portal_begin>(this->x, this->y);
        rt::create<portal_after>(this->x, this->y);
        if (body) body->portal_start = 1;
      }
      // Repeated on each held step until the teleport, so the square cannot slide off. A square
      // that has just arrived has `portal` at 1 and is not pinned by the partner, even before that
      // portal has set its own `arrived`.
      if (square->portal == 0) {
        square->movement = 0;
        square->x = this->x;
        square->y = this->y;
        square->hore = 0;
        square->vert = 0;
        if (body) body->ending = 1;

        // `portal_time` was read before step 4, so a burst created in this same step does not
        // count. If the body is already at 0.2 when the first burst appears, the teleport still
        // waits for the next step.
        if (rt::exists<portal_begin>() && portal_time == 1 && body &&
            rt::at_most(body->image_xscale, kTeleportScale)) {
          // With two portals of the kind the body of this loop runs once, for the other one.
          rt::each<Self>([&](Self& partner) {
            if (&partner == this) return;
            square->x = partner.x;
            square->y = partner.y;
            square->movement = 1;
            body->ending = 0;
            rt::create<portal_begin>(partner.x, partner.y);
            rt::create<portal_after>(partner.x, partner.y);
            square->portal = 1;
            body->portal_end = 1;
          });
          // Must follow the loop, which still needs the partner's position.
          if constexpr (SingleUse) rt::destroy_all<Self>();
          // A teleport adds one to the move count.
          square->move_count += 1;
        }
      }
    }
  }

  // 5. Whether the square, arrived by teleport, is on this portal.
  const bool over_now = this->mask_overlaps(*square, this->x, this->y);
  if (!over_now) let_go = 0;
  // While `square->portal` is 1, `arrived` follows the overlap. Once it is 0, a square on the
  // portal clears `arrived`, so the portal can take it from the next step on. With the square
  // elsewhere `arrived` is left as it was.
  if (square->portal == 1)
    arrived = over_now ? 1 : 0;
  else if (over_now)
    arrived = 0;
}

void draw_portal_picture(double x, double y, double scale, double turn, double spin, double hue, double alpha) {
  static const int effect = rt::spr("portal_effect"), base = rt::spr("portal_sprite");
  const rt::Colour glow = rt::hsv(hue, 94, 255), tint = rt::hsv(hue, 36, 255);
  rt::draw_sprite_ext(effect, 0, x, y, scale, scale, turn, glow, alpha);
  rt::draw_sprite_ext(effect, 0, x, y, scale, scale, turn + 90, glow, alpha);
  rt::draw_sprite_ext(base, 0, x, y, scale, scale, spin, tint, 1);
  rt::draw_sprite_ext(base, 1, x, y, scale, scale, turn, tint, alpha);
}

template <class Self, bool SingleUse>
void portal_kind<Self, SingleUse>::on_draw() {
  draw_portal_picture(this->x, this->y, 1, this->image_angle, angle, color, alpha);
}

template <class Self, bool SingleUse>
void portal_kind<Self, SingleUse>::fields(rt::FieldList& f) const {
  // Two listed names differ from their members: "start" is `arrived` and "can" is `hue_falling`.
  f("start", arrived);
  f("portal_time", portal_time);
  f("alpha", alpha);
  f("angle", angle);
  f("color", color);
  f("can", hue_falling);
  f("let_go", let_go);
}

// The member templates are defined in this file, so a new portal kind needs its own line, with the
// same SingleUse value as in its class; otherwise its handlers would not link.
template class portal_kind<portal, true>;
template class portal_kind<portal2, false>;
template class portal_kind<portal3, false>;
template class portal_kind<portal4, false>;
template class portal_kind<portal5, false>;
template class portal_kind<portal6, false>;
template class portal_kind<portal7, false>;

// ---- the burst ----

void portal_begin::on_create() {
  static const int s = rt::spr("portal_begin");
  sprite_index = s;
  image_speed = 0;
  depth = kEffectDepth;
}

void portal_begin::on_step() {
  burst_step();
  // Ends on exactly 0 instead of going negative: 0.5, 0.3, 0.1, 0.
  if (glow_fall == 1) glow_scale = rt::at_most(glow_scale, 0.2) ? 0 : glow_scale - 0.2;
  if (rt::at_most(scale, 0)) destroy();
}

void portal_begin::on_draw() { draw_burst(sprite_index, x, y); }

void portal_begin::fields(rt::FieldList& f) const { burst_fields(f); }

// ---- the flash ----

void portal_after::on_create() {
  static const int s = rt::spr("portal_after");
  sprite_index = s;
  image_speed = 0;
  depth = kEffectDepth;
  image_angle = 45;
  image_blend = rt::rgb(255, 255, 0);
  image_alpha = 0.5;
}

void portal_after::on_step() {
  // From a width of 1 the stroke is gone after 17 steps, 3.4 taller in scale than it began.
  image_xscale -= 0.06;
  image_yscale += 0.2;
  if (rt::at_most(image_xscale, 0)) destroy();
}

// ---- the room-placed glow and its streaks ----

void port_glow::on_create() {
  static const int s = rt::spr("port_glow");
  sprite_index = s;
  image_speed = 0;
  depth = kEffectDepth;
  image_xscale = image_yscale = scale;
  for (int i = 0; i < 15; ++i) {
    double px = x + rt::rng().real(-20, 20), py = y + rt::rng().real(-10, 10);
    rt::create<port_part>(px, py);
  }
}

void port_glow::on_step() {
  scale += 0.2;
  // alpha goes from 1 to 0 in about 50 steps, while scale grows from 0 to about 10.
  alpha -= 0.02;
  image_xscale = image_yscale = scale;
  image_alpha = std::max(alpha, 0.0);
  if (rt::at_most(alpha, 0)) destroy();
}

void port_glow::fields(rt::FieldList& f) const {
  f("scale", scale);
  f("alpha", alpha);
}

void port_part::on_create() {
  static const int s = rt::spr("port");
  sprite_index = s;
  image_speed = 0;
  depth = kEffectDepth;
  double spd = rt::rng().choose({6.0, 9.0, 12.0});
  dir = rt::rng().real(80, 110);
  motion_set(dir, spd);
}

void port_part::on_step() {
  // yscale needs about 40 steps from 4.4 to 0.4, where alpha starts to fade. Some four steps later
  // part_y starts down from 0.8, and it reaches 0 before alpha does, which ends the streak.
  if (rt::at_least(yscale, 0)) yscale -= 0.1;
  if (rt::at_most(yscale, 0.4)) alpha -= 0.06;
  if (rt::at_most(yscale, 0)) part_y -= 0.1;
  if (rt::at_most(part_y, 0) || rt::at_most(alpha, 0)) destroy();
}

void port_part::on_draw() {
  static const int glow = rt::spr("effect");
  const rt::Colour cyan = rt::rgb(112, 254, 255);
  // A streak flying straight up (90) is drawn unturned; one flying at 110 leans by 20 degrees.
  const double turn = dir - 90, a = std::max(alpha, 0.0);
  rt::draw_sprite_ext(sprite_index, 0, x, y, 0.8, yscale, turn, cyan, 1);
  rt::draw_sprite_ext(sprite_index, 0, x, y - 12, 0.8, part_y, turn, rt::c_white, a);
  rt::draw_sprite_ext(glow, 0, x, y - 12, 0.2, 0.2, 0, cyan, a);
}

void port_part::fields(rt::FieldList& f) const {
  f("yscale", yscale);
  f("part_y", part_y);
  f("alpha", alpha);
}

VUMBLY_KIND(portal_parent);
VUMBLY_KIND(portal);
VUMBLY_KIND(portal2);
VUMBLY_KIND(portal3);
VUMBLY_KIND(portal4);
VUMBLY_KIND(portal5);
VUMBLY_KIND(portal6);
VUMBLY_KIND(portal7);
VUMBLY_KIND(portal_begin);
VUMBLY_KIND(portal_after);
VUMBLY_KIND(port_glow);
VUMBLY_KIND(port_part);
