/*
 * Puts up a bobbing hand as a hint, unless a help_arrow or another hand exists; it fades in over
 * 100 steps and is drawn at x 270, whatever x it was created with.
 */
#include "flow/retry_hand.h"

#include <algorithm>

#include "flow/hints.h"
#include "runtime/assets.h"
#include "runtime/draw.h"

VUMBLY_KIND(retry_hand);

void offer_retry_hand(double x, double y) {
  if (!rt::exists<help_arrow>() && !rt::exists<retry_hand>()) rt::create<retry_hand>(x, y);
}

void retry_hand::on_create() {
  rt::tweens().fire(this, rt::TweenProp::y, rt::Ease::back_in_out, rt::TweenMode::patrol, 100, 150, 2);
}

void retry_hand::on_step() { alpha = std::min(1.0, alpha + 0.01); }

void retry_hand::on_draw_gui() {
  static const int hand = rt::spr("swipe_hand");
  rt::draw_sprite_ext(hand, 0, 270, y, 0.6, 0.6, 0, rt::c_white, alpha);
}
