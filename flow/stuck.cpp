/*
 * Tests whether the square is boxed in by moving one probe to its left, below it, to its right and
 * above it, and counting in trig the places that meet an obstacle. After the fourth place it
 * decides about the hand and destroys itself. The hand bobs and fades in on its own.
 */
#include "flow/stuck.h"

#include <algorithm>

#include "flow/hints.h"
#include "play/square.h"
#include "play/trail.h"
#include "play/walls.h"
#include "runtime/assets.h"
#include "runtime/draw.h"

VUMBLY_KIND(check_player_stuck);
VUMBLY_KIND(retry_hand);

// ---- check_player_stuck ----

void check_player_stuck::on_create() {
  mask_index = rt::spr("check_player_stuck");
  image_xscale = 0.5;
  if (const vumble* sq = rt::first<vumble>()) {
    x = sq->x;
    y = sq->y;
  }
}

void check_player_stuck::on_step() {
  const vumble* sq = rt::first<vumble>();
  // Without a square the check stands still: it neither counts down nor ends.
  if (!sq) return;

  // Probes are 10 steps apart: time is set to 10, falls to 9 in the same step, and at 0 clears
  // make and col for the next place. The index is angle - 1, so angle must not be below 1 here.
  if (time <= 0 && make == 0 && angle <= 4) {
    static const double kOffset[][2] = {{-50, 0}, {0, 50}, {50, 0}, {0, -50}};
    x = sq->x + kOffset[angle - 1][0];
    y = sq->y + kOffset[angle - 1][1];
    if (col == 0 && (place_meeting<wall_collision>(x, y) || place_meeting<vumble_back2>(x, y) ||
                     place_meeting<vumble_back>(x, y) || place_meeting<vumble_back_fake>(x, y))) {
      ++trig;
      col = 1;
    }
    make = 1;
    time = 10;
    ++angle;
  }

  --time;
  if (time == 0) {
    make = 0;
    col = 0;
  }

  // The fourth probe raises angle to 5, so the verdict falls in that same step.
  if (angle >= 5) {
    if (trig == 5 && !rt::exists<help_arrow>() && !rt::exists<retry_hand>()) rt::create<retry_hand>(x, y);
    destroy();
  }
}

void check_player_stuck::fields(rt::FieldList& f) const {
  f("time", time); f("angle", angle); f("trig", trig); f("col", col); f("make", make);
}

// ---- retry_hand ----

void retry_hand::on_create() {
  rt::tweens().fire(this, rt::TweenProp::y, rt::Ease::back_in_out, rt::TweenMode::patrol, 100, 150, 2);
}

void retry_hand::on_step() { alpha = std::min(1.0, alpha + 0.01); }

void retry_hand::on_draw_gui() {
  static const int hand = rt::spr("swipe_hand");
  rt::draw_sprite_ext(hand, 0, 270, y, 0.6, 0.6, 0, rt::c_white, alpha);
}
