/*
 * Plays the opening: a notice, then a logo, then the move to the title room. The intro veil is the
 * clock: it clears, holds and closes again, and when fully black it replaces headphone with tarvo,
 * which sets the veil back for a second round. The title follows when the veil is black again and
 * the logo has shrunk to 0.8. Meanwhile the notice sends out triangles that remove themselves.
 */
#include "flow/splash.h"

#include <algorithm>

#include "flow/active.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "state/game_state.h"
#include "state/room_table.h"

VUMBLY_KIND(headphone);
VUMBLY_KIND(intro);
VUMBLY_KIND(tarvo);
VUMBLY_KIND(tri);

namespace {

double room_w() { return rt::room_width(); }
double room_h() { return rt::room_height(); }

void spawn_triangles(double base_x, double y_lo, double y_hi) {
  for (int k = 0; k < 10; ++k) {
    tri* t = rt::create<tri>(base_x + rt::rng().real(0, room_w()), rt::rng().real(y_lo, y_hi));
    // Up is 90, so each triangle rises within 40 degrees of vertical.
    const double dir = rt::rng().real(50, 130);
    t->motion_set(dir, rt::rng().choose({2.0, 4.0, 1.0, 6.0}));
  }
}

}  // namespace

// ---- the notice ----

void headphone::on_create() {
  static const int picture = rt::spr("headphone");
  sprite_index = picture;
  x = room_w() / 2;
  y = room_h() / 2;
  image_blend = rt::c_black;
  spawn_due = 1;
  rt::create<intro>(x, y);
  spawn_triangles(x, 960, 1024);
}

void headphone::on_step() {
  // The flag and the alarm feed each other: ten triangles now, then ten more each time 20 steps
  // have passed, for as long as the notice exists.
  if (spawn_due == 1) {
    spawn_due = 0;
    alarm[0] = 20;
    spawn_triangles(x, 1100, 1300);
  }
}

void headphone::on_alarm(int which) {
  if (which == 0) spawn_due = 1;
}

void headphone::on_draw() {
  draw_self();
  rt::draw_set_font(0);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::top);
  rt::draw_text_ext_transformed_colour(room_w() / 2, room_h() / 2 + 120, "Use Headphone For Best Experience", -1, -1, 0.4,
                                       0.4, 0, rt::c_black, rt::c_black, rt::c_black, rt::c_black, 1);
  rt::draw_set_halign(rt::HAlign::left);
}

// ---- the veil and the timeline ----

void intro::on_create() {
  static const int veil = rt::spr("box");
  sprite_index = veil;
  depth = kDepth;
  alpha = 1;
  holding = 0;
  time = 0;
}

void intro::on_step() {
  if (holding == 0) {
    alpha -= 0.01;
    if (rt::at_most(alpha, 0)) holding = 1;
  }
  // A separate test, so the hold starts in the very step the veil clears. One round takes about
  // 100 steps to clear, 105 to hold and 100 to close.
  if (holding == 1) {
    if (time < 105) time += 1;
    if (time >= 105) alpha += 0.01;
  }
  // This relies on the fall above running first: alpha starts at 1 and is already 0.99 here on the
  // first step.
  if (rt::at_least(alpha, 1)) {
    if (rt::exists<headphone>()) {
      rt::destroy_all<headphone>();
      if (!rt::exists<tarvo>()) rt::create<tarvo>(x, y);
    }
    const tarvo* logo = rt::first<tarvo>();
    if (logo && rt::at_most(logo->image_xscale, 0.8)) rt::room_goto(room_of(RoomKind::title).name);
  }
}

void intro::on_draw() {
  rt::draw_sprite_ext(sprite_index, 0, room_w() / 2, room_h() / 2, 28, 34, 0, rt::c_black, alpha);
}

void intro::on_key_pressed(int code) {
  if (code == rt::key::enter) rt::game_restart();
}

// ---- the logo ----

void tarvo::on_create() {
  static const int logo = rt::spr("tarvo_sprite");
  const int jingle = sound_named("tarvo_sound");
  sprite_index = logo;
  x = room_w() / 2;
  y = room_h() / 2;
  scale = 2;
  image_xscale = 2;
  // Only the timeline is reset; alpha stays at 1, so the logo is uncovered from full black.
  rt::each<intro>([](intro& v) {
    v.holding = 0;
    v.time = 0;
  });
  rt::BackgroundLayer& layer = rt::rooms().background(0);
  layer.picture = -1;
  layer.blend = rt::c_black;
  if (game_state.sound) rt::audio_play(jingle, 1, false);
  spd = 0;
}

void tarvo::on_step() {
  spd += 0.0005;
  // The shrink grows by 0.0005 a step, so the sum reaches 1.2, from 2 down to 0.8, after 69 steps,
  // well before the veil closes.
  scale = std::max(scale - spd, 0.8);
  image_xscale = image_yscale = scale;
}

// ---- triangles ----

void tri::on_create() {
  static const int white = rt::spr("tri_sprite");
  static const int black = rt::spr("tri_sprite2");
  scale = rt::rng().choose({0.5, 0.8, 0.3, 1.0});
  image_xscale = image_yscale = scale;
  alpha = 1;
  image_alpha = 1;
  if (rt::rng().choose({0, 1}) == 0) {
    sprite_index = white;
    image_blend = rt::c_white;
  } else {
    sprite_index = black;
    image_blend = rt::c_black;
  }
  // Zero is not among the choices, so every triangle spins.
  rot = rt::rng().choose({1.0, 2.0, -3.0, -2.0, -1.0});
  image_angle = rot;
}

void tri::on_step() {
  scale -= 0.001;
  alpha -= 0.006;
  image_xscale = image_yscale = scale;
  image_alpha = alpha;
  image_angle += rot;
  // Scale sets the lifetime, about 300 steps from 0.3 and 1000 from 1.0, while alpha runs out
  // after about 167.
  if (rt::at_most(scale, 0)) destroy();
}

// ---- the room ----

void place_room_game_intro() {
  static const int notice_back = rt::bkg("intro_back");
  rt::BackgroundLayer& layer = rt::rooms().background(0);
  layer.picture = notice_back;
  layer.visible = true;
  layer.stretch = true;
  rt::create<headphone>(0, 0);
  ensure_active();
}
