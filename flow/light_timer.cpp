/*
 * Counts a level's light down, darkens the screen as it goes and restarts the room if the goal is
 * not entered in time. The countdown's whole state lives in main_gui: light_timer_step changes it
 * and light_timer_draw only reads it. Both return early while a notice, rating prompt or help
 * dialog exists, so the light then neither runs nor shows. The notice keeps the square still; its
 * button sets `closing`, and the notice gives movement back once it has faded out.
 */
#include "flow/light_timer.h"

#include <algorithm>

#include "flow/hints.h"
#include "flow/ingame_gui.h"
#include "flow/rating.h"
#include "flow/veil.h"
#include "play/goal.h"
#include "play/square.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "state/game_state.h"

VUMBLY_KIND(timer_notification);
VUMBLY_KIND(timer_ok);
VUMBLY_KIND(after_timer_part);

namespace {

// A goal that carries a light timer and has not been entered yet.
bool timed_and_running() {
  // Only the first goal found is looked at; a room without one has no countdown.
  const reach* r = rt::first<reach>();
  return r && r->timer != 0 && r->entered == 0;
}

// Anything that holds the light: the notice, the rating prompt, the hint dialog.
bool light_held() {
  return rt::exists<timer_notification>() || rt::exists<rating_prompt>() || rt::exists<help_gui>();
}

void freeze_square() {
  if (vumble* sq = rt::first<vumble>()) sq->movement = 0;
}

// The bar: `units` long, reaching left from (420, y), with its two ends.
void draw_bar(double y, double units, bool caps) {
  static const int bar = rt::spr("timer"), cap = rt::spr("timer_cap");
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(bar, 0, 420, y, units, 1, 0, rt::c_white, 1);
  if (caps) {
    rt::draw_sprite_ext(cap, 0, 420, y, -1, 1, 0, rt::c_white, 1);
    // One unit is 13 wide: at 20 units the left end sits at 420 - 260 = 160.
    rt::draw_sprite_ext(cap, 0, 420 - 13 * units, y, 1, 1, 0, rt::c_white, 1);
  }
  rt::draw_set_blend(rt::Blend::normal);
}

}  // namespace

// ---- the light timer ----

void light_timer_step(main_gui& g) {
  if (!timed_and_running() || light_held()) return;

  if (rt::above(g.timer, 0)) {
    g.timer -= g.timer_rate;
    // The darkness gains a tenth of what the bar loses, so from 0 it is full after 10 units, even
    // if a longer bar still has light left.
    g.timer_alpha += g.timer_rate * 0.1;
    g.timer_text_alpha -= 0.001;
    if (rt::at_least(g.timer_alpha, 1)) {
      g.timer_alpha = 1;
      g.timer_text_alpha = 0;
      g.timer_text = "Light Over";
    }
  }
  if (rt::at_most(g.timer, 0)) {
    g.timer = 0;
    g.timer_alpha = 1;
  }

  // The exact comparison holds because both branches above assign 1 rather than leave a sum. From
  // 0, the stages that follow take about 1000 steps for the veil, 100 for the text and 100 for the
  // restart fade.
  if (g.timer_alpha == 1) {
    g.timer_alpha2 += 0.001;
    if (rt::at_least(g.timer_alpha2, 1)) {
      g.timer_alpha2 = 1;
      g.timer_text_alpha += 0.01;
      if (rt::at_least(g.timer_text_alpha, 1)) {
        g.timer_text_alpha = 1;
        g.timer_restart = 1;
      }
      // timer_part lets the burst happen once: five sparks, 72 degrees apart, fill the circle.
      if (g.timer_part == 0) {
        for (int i = 0; i < 5; ++i) rt::create<after_timer_part>(420, 80)->motion_set(72.0 * i, 2);
        g.timer_part = 1;
      }
    }
  }

  if (g.timer_restart == 1) {
    g.timer_restart_alpha += 0.01;
    // Without the pending check, retry would be counted again on every step that runs before the
    // restart takes effect.
    if (rt::at_least(g.timer_restart_alpha, 1) && !rt::rooms().change_pending()) {
      game_state.retry += 1;
      rt::room_restart();
    }
  }
}

void light_timer_draw(const main_gui& g) {
  const reach* r = rt::first<reach>();
  // Unlike the step, this does not stop once the goal is entered: the bar and darkness go, but the
  // text and a restart fade are still drawn.
  if (!r || r->timer == 0 || light_held()) return;
  static const int dark = rt::spr("dark");
  const double w = kScreenWidth;
  if (r->entered == 0) {
    if (g.timer_alpha2 < 1) rt::draw_sprite_ext(dark, 0, 0, 0, 3.5, 3.5, 0, rt::c_white, g.timer_alpha);
    if (g.timer_alpha == 1) draw_gui_veil(w / 2, -50, 28, 42, g.timer_alpha2);
    draw_bar(80, g.timer, g.timer_alpha2 < 1);
  }
  if (!rt::exists<help_arrow>()) {
    rt::draw_set_font(0);
    rt::draw_set_halign(rt::HAlign::center);
    rt::draw_set_valign(rt::VAlign::middle);
    const rt::Colour c = rt::c_white;
    rt::draw_text_ext_transformed_colour(w / 2, 110, g.timer_text, -1, -1, 0.7, 0.7, 0, c, c, c, c,
                                         g.timer_text_alpha);
  }
  if (g.timer_restart == 1) draw_gui_veil(w / 2, -50, 28, 42, g.timer_restart_alpha);
}

// ---- timer_notification ----

void timer_notification::on_create() {
  av_color = pastel();
  freeze_square();
  rt::create<timer_ok>(285, 550);
}

void timer_notification::on_step() {
  const bool closed = open_close_step([this](double from, double to) {
    rt::tweens().fire(this, rt::TweenProp::yscale, rt::Ease::cubic_out, rt::TweenMode::once, from, to, 1);
  });
  if (closed) {
    destroy();
    // Returning here matters, as freeze_square below would take the movement away again.
    if (vumble* sq = rt::first<vumble>()) sq->movement = 1;
    return;
  }
  freeze_square();  // held while the notice exists, its fade-out too

  pastel_step(time_color, av_color);

  if (timed_and_running()) {
    // The bar drains from 20 in about 200 steps, then refills and repeats.
    if (rt::above(timer, 0)) timer -= 0.1;
    if (rt::at_most(timer, 0)) timer = 20;
  }
}

void timer_notification::on_draw_gui() {
  static const int border = rt::spr("gui_border");
  rt::draw_set_font(0);
  // The dimming trails alpha by 0.4 and is capped: alpha 0.9 gives 0.5, and from 1.0 on it stays
  // at 0.6.
  dim_screen(std::min(alpha - 0.4, 0.6));
  // The tweened yscale is used as a length here, added to the box's height.
  nine_slice(border, 40, 380, 530, 420 + image_yscale, rec_alpha, rec_alpha);
  draw_bar(440, timer, true);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::middle);
  rt::draw_text_ext_transformed_colour(285, 495, "Don't Let Time Run Out", -1, -1, 0.7, 0.7, 0, av_color, av_color,
                                       av_color, av_color, bulb_alpha);
}

void timer_notification::fields(rt::FieldList& f) const {
  dialog_fields(f);
  f("time_color", time_color);
  f("timer", timer);
}

// ---- timer_ok ----

void timer_ok::on_create() {
  const timer_notification* n = rt::first<timer_notification>();
  image_alpha = n ? n->bulb_alpha : 0;
  image_xscale = image_yscale = 1.1;
}

void timer_ok::on_step() {
  timer_notification* n = rt::first<timer_notification>();
  if (!n) {
    destroy();
    return;
  }
  image_alpha = n->bulb_alpha;
  note_press();
  animate_press(*this, 1, 1.3, 1.3, 1.1);
  // The flags stay set, so a tap taken during the fade-in waits and acts once the button is fully
  // opaque.
  if (was_tapped == 1 && action_due == 1 && rt::at_least(image_alpha, 1)) {
    n->closing = 1;
    destroy();
  }
}

void timer_ok::on_draw_gui() {
  static const int ok = rt::spr("ok"), hit = rt::spr("ok_hit");
  rt::draw_sprite_ext(ok, 0, x, y, image_xscale, image_yscale, 0, rt::c_white, image_alpha);
  if (tapped(x, y, hit, image_xscale, image_yscale)) {
    was_tapped = 1;
    action_due = 1;
  }
}

void timer_ok::fields(rt::FieldList& f) const {
  tap_fields(f);
  f("type", type);
  f("make", was_tapped);
  f("rec", action_due);
}

// ---- after_timer_part ----

void after_timer_part::on_create() { image_xscale = image_yscale = scale; }

void after_timer_part::on_step() {
  // From 0.4 the spark lasts about 40 steps.
  scale -= 0.01;
  image_xscale = image_yscale = scale;
  if (rt::at_most(scale, 0)) {
    destroy();
    return;
  }
  // From the tenth step on the speed halves every step: 2, 1, 0.5 and so on, until the spark
  // hardly moves.
  if (++time >= 10) set_speed(speed() / 2);
}

void after_timer_part::on_draw_gui() {
  static const int flare = rt::spr("complete_flare");
  rt::draw_sprite_ext(flare, 0, x, y, scale, scale, 0, rt::c_white, 1);
}
