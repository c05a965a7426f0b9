/*
 * Runs three tutorial animations that advance by counting steps in their own fields. They hand
 * over mainly through existence checks and shared state: the square stops blinking while a veil
 * exists and starts its countdown once a swipe hand does. The veil asks for the zoom through
 * `small_screen`, stays dark until `holding` becomes 0, then raises `game_state.main_tut`, which
 * the speech bubbles read to choose their next action.
 */
#include "flow/tutorial.h"

#include <algorithm>

#include "flow/widgets.h"
#include "play/camera.h"
#include "play/square.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "state/game_state.h"
#include "state/room_table.h"

VUMBLY_KIND(swipe);
VUMBLY_KIND(vumble_tut);
VUMBLY_KIND(start_tut);

// ---- swipe hand ----

void swipe::on_create() {
  sprite_index = rt::spr("swipe_hand");
  image_speed = 0;
  image_alpha = 0.8;
  depth = -1000;
  if (current_room().tutorial == TutorialStep::second) y = 900;
}

void swipe::on_step() {
  auto& tweens = rt::tweens();
  const bool upward = image_angle == 90;

  // The cycle: touch at its 30th frame, stroke from its 39th.
  if (rt::at_most(time, 40)) {
    time += 1;
    if (rt::at_least(time, kTouch)) image_index = 1;
  }
  // `time_interval` already becomes 1 in the step that fires the stroke (step 39), so it reaches
  // 90 on step 128, the length of one whole cycle.
  if (rt::at_least(time, kStroke) && waiting == 1) {
    if (upward) {
      // The upward tween moves only y, so x is pinned here; the angle may have been switched in
      // the middle of a sideways sweep.
      x = 350;
      tweens.fire(this, rt::TweenProp::y, rt::Ease::back_out, rt::TweenMode::once, 1000, 800, 1.0);
    } else {
      tweens.fire(this, rt::TweenProp::x, rt::Ease::back_out, rt::TweenMode::once, 100, 450, 1.0);
    }
    waiting = 0;
  }
  if (waiting == 0) {
    time_interval += 1;
    // By now `time` has stopped at 41, so the touch test above no longer sets frame 1 again.
    if (rt::approx_eq(time_interval, kOpen)) image_index = 0;
    if (rt::at_least(time_interval, kReturn)) {
      if (upward) {
        x = 350;
        tweens.fire(this, rt::TweenProp::y, rt::Ease::back_out, rt::TweenMode::once, 800, 1000, 0.4);
      } else {
        tweens.fire(this, rt::TweenProp::x, rt::Ease::back_out, rt::TweenMode::once, 400, 50, 0.4);
      }
      waiting = 1;
      time_interval = 0;
      time = 0;
      image_index = 0;
    }
  }

  // The trail is lit by each touch and fades out within 50 frames.
  if (image_index == 0) {
    alpha = 0;
    can_alpha = 1;
  } else {
    if (can_alpha == 1) {
      alpha = 1;
      can_alpha = 0;
    }
    alpha -= 0.02;
  }
}

void swipe::on_draw() {
  // The hand touches for longer than the trail takes to fade, so `alpha` falls below 0 and has to
  // be clamped.
  draw_trail(trail, 20, 32, rt::c_white, -1, 1, std::max(0.0, alpha), x, y);
  draw_self();
}

void swipe::on_key_pressed(int code) {
  if (code == rt::key::up) image_angle = image_angle == 90 ? 0 : 90;
}

void swipe::fields(rt::FieldList& f) const {
  f("can", waiting);
  f("time", time);
  f("time_interval", time_interval);
  f("alpha", alpha);
  f("can_alpha", can_alpha);
}

// ---- tutorial square ----

void vumble_tut::on_create() {
  sprite_index = rt::spr("real_player");
  image_speed = 0;
  depth = kTutorialSquareDepth;
}

void vumble_tut::on_step() {
  // The eye opens and blinks twice (0.08 a frame) while no zoom veil darkens the room.
  if (!rt::exists<start_tut>() && blink_move <= 3) {
    if (blink == 0) {
      // From 0 the eye needs 13 steps to pass 1 (13 x 0.08 = 1.04), and 13 more to shut.
      // `blink_move` starts at -1, so the first opening brings it to 0 and two full blinks bring
      // it to 4.
      scale += 0.08;
      if (rt::at_least(scale, 1)) {
        blink = 1;
        blink_move += 1;
      }
    } else {
      scale -= 0.08;
      if (rt::at_most(scale, 0)) {
        blink = 0;
        blink_move += 1;
      }
    }
  }
  if (blink_move == 4) {
    // Drops the overshoot of the last opening, 1.04 back to 1.
    scale = 1;
    if (!rt::exists<gui_text>())
      spawn_text(tutorial_texts::kGreeting, tutorial_texts::kSpeed, x, y - 370, 140);
    // 9 fails both tests on `blink_move`, so the blinking and the greeting can't start again.
    blink_move += 5;
  }
  if (rt::exists<swipe>()) {
    time += 1;
    if (rt::at_least(time, 60)) {
      destroy();
      // Reads the position after destroy(), so destroy() must leave this object usable until the
      // step returns.
      rt::create<vumble>(x, y);
    }
  }
}

void vumble_tut::on_draw() {
  static const int glow = rt::spr("player_glow");
  static const int eye = rt::spr("eye");
  rt::draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, rt::c_white, 1);
  rt::draw_sprite_ext(glow, 0, x, y, image_xscale, image_yscale, image_angle, rt::rgb(205, 255, 255), 1);
  rt::draw_sprite_ext(eye, 0, x, y, image_xscale, scale, image_angle, rt::c_black, 1);
}

void vumble_tut::on_key_pressed(int code) {
  if (code == rt::key::home) rt::game_restart();
}

void vumble_tut::fields(rt::FieldList& f) const {
  f("scale", scale);
  f("blink", blink);
  f("blink_move", blink_move);
  f("time", time);
}

// ---- zoom veil ----

void start_tut::on_create() {
  sprite_index = rt::spr("line_sprite");
  depth = kTutorialVeilDepth;
}

void start_tut::on_step() {
  // The creator sets the flag after on_create has run. Without it `holding` stays 0, and the veil
  // would fade out from 1 and leave `main_tut` alone.
  if (begin_due == 1) {
    holding = 1;
    alpha = 0;
    begin_due = 0;
    del_start = 1;
  }
  if (holding == 1) {
    // Goes on rising while it waits for the zoom (it draws opaque from 1 on).
    alpha += 0.01;
    if (rt::at_least(alpha, 1)) rt::each<control>([](control& c) { c.small_screen = 1; });
  }
  if (holding == 0) {
    // Starts from whatever the wait built up: 60 extra steps give 1.6, so the screen stays black
    // for about 60 steps before it visibly clears.
    alpha -= 0.01;
    if (rt::at_most(alpha, 0)) {
      destroy();
      if (del_start == 1) game_state.main_tut += 1;
    }
  }
}

void start_tut::on_draw() {
  rt::draw_sprite_ext(sprite_index, 0, rt::room_width() / 2.0, -100, 30, 60, 0, rt::c_black, alpha);
}

void start_tut::fields(rt::FieldList& f) const {
  f("can", holding);
  f("make", begin_due);
  f("del_start", del_start);
  f("alpha", alpha);
}
