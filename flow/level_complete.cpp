#include "flow/level_complete.h"

#include <algorithm>

#include "flow/game_state.h"
#include "flow/ingame_gui.h"
#include "play/camera.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/input.h"

VUMBLY_KIND(level_complete);
VUMBLY_KIND(gui_circle);

void reset_room_views(int first, int last) {
  rt::Game& g = rt::game();
  first = std::max(first, 0);
  last = std::min(last, g.rooms().count() - 1);
  for (int i = last; i >= first; --i) g.rooms().at(i).view = rt::View{};
}

const char* level_select_room() {
  if (game_state.level_count <= 30) return "rm_level_select1";
  if (game_state.level_count <= 60) return "rm_level_select2";
  return "rm_level_select3";
}

// ---- level_complete ----

void level_complete::on_create() {}

void level_complete::on_step() {
  alpha += 0.01;
  if (!rt::at_least(alpha, 1)) return;
  alpha = 1;

  border_alpha += 0.1;
  center_alpha += 0.07;
  scale -= 0.1;

  if (rt::at_most(scale, 0.5)) {
    scale = 0.5;
    banner_scale += 0.1;
    if (can == 1) {
      rt::each<control>([](control& c) { c.shake = 30; });
      can = 0;
    }
  }

  if (rt::at_least(banner_scale, 0.6) && gui == 1) {
    const double at[][2] = {{450, 600}, {286, 600}, {120, 600}};
    for (int t = 1; t <= 3; ++t) rt::create<gui_circle>(at[t - 1][0], at[t - 1][1])->type = t;
    if (game_state.sound == 1) {
      static const int s = rt::snd("level_complete_sound");
      const int h = rt::audio().play(s, 1, false);
      if (h > 0) rt::audio().set_gain(h, 0.6);
    }
    gui = 0;
  }

  if (rt::at_least(banner_scale, 1)) {
    banner_scale = 1;
    if (vumble == 1) {
      rt::tweens().fire(this, rt::TweenProp::y, rt::Ease::back_out, rt::TweenMode::once, -400, 400, 0.6);
      vumble = 0;
    }
    if (glow_line == 0) {
      glow_x += 2;
      if (glow_x >= 120) glow_line = 1;
    } else {
      glow_x -= 2;
      if (glow_x <= -120) glow_line = 0;
    }
  }

  if (rt::at_least(border_alpha, 1)) {
    border_alpha = 1;
    center_alpha = 0.7;
  }
}

void level_complete::on_draw_gui() {
  static const int border = rt::spr("gui_border"), banner = rt::spr("level_complete_font"),
                   title = rt::spr("level_complete_text"), line = rt::spr("glow_line"),
                   dot = rt::spr("glow_line_dot"), shadow = rt::spr("shadow"), body = rt::spr("player_test"),
                   glow = rt::spr("player_glow"), eye = rt::spr("eye");
  const double w = rt::room_width(), h = rt::room_height();
  rt::draw_rectangle_colour(-100, -100, w + 100, h + 100, rt::c_black, alpha - 0.3, false);
  nine_slice(border, 40, 380, 530, 620, center_alpha, border_alpha);
  rt::draw_sprite_ext(banner, 0, 280, 510, banner_scale, 1.3, 0, rt::c_white, 0.8);
  rt::draw_sprite_ext(title, 0, 280, 508, scale, scale, 0, rt::c_white, border_alpha);
  if (rt::at_least(banner_scale, 1)) {
    rt::draw_set_blend(rt::Blend::add);
    for (double ly : {490.0, 525.0}) {
      rt::draw_sprite_ext(line, 0, 280, ly, 0.8, 0.6, 0, rt::c_white, 1);
      rt::draw_sprite_ext(dot, 0, 280 + glow_x, ly, 0.7, 0.7, 0, rt::c_white, 1);
    }
    rt::draw_set_blend(rt::Blend::normal);
  }
  if (vumble == 0) {
    const double px = x + 80;
    rt::draw_sprite_ext(shadow, 0, px, y - 60, 2.5, 1, 0, rt::c_white, 1);
    rt::draw_sprite_ext(body, 0, px, y, 2, 2, 0, rt::c_white, 1);
    rt::draw_sprite_ext(glow, 0, px, y, 2, 2, 0, rt::rgb(205, 255, 255), 1);
    rt::draw_sprite_ext(eye, 0, px, y, 2, 2, 0, rt::c_black, 1);
  }
}

void level_complete::fields(rt::FieldList& f) const {
  f("alpha", alpha); f("border_alpha", border_alpha); f("center_alpha", center_alpha); f("scale", scale);
  f("banner_scale", banner_scale); f("gui", gui); f("can", can); f("vumble", vumble); f("glow_x", glow_x);
  f("glow_line", glow_line);
}

// ---- gui_circle ----

void gui_circle::on_create() {
  auto& tw = rt::tweens();
  tw.fire(this, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 0, 1.2, 1);
  tw.fire(this, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 0, 1.2, 1);
}

void gui_circle::on_step() {
  if (type == 1 || type == 2) depth = -999;
  // A tapped button comes in front of the other two, so its fade to black covers them too.
  if (make == 1) depth = kFadingDepth;
  if (type == 3) r_alpha = std::max(0.0, r_alpha - 0.01);
  if (rt::pointer_pressed()) {
    mo_x = rt::pointer_x();
    mo_y = rt::pointer_y();
  }
  auto& tw = rt::tweens();
  if (pressed == 0) {
    tw.fire(this, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.2, 1.6, 1);
    tw.fire(this, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.2, 1.6, 1);
    pressed = 1;
  }
  if (rt::pointer_released() && doit == 1) {
    tw.fire(this, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.6, 1.2, 1);
    tw.fire(this, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.6, 1.2, 1);
    pressed = 1;
    can = 1;
    doit = 0;
  }
  if (make == 1) {
    alpha += 0.07;
    if (rt::at_least(alpha, 1) && !done_) {
      done_ = true;
      act();
    }
  }
}

void gui_circle::act() {
  GameState& gs = game_state;
  switch (rec) {
    case 1:
      gs.retry = 0;
      if (gs.level_count <= 6) {
        if (gs.play_time < 3) gs.play_time += 1;
      } else {
        gs.play_time += 1;
        gs.reload_time = 0;
      }
      if (rt::room_name() == "room67") reset_room_views(1, rt::rooms().count() - 1);
      rt::room_goto_next();
      if (gs.level_count >= 10 && gs.rating == 0) add_rating_count();
      break;
    case 2:
      gs.retry = 0;
      gs.replay = 1;
      rt::room_restart();
      break;
    case 3:
      gs.retry = 0;
      rt::audio().pause_all();
      reset_room_views(0, rt::rooms().count() - 1);
      rt::room_goto(level_select_room());
      break;
    default:
      break;
  }
}

void gui_circle::on_draw_gui() {
  static const int circle = rt::spr("gui_circle_sprite"), next = rt::spr("gui_next"), reload = rt::spr("gui_reload"),
                   menu = rt::spr("gui_menu"), hit = rt::spr("gui_circle_hit"), flash = rt::spr("player_test");
  const double w = rt::room_width(), h = rt::room_height();
  // The level-select button stands over its own flash, which fills the GUI layer.
  if (type == 3) rt::draw_sprite_ext(flash, 0, kGuiWidth / 2, kGuiHeight / 2, 20, 20, 0, rt::c_white, r_alpha);
  rt::draw_sprite_ext(circle, 0, x, y, image_xscale, image_yscale, 0, rt::c_white, 1);
  if (type == 1) rt::draw_sprite_ext(next, 0, x + 5, y, image_xscale, image_yscale, 0, rt::c_white, 1);
  else if (type == 2) rt::draw_sprite_ext(reload, 0, x, y, image_xscale, image_yscale, 0, rt::c_white, 1);
  else if (type == 3) rt::draw_sprite_ext(menu, 0, x, y, image_xscale, image_yscale, 0, rt::c_white, 1);
  if (gui_button(*this, x + 5, y, hit, 0, image_xscale, image_yscale, 0) == 1 && near_press_point(mo_x, mo_y, 80)) {
    make = 1;
    rec = type;
  }
  rt::draw_rectangle_colour(-100, -100, w + 100, h + 100, rt::c_black, alpha, false);
}

void gui_circle::fields(rt::FieldList& f) const {
  f("type", type); f("make", make); f("rec", rec); f("alpha", alpha); f("r_alpha", r_alpha); f("mo_x", mo_x);
  f("mo_y", mo_y); f("doit", doit); f("pressed", pressed); f("can", can);
}
