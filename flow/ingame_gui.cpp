#include "flow/ingame_gui.h"

#include <algorithm>

#include "build_settings.h"
#include "flow/active.h"
#include "flow/hint_offer.h"
#include "flow/hints.h"
#include "flow/level_complete.h"
#include "flow/light_timer.h"
#include "flow/pause.h"
#include "flow/rating.h"
#include "flow/widgets.h"
#include "play/camera.h"
#include "play/goal.h"
#include "play/looks.h"
#include "play/scenery.h"
#include "play/square.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "runtime/web.h"
#include "state/game_state.h"

VUMBLY_KIND(main_gui);

void set_interstitial_due() {
  rt::each<active>([](active& a) { a.interstitial_due = 1; });
}

void add_rating_count() {
  rt::each<active>([](active& a) { a.rate_count += 1; });
}

namespace {
bool rating_open() { return rt::exists<rating_prompt>(); }
// The goal's `entered`: the square has entered it (a room without a goal counts as not won).
int goal_won() {
  const reach* r = rt::first<reach>();
  return r ? r->entered : 0;
}
}  // namespace

void main_gui::on_create() {
  room_ = &current_room();
  tutorial_room = room_->tutorial_room ? 1 : 0;

  // Interstitial pacing: every start of a level room counts.
  if (game_state.level_count >= 7 && game_state.play_time >= 4) set_interstitial_due();

  // The light-timer notice, once per stay in the first timed room.
  if (room_->timer_notice) {
    if (!game_state.timer_not) {
      rt::create<timer_notification>(x, y);
      game_state.timer_not = true;
    }
  } else {
    game_state.timer_not = false;
  }
}

void main_gui::on_step() {
  rotation -= 1;
  if (rt::pointer_pressed()) {
    mo_x = rt::pointer_x();
    mo_y = rt::pointer_y();
  }
  alpha = flicker(alpha, 0.6, 1.0, kScreenFlicker);

  // The resume cooldown after the pause overlay closes.
  if (pause == 1) {
    if (game_state.music) {
      rt::audio().resume_all();
      static const int bg = rt::snd("bg");
      if (!rt::audio().sound_playing(bg)) rt::audio().play(bg, 1, true);
    }
    if (++pause_time >= 4) {
      pause = 0;
      pause_time = 0;
    }
  }

  // Developer keys.
  if (rt::key_pressed(rt::key::enter)) rt::room_restart();
  if (rt::key_pressed(rt::key::del)) {
    game_state.help = true;
    rt::room_restart();
  }

  light_timer_step(*this);
}

void main_gui::on_key_pressed(int code) {
  if (code == 'P' && !rt::exists<pause_overlay>()) rt::create<pause_overlay>(0, 0);
}

void main_gui::on_draw_gui() {
  light_timer_draw(*this);
  rt::draw_set_font(0);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::middle);

  // The corner lights.
  if (const control* c = rt::first<control>()) {
    static const int light = rt::spr("light_effect");
    const rt::Colour tint = rt::hsv(c->color, 255, rt::exists<tile_leaf>() ? 220 : 255);
    rt::draw_set_blend(rt::Blend::add);
    rt::draw_sprite_ext(light, 0, 100, -5, 1, 2, 0, tint, alpha);
    rt::draw_sprite_ext(light, 0, 460, 1039, 1, -1.3, 0, tint, alpha);
    rt::draw_set_blend(rt::Blend::normal);
  }

  if (game_state.tut) draw_buttons();
  else if (tutorial_room == 1 && rt::exists<vumble>()) draw_tutorial_restart();
}

// The restart button: the room starts again; in a level the restart is counted toward the hint
// offers and the interstitial pacing.
bool main_gui::restart_button(bool counted) {
  static const int restart_pic = rt::spr("restart");
  if (screen_gui(*this, kScreenWidth / 2, 40, restart_pic, 0, 1, 1, 1, rotation) != 1 || buttons_active != 1 ||
      rt::exists<help_gui>() || rating_open() || !near_press_point(mo_x, mo_y, 20))
    return false;
  rt::room_restart();
  if (counted) {
    if (game_state.level_count >= 7) {
      game_state.reload_time += 1;
      if (game_state.reload_time == 6 && game_state.play_time < 3) game_state.play_time += 1;
      if (game_state.reload_time >= 12) game_state.play_time = 4;
    }
    game_state.retry += 1;
  }
  buttons_active = 0;
  return true;
}

// While the tutorial runs for the first time its rooms show only the restart button, once the
// player steers the square: a square boxed in by wrong moves can start the room again (the
// boxed-in hand points at this button). Such a restart counts toward nothing, so no hint offer
// or interstitial comes in the tutorial and the first level starts with no restarts counted.
void main_gui::draw_tutorial_restart() {
  if (pause == 0 && !rt::exists<help_arrow>() && goal_won() == 0 && restart_button(false)) {
    // The first room's greeting and zoom lead up to its square: its restart plays them again.
    if (room_->tutorial == TutorialStep::first) game_state.main_tut = 0;
  }
}

void main_gui::draw_buttons() {
  static const int pause_pic = rt::spr("pause"), hint_pic = rt::spr("hint"), restart_pic = rt::spr("restart"),
                   store_pic = rt::spr("store");
  auto tap = [this] { return near_press_point(mo_x, mo_y, 20); };

  if (tutorial_room == 0 && !rt::exists<level_complete>()) {
    if (screen_gui(*this, 35, 35, pause_pic, 0, 1, 1, 1, 0) == 1 && !rt::exists<help_gui>() && !rating_open() &&
        !rt::exists<timer_notification>() && pause == 0) {
      if (!rt::exists<pause_overlay>()) rt::create<pause_overlay>(0, 0);
      rt::audio().pause_all();
      pause = 1;
    }
  }

  if (tutorial_room == 0 && pause == 0 && !rt::exists<help_arrow>() && goal_won() == 0 && !rating_open() &&
      !room_->hintless) {
    // While a dialog is still there (it may be fading out after its close button) the button
    // opens nothing, so it takes nothing either: only a dialog it opened may hold the buttons.
    if (screen_gui(*this, 530, 120, hint_pic, 0, 1, 1, 1, 0) == 1 && buttons_active == 1 && !rating_open() && tap() &&
        !rt::exists<timer_notification>() && !rt::exists<help_gui>()) {
      rt::create<help_gui>(x, y);
      rt::destroy_all<vumble_text>();
      rt::destroy_all<vumble_close>();
      rt::destroy_all<vumble_ad>();
      buttons_active = 0;
    }
  }

  const help_arrow* arrow = rt::first<help_arrow>();
  if (pause == 0 && !arrow && goal_won() == 0) {
    restart_button(true);
  } else if (pause == 0 && arrow && arrow->mistake == 0) {
    // In hint mode, once the player has left the path: restart without counting.
    if (screen_gui(*this, kScreenWidth / 2, 40, restart_pic, 0, 1, 1, 1, rotation) == 1 && buttons_active == 1 &&
        !rating_open() && tap()) {
      rt::room_restart();
      buttons_active = 0;
    }
  }

  if (pause == 0 && !arrow && goal_won() == 0) {
    if (screen_gui(*this, 530, 40, store_pic, 0, 1, 1, 1, 0) == 1 && buttons_active == 1 && !rt::exists<help_gui>() &&
        !rating_open() && tap())
      rt::open_url(build_settings::store_url);
  }
}

void main_gui::fields(rt::FieldList& f) const {
  f("work", buttons_active); f("tut", tutorial_room); f("pause", pause); f("pause_time", pause_time); f("mo_x", mo_x);
  f("mo_y", mo_y); f("rotation", rotation); f("alpha", alpha); f("timer", timer); f("timer_rate", timer_rate);
  f("timer_alpha", timer_alpha); f("timer_text_alpha", timer_text_alpha); f("timer_alpha2", timer_alpha2);
  f("timer_part", timer_part); f("timer_restart", timer_restart); f("timer_restart_alpha", timer_restart_alpha);
}
