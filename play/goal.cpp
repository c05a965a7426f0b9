/*
 * Runs the collectibles, the goal gate and their short-lived effects. No message passes from a
 * collectible to the gate: taking a rube destroys it, and the gate checks each step, while `avail`
 * is 0, whether one still exists. Once none does, the gate opens, waits a few steps and then
 * accepts the square. Entering spawns the completion effects and marks the body as ending; the end
 * of the completion animation then starts the exit stretch. The effects count their own scale or
 * alpha per step, and those that expire destroy themselves when it runs out.
 */
#include "play/goal.h"

#include <algorithm>
#include <string_view>

#include "play/board_events.h"
#include "play/body.h"
#include "play/camera.h"
#include "play/looks.h"
#include "play/square.h"
#include "play/trail.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "state/constants.h"
#include "state/game_state.h"

VUMBLY_KIND(rube);
VUMBLY_KIND(part);
VUMBLY_KIND(sphere);
VUMBLY_KIND(reach);
VUMBLY_KIND(glow_part);
VUMBLY_KIND(reach_active);
VUMBLY_KIND(reach_effect);
VUMBLY_KIND(end_effect);
VUMBLY_KIND(end_reach_effect);
VUMBLY_KIND(square_effect);

namespace {

// Gives -1 when sound is off or the name is unknown, so a caller must check the handle before
// using it.
int play_effect(std::string_view name) {
  if (!game_state.sound || !rt::sound_known(name)) return -1;
  return rt::audio_play(rt::snd(name), 1, false);
}

void draw_add(int spr, double x, double y, double xs, double ys, double angle, rt::Colour c, double alpha) {
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(spr, 0, x, y, xs, ys, angle, c, alpha);
  rt::draw_set_blend(rt::Blend::normal);
}

int gate_picture() {
  static const int s = rt::spr("end_point2");
  return s;
}

}  // namespace

// ---- rube ----

void rube::on_create() {
  sprite_index = rt::spr("rube");
  mask_index = rt::spr("rube_mask");  // 30 x 30 on the board at the rube's scale
  image_blend = rt::rgb(162, 252, 255);
  image_xscale = image_yscale = 0.6;
  alpha = 0;
}

// The early return keeps a taken rube from also handling the key. R removes the rube without
// sparks or burst, yet counts towards opening the gate just the same, since the gate only looks
// for living rubes.
void rube::on_step() {
  alpha = flicker(alpha, 0.2, 1.0);
  if (place_meeting<vumble>(x, y)) {
    destroy();
    for (int i = 0; i < 6; ++i) rt::create<part>(x + rt::rng().real(-32, 32), y + rt::rng().real(5, 15));
    rt::create<sphere>(x, y + kHalfCell);
    return;
  }
  if (rt::key_pressed('R')) destroy();
}

void rube::on_draw() {
  static const int glow = rt::spr("effect");
  draw_self();
  rt::draw_sprite_ext(glow, 0, x, y, 0.65, 0.65, 0, image_blend, alpha);
}

// ---- part ----

void part::on_create() {
  scale = rt::rng().choose({0.5, 0.55, 0.3, 0.4});
  spd = rt::rng().choose({2.0, 3.0, 4.0, 5.0});
}

void part::on_step() {
  y -= spd;
  // Scale is also the lifetime: a start of 0.3 lasts about 30 steps, 0.55 about 55.
  scale -= 0.01;
  if (rt::at_most(scale, 0)) destroy();
}

void part::on_draw() {
  static const int spark = rt::spr("part_sprite"), shine = rt::spr("shine");
  rt::draw_sprite_ext(spark, 0, x, y, 0.1, scale, 0, rt::c_white, 1);
  rt::draw_sprite_ext(shine, 0, x, y, 0.1, scale, 0, rt::c_white, 1);
}

// ---- sphere ----

// ---- the burst ----

void burst_state::burst_step() {
  // From 0 the streak needs about ten steps to reach 3. That step also takes the first 0.1 off,
  // leaving 2.9, so the fall needs about 29 more.
  if (falling == 0) {
    scale += 0.3;
    point_scale += 0.3;
    point_alpha -= 0.01;
    if (rt::at_least(scale, 3)) falling = 1;
  }
  // The turning step takes both the rise and the fall.
  if (falling == 1) {
    scale -= 0.1;
    point_scale += 0.1;
    point_alpha -= 0.04;
  }
  if (rt::at_least(xscale, 1)) xscale -= 0.05;
  // Only the rise is shared; once `glow_fall` is 1, lowering the glow is left to the kind that
  // owns the burst.
  if (glow_fall == 0) {
    glow_scale += 0.2;
    if (rt::at_least(glow_scale, 2)) glow_fall = 1;
  }
}

void burst_state::draw_burst(int streak, double x, double y) const {
  static const int glow = rt::spr("glow2");
  rt::draw_set_blend(rt::Blend::add);
  // Two additive passes make the streak brighter than one would. The added 1 keeps it visible at
  // scale 0, so its drawn height factor runs from 1 up to about 4 and back.
  for (int i = 0; i < 2; ++i) rt::draw_sprite_ext(streak, 0, x, y, xscale, scale + 1, 0, rt::c_white, 1);
  rt::draw_sprite_ext(gate_picture(), 0, x, y - kHalfCell, point_scale, point_scale, 45, rt::c_white, point_alpha);
  rt::draw_sprite_ext(glow, 0, x, y, glow_scale, glow_scale, 0, rt::c_white, 1);
  rt::draw_set_blend(rt::Blend::normal);
}

void burst_state::burst_fields(rt::FieldList& f) const {
  f("scale", scale);
  f("xscale", xscale);
  f("can", falling);
  f("point_scale", point_scale);
  f("point_alpha", point_alpha);
  f("glow_scale", glow_scale);
}

// ---- sphere ----

void sphere::on_step() {
  burst_step();
  if (glow_fall == 1 && rt::above(glow_scale, 0)) glow_scale = std::max(0.0, glow_scale - 0.2);
  // Four steps bring the flash to 0.4, and the turning step already takes 0.05 back, so it ends
  // that step at 0.35 and is gone about seven steps later.
  if (flash_fall == 0) {
    flash += 0.1;
    if (rt::at_least(flash, 0.4)) flash_fall = 1;
  }
  if (flash_fall == 1) flash = std::max(0.0, flash - 0.05);
  // The streak outlasts the rest: flash, glow and gate picture have all faded by now, so nothing
  // visible is cut off.
  if (falling == 1 && rt::at_most(scale, 0)) destroy();
}

void sphere::on_create() { sprite_index = rt::spr("sphere"); }

void sphere::on_draw() { draw_burst(sprite_index, x, y); }

void sphere::on_draw_gui() {
  // Past the GUI layer's edges too: a wider or taller window's picture reaches beyond them.
  rt::draw_rectangle_colour(-100, -100, rt::game().gui_width() + 100, rt::game().gui_height() + 100, rt::c_white, flash,
                            false);
}

void sphere::fields(rt::FieldList& f) const {
  burst_fields(f);
  f("flash", flash);
}

// ---- reach ----

void reach::on_create() {
  sprite_index = rt::spr("reach");
  mask_index = sprite_index;  // the gate keeps its mask when it shows the open picture
  // Alpha doubles as the gate's state: 0.5 is closed, 1 is open. Both are assigned as exact
  // values, never stepped towards, which is what lets `open()` and the opening test compare with
  // ==. Fading this alpha gradually would break both.
  image_alpha = 0.5;
  entered = 0;
  timer = 0;
  avail = 0;
  time = 0;
  mote_due = 1;
  glow_start = 0;
  glow_scale = 0;
  glow_alpha = 1;
}

// Decides between two openings: with 0 the gate opens later, with ring and sound; with 1 it is
// simply open from the first step, silently.
void reach::on_room_start() { avail = rt::exists<rube>() ? 0 : 1; }

void reach::on_alarm(int which) {
  if (which == 0) mote_due = 1;
}

// Setting `entered` makes this a one-time event, as both callers test it first. The square is
// snapped to the gate's centre if there is one; without a square the entry still goes through. A
// key entry skips the "yes" sound and is reported as such to the board events.
void reach::enter(bool by_key) {
  rt::create<reach_effect>(x, y + kHalfCell);
  rt::create<end_effect>(x, y);
  rt::create<end_reach_effect>(x, y);
  if (vumble* v = rt::first<vumble>()) {
    v->x = x;
    v->y = y;
  }
  entered = 1;
  rt::each<vumble_stuff>([](vumble_stuff& b) { b.ending = 1; });
  board_events().goal_entered(by_key);
  if (!by_key) play_effect("yes");
}

void reach::on_step() {
  // Opening.
  if (avail == 0 && !rt::exists<rube>()) {
    // Alpha is still 0.5 only on the first step without rubes, so ring and sound come once. It
    // must be tested before the assignment below.
    if (image_alpha == 0.5) {
      rt::create<reach_active>(x, y);
      play_effect("active_sound");
    }
    image_alpha = 1;
    sprite_index = gate_picture();
    // Counts 1 on the opening step and rests at 6. Entry needs 5 and is tested further down, so
    // the square can enter on the fifth open step itself.
    if (time <= 5) ++time;
    glow_start = 1;
  }
  if (avail == 1) {
    image_alpha = 1;
    sprite_index = gate_picture();
    glow_start = 1;
    // Past the required 5 at once: a gate without rubes has no waiting time.
    time = 6;
  }

  // Entering: open for five steps, nothing of the trail over the gate, the square on it.
  const bool clear = !place_meeting<vumble_back>(x, y) && !place_meeting<vumble_back2>(x, y);
  if (clear && time >= 5 && open() && place_meeting<vumble>(x, y)) {
    if (entered == 0) enter(false);
    // Outside the `entered` test on purpose: the shake is renewed each step these conditions hold,
    // which offsets its decay.
    rt::each<control>([](control& c) { c.shake = 5; });
  }

  // Developer key: the entry at once, wherever the square is.
  if (entered == 0 && rt::key_pressed(rt::key::space)) enter(true);

  // Motes.
  if (mote_due == 1) {
    // The first mote comes on the first step, then one every 10 steps, or every 8 from a wider
    // height range once the square has entered.
    mote_due = 0;
    if (entered == 0) {
      alarm[0] = 10;
      rt::create<glow_part>(x + rt::rng().real(-25, 25), y + rt::rng().real(-10, 10));
    } else {
      alarm[0] = 8;
      rt::create<glow_part>(x + rt::rng().real(-25, 25), y + rt::rng().real(-50, 10));
    }
  }

  // The ring of the open gate.
  if (glow_start == 1) {
    // Growth stops after about 31 steps and the fade takes about 50, so the ring holds its full
    // size while it disappears.
    if (rt::at_most(glow_scale, 3)) glow_scale += 0.1;
    if (rt::at_least(glow_alpha, 0)) glow_alpha -= 0.02;
  }
}

void reach::on_draw() {
  static const int gradient = rt::spr("glow_gradient");
  draw_self();
  draw_add(gradient, x, y + kHalfCell, 1, 10, 0, rt::c_white, open() ? 0.5 : 0.2);
  if (glow_start == 1) draw_add(gate_picture(), x, y, glow_scale, glow_scale, 0, rt::c_white, glow_alpha);
}

void reach::fields(rt::FieldList& f) const {
  f("can", entered);
  f("timer", timer);
  f("avail", avail);
  f("time", time);
  f("start", mote_due);
  f("glow_start", glow_start);
  f("glow_scale", glow_scale);
  f("glow_alpha", glow_alpha);
}

// ---- glow_part ----

void glow_part::on_create() {
  sprite_index = rt::spr("glow_part");
  scale = rt::rng().choose({0.4, 0.5, 0.6});
  // Read once at creation: motes already in flight keep their dimness and speed when the gate
  // opens or is entered.
  image_alpha = rt::exists<rube>() ? 0.5 : 1;
  const reach* g = rt::first<reach>();
  const double spd = (g && g->entered == 1) ? rt::rng().choose({3.0, 4.0, 5.0, 6.0, 7.0})
                                        : rt::rng().choose({1.0, 2.0, 3.0, 4.0, 5.0});
  motion_set(rt::rng().real(85, 95), spd);
  image_xscale = image_yscale = scale;
}

void glow_part::on_step() {
  // A mote lives about 50 to 75 steps, depending on its starting scale of 0.4 to 0.6.
  scale -= 0.008;
  image_xscale = image_yscale = scale;
  if (rt::at_most(scale, 0)) destroy();
}

void glow_part::on_draw() { draw_add(sprite_index, x, y, scale, scale, 0, image_blend, image_alpha); }

// ---- reach_active ----

void reach_active::on_create() { sprite_index = rt::spr("reach_active"); }

void reach_active::on_step() {
  scale += 0.2;
  alpha -= 0.01;
  const vumble* v = rt::first<vumble>();
  // Alpha drops 0.01 a step from 1, so the room change has to wait about 80 steps and then has
  // about 20 in which the square must be at or above the view's top edge. After that the ring is
  // gone.
  if (v && rt::at_most(v->y, rt::view().y) && !game_state.tut_start && rt::at_most(alpha, 0.2))
    rt::room_goto_next();
  if (rt::at_most(alpha, 0)) destroy();
}

void reach_active::on_draw() {
  // Drawing twice with normal blending makes the ring denser: at alpha 0.5 the two passes cover
  // 0.75.
  for (int i = 0; i < 2; ++i) rt::draw_sprite_ext(sprite_index, 0, x, y, scale, scale, 0, rt::c_white, alpha);
}

// ---- reach_effect ----

void reach_effect::on_create() {
  sprite_index = rt::spr("reach_effect");
  image_xscale = 0;
  image_yscale = 0;
  image_alpha = 0.3;
}

void reach_effect::on_step() {
  if (rt::at_most(image_xscale, 1.5)) image_xscale += 0.1;
  if (rt::at_most(image_yscale, 40)) image_yscale += 1;
  // The gate picture grows quickly for 17 steps, to about 5.1 with alpha near 0.86, then slows
  // down and fades out in about 15 more. The beam itself stops growing but stays.
  if (rt::at_most(point_scale, 5)) {
    point_scale += 0.3;
    point_alpha -= 0.008;
  } else {
    point_scale += 0.07;
    point_alpha -= 0.06;
  }
}

void reach_effect::on_draw() {
  draw_add(sprite_index, x, y, image_xscale, image_yscale, 0, rt::c_white, 0.3);
  draw_add(gate_picture(), x, y - kHalfCell, point_scale, point_scale, 45, rt::c_white, point_alpha);
}

// ---- end_effect ----

void end_effect::on_create() {
  sprite_index = rt::spr("end_effect");
  // This speed also sets how long the exit stretch waits, as that starts at the animation's end.
  image_speed = 0.5;
}

void end_effect::on_animation_end() {
  destroy();
  rt::each<vumble_stuff>([](vumble_stuff& b) { b.exit_stretch = 1; });
  const int h = play_effect("reach_sound");
  // Skips the -1 that `play_effect` gives when nothing was played.
  if (h > 0) rt::audio().set_gain(h, 0.3);
}

void end_effect::on_draw() {
  rt::draw_set_blend(rt::Blend::add);
  draw_self();
  rt::draw_set_blend(rt::Blend::normal);
}

// ---- end_reach_effect ----

void end_reach_effect::on_create() {
  sprite_index = rt::spr("end_reach_effect");
  image_blend = rt::rgb(82, 223, 255);
  image_alpha = 1;
  rt::each<control>([](control& c) { c.shake = 25; });
}

void end_reach_effect::on_step() {
  scale += 0.3;
  image_alpha -= 0.01;
  if (rt::at_most(image_alpha, 0)) destroy();
}

void end_reach_effect::on_draw() { draw_add(sprite_index, x, y, scale, scale, 0, image_blend, image_alpha); }

// ---- square_effect ----

void square_effect::on_create() {
  sprite_index = rt::spr("square_effect");
  image_xscale = 0.1;
  image_yscale = 0;
  image_alpha = 1;
  // Negative is upwards. At 4 to 7 px a step over a life of about 100 steps, the streak climbs
  // roughly 400 to 700 px.
  vspeed = -rt::rng().choose({4.0, 6.0, 7.0});
}

void square_effect::on_step() {
  if (rt::at_most(image_yscale, 1)) image_yscale += 0.05;
  image_alpha -= 0.01;
  if (rt::at_most(image_alpha, 0)) destroy();
}

void square_effect::on_draw() {
  draw_add(sprite_index, x, y, image_xscale, image_yscale, 0, rt::c_white, image_alpha);
}
