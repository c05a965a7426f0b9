#include "flow/level_complete.h"

#include <algorithm>

#include "flow/ingame_gui.h"
#include "flow/level_select.h"
#include "flow/panel.h"
#include "play/camera.h"
#include "play/looks.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "state/game_state.h"
#include "state/room_table.h"

VUMBLY_KIND(level_complete);
VUMBLY_KIND(gui_circle);

// Bounds outside the room list are clamped, and a range left empty, as with no rooms at all,
// changes nothing.
void reset_room_views(int first, int last) {
  rt::Game& g = rt::game();
  first = std::max(first, 0);
  last = std::min(last, g.rooms().count() - 1);
  for (int i = last; i >= first; --i) g.rooms().at(i).view = rt::View{};
}

// ---- level_complete ----

void level_complete::on_create() {}

void level_complete::on_step() {
  // The dimming takes 100 steps of 0.01, and nothing else of the panel moves before it is
  // complete.
  alpha += 0.01;
  if (!rt::at_least(alpha, 1)) return;
  alpha = 1;

  border_alpha += 0.1;
  center_alpha += 0.07;
  // From 4 down to 0.5 takes 35 steps; only then does the banner start to grow.
  scale -= 0.1;

  if (rt::at_most(scale, 0.5)) {
    scale = 0.5;
    banner_scale += 0.1;
    if (shake_due == 1) {
      rt::each<control>([](control& c) { c.shake = 30; });
      shake_due = 0;
    }
  }

  // The banner grows by 0.1 a step, so the buttons come on its sixth step. Their type is assigned
  // after creation, so gui_circle::on_create cannot depend on it.
  if (rt::at_least(banner_scale, 0.6) && buttons_due == 1) {
    const double at[][2] = {{450, 600}, {286, 600}, {120, 600}};
    for (int t = 1; t <= 3; ++t) rt::create<gui_circle>(at[t - 1][0], at[t - 1][1])->type = t;
    if (game_state.sound) {
      static const int s = rt::snd("level_complete_sound");
      const int h = rt::audio().play(s, 1, false);
      if (h > 0) rt::audio().set_gain(h, 0.6);
    }
    buttons_due = 0;
  }

  if (rt::at_least(banner_scale, 1)) {
    banner_scale = 1;
    // The flag lets the drop start once, and on_draw_gui shows the square only from then on.
    if (square_due == 1) {
      rt::tweens().fire(this, rt::TweenProp::y, rt::Ease::back_out, rt::TweenMode::once, -400, 400, 0.6);
      square_due = 0;
    }
    bounce(glow_x, glow_line, 2, -120, 120);  // the light dots sweep
  }

  // Ten steps bring the border to 1 and the centre to 10 * 0.07 = 0.7. Both are put back there on
  // later steps, since the additions above go on.
  if (rt::at_least(border_alpha, 1)) {
    border_alpha = 1;
    center_alpha = 0.7;
  }
}

void level_complete::on_draw_gui() {
  static const int border = rt::spr("gui_border"), banner = rt::spr("level_complete_font"),
                   title = rt::spr("level_complete_text"), shadow = rt::spr("shadow"), body = rt::spr("player_test"),
                   glow = rt::spr("player_glow"), eye = rt::spr("eye");
  // The darkness stays 0.3 behind alpha, so it ends at 0.7 and the level remains visible.
  dim_screen(alpha - 0.3);
  nine_slice(border, 40, 380, 530, 620, center_alpha, border_alpha);
  rt::draw_sprite_ext(banner, 0, 280, 510, banner_scale, 1.3, 0, rt::c_white, 0.8);
  rt::draw_sprite_ext(title, 0, 280, 508, scale, scale, 0, rt::c_white, border_alpha);
  if (rt::at_least(banner_scale, 1)) {
    rt::draw_set_blend(rt::Blend::add);
    draw_glow_lines(280, 490, 525, 0.8, glow_x, 0.7, 1);
    rt::draw_set_blend(rt::Blend::normal);
  }
  if (square_due == 0) {
    const double px = x + 80;
    rt::draw_sprite_ext(shadow, 0, px, y - 60, 2.5, 1, 0, rt::c_white, 1);
    rt::draw_sprite_ext(body, 0, px, y, 2, 2, 0, rt::c_white, 1);
    rt::draw_sprite_ext(glow, 0, px, y, 2, 2, 0, rt::rgb(205, 255, 255), 1);
    rt::draw_sprite_ext(eye, 0, px, y, 2, 2, 0, rt::c_black, 1);
  }
}

void level_complete::fields(rt::FieldList& f) const {
  f("alpha", alpha); f("border_alpha", border_alpha); f("center_alpha", center_alpha); f("scale", scale);
  f("banner_scale", banner_scale); f("gui", buttons_due); f("can", shake_due); f("vumble", square_due);
  f("glow_x", glow_x); f("glow_line", glow_line);
}

// ---- gui_circle ----

namespace {

// The level-select button's flash: the square's picture, white shading to its pale blue, over
// the whole game picture. Scaled 20 about the GUI layer's middle it would leave the picture's
// rim dark in every window (its clear edge and rounded corners, and the bands of a taller or
// wider picture); the part of it inside its corners and its edge, stretched over the picture's
// box, covers all of it.
void draw_flash(double alpha) {
  static const int square = rt::spr("player_test");
  const rt::SpriteInfo* info = rt::sprite_get(square);
  if (!info) return;
  constexpr double kAcross = 16, kDown = 4;  // in from its sides, and from its top and bottom
  const double w = info->width - 2 * kAcross, h = info->height - 2 * kDown;
  const rt::Box pic = rt::gui_picture_box();
  constexpr double kPast = 2;  // past the picture's edges, which lie on whole pixels of the window
  rt::draw_sprite_part_ext(square, 0, kAcross, kDown, w, h, pic.x0 - kPast, pic.y0 - kPast, (pic.w() + 2 * kPast) / w,
                           (pic.h() + 2 * kPast) / h, rt::c_white, alpha);
}

}  // namespace

void gui_circle::on_create() { fire_scale_tweens(*this, 0, 1.2); }

void gui_circle::on_step() {
  if (type == 1 || type == 2) depth = -999;
  // A tapped button comes in front of the other two, so its fade to black covers them too.
  if (was_tapped == 1) depth = kFadingDepth;
  if (type == 3) r_alpha = std::max(0.0, r_alpha - 0.01);
  note_press();
  animate_press(*this, 1.2, 1.6, 1.6, 1.2);
  if (was_tapped == 1) {
    alpha += 0.07;
    // The fifteenth step passes 1 (15 * 0.07 = 1.05). done_ keeps act() to one call if more steps
    // run before the room changes.
    if (rt::at_least(alpha, 1) && !done_) {
      done_ = true;
      act();
    }
  }
}

void gui_circle::act() {
  GameState& gs = game_state;
  switch (action) {
    case 1:
      gs.retry = 0;
      if (gs.level_count <= 6) {
        if (gs.play_time < 3) gs.play_time += 1;
      } else {
        gs.play_time += 1;
        gs.reload_time = 0;
      }
      if (current_room().level == kLevelCount) reset_room_views(1, rt::rooms().count() - 1);
      rt::room_goto_next();
      if (gs.level_count >= 10 && !gs.rating) add_rating_count();
      break;
    case 2:
      gs.retry = 0;
      gs.replay = true;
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
                   menu = rt::spr("gui_menu"), hit = rt::spr("gui_circle_hit");
  // The level-select button stands over its own flash.
  if (type == 3) draw_flash(r_alpha);
  rt::draw_sprite_ext(circle, 0, x, y, image_xscale, image_yscale, 0, rt::c_white, 1);
  if (type == 1) rt::draw_sprite_ext(next, 0, x + 5, y, image_xscale, image_yscale, 0, rt::c_white, 1);
  else if (type == 2) rt::draw_sprite_ext(reload, 0, x, y, image_xscale, image_yscale, 0, rt::c_white, 1);
  else if (type == 3) rt::draw_sprite_ext(menu, 0, x, y, image_xscale, image_yscale, 0, rt::c_white, 1);
  if (tapped(x + 5, y, hit, image_xscale, image_yscale)) {
    was_tapped = 1;
    action = type;
  }
  dim_screen(alpha);
}

void gui_circle::fields(rt::FieldList& f) const {
  tap_fields(f);
  f("type", type); f("make", was_tapped); f("rec", action); f("alpha", alpha); f("r_alpha", r_alpha);
}
