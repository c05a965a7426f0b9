/*
 * Runs the credits screen as a few objects that work through one panel. The panel creates the two
 * track lines, and its bulb_alpha sets how visible the contents are; the lines copy that value
 * each step and remove themselves once the panel is gone. A tap on the back button doesn't leave
 * the room itself: it raises the panel's closing flag, and the panel plays its closing, darkens
 * the screen and then goes to the title room.
 */
#include "flow/credits.h"

#include <algorithm>

#include "build_settings.h"
#include "flow/level_select.h"
#include "flow/rating.h"
#include "flow/splash.h"
#include "flow/veil.h"
#include "play/looks.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "runtime/web.h"
#include "state/room_table.h"

VUMBLY_KIND(developer_intro);
VUMBLY_KIND(music_credit);
VUMBLY_KIND(back_developer);

namespace {

double room_w() { return rt::room_width(); }

// The track line's x and y scale, each tweened from its own start to its own end.
void line_tweens(rt::Instance* self, double x0, double x1, double y0, double y1, double seconds) {
  auto& tw = rt::tweens();
  tw.fire(self, rt::TweenProp::xscale, rt::Ease::back_out, rt::TweenMode::once, x0, x1, seconds);
  tw.fire(self, rt::TweenProp::yscale, rt::Ease::back_out, rt::TweenMode::once, y0, y1, seconds);
}

// Centres nothing by itself: the caller must have set the font and the centre and middle alignment
// first.
void centred_text(double x, double y, const char* text, double scale, double alpha) {
  rt::draw_text_ext_transformed_colour(x, y, text, -1, -1, scale, scale, 0, rt::c_white, rt::c_white, rt::c_white,
                                       rt::c_white, alpha);
}

}  // namespace

// ---- the panel ----

void developer_intro::on_create() {
  auto& tw = rt::tweens();
  tween_x = tw.make(this, rt::TweenProp::xscale, rt::Ease::cubic_out, rt::TweenMode::once, 1, 200, 1);
  tween_y = tw.make(this, rt::TweenProp::yscale, rt::Ease::cubic_out, rt::TweenMode::once, 1, 200, 1);
  // The type is set on the returned line because music_credit's on_create starts it at 0.
  rt::create<music_credit>(290, 700)->type = 0;
  rt::create<music_credit>(290, 750)->type = 1;
}

void developer_intro::on_step() {
  // A burst makes ten triangles and sets the alarm to 15; the alarm raises the flag again, so
  // bursts repeat while the panel lives. Directions from 50 to 130 stay within 40 degrees of
  // straight up.
  if (spawn_due == 1) {
    spawn_due = 0;
    alarm[0] = 15;
    for (int k = 0; k < 10; ++k) {
      tri* t = rt::create<tri>(rt::rng().real(0, room_w()), rt::rng().real(1100, 1300));
      const double dir = rt::rng().real(50, 130);
      t->motion_set(dir, rt::rng().choose({1.0, 2.0, 3.0, 4.0, 5.0}));
    }
  }
  // The same tween serves opening and closing: it gets new end values before each play, and the
  // result is true once the panel has finished closing.
  const bool closed = open_close_step([this](double from, double to) {
    auto& tw = rt::tweens();
    tw.set_values(tween_y, from, to, 1);
    tw.play(tween_y);
  });
  // Twenty steps of 0.05 bring the veil from 0 to 1.
  if (closing != 0) box_alpha += 0.05;
  if (closed) {
    rt::room_goto(room_of(RoomKind::title).name);
    destroy();
  }
}

void developer_intro::on_alarm(int which) {
  if (which == 0) spawn_due = 1;
}

void developer_intro::on_draw_gui() {
  static const int border = rt::spr("gui_border");
  static const int logo = rt::spr("tarvo_sprite");
  static const int bar = rt::spr("player_test");
  // Here image_yscale is added as a length, not used as a factor: at 1 the frame's bottom edge is
  // at 741, at 200 it is at 940.
  nine_slice(border, 20, 280, 555, 740 + image_yscale, rec_alpha, rec_alpha);
  rt::draw_sprite_ext(logo, 0, 280, 400, 0.5, 0.5, 0, rt::c_white, bulb_alpha);
  rt::draw_set_font(1);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::middle);
  centred_text(280, 520, "Coding & Game Design", 1, bulb_alpha);
  rt::draw_sprite_ext(bar, 0, 280, 545, 5, 0.08, 0, rt::c_white, bulb_alpha);
  centred_text(280, 580, build_settings::credit_designer, 0.8, bulb_alpha);
  centred_text(280, 630, "Music", 1, bulb_alpha);
  rt::draw_sprite_ext(bar, 0, 280, 655, 3, 0.08, 0, rt::c_white, bulb_alpha);
  centred_text(280, 800, "Special Thanks To", 1, bulb_alpha);
  rt::draw_sprite_ext(bar, 0, 280, 825, 4.6, 0.08, 0, rt::c_white, bulb_alpha);
  centred_text(290, 860, build_settings::credit_thanks, 0.8, bulb_alpha);
  // The alignment outlasts this call, so it is put back for whatever draws next.
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
  // At 35 times its height it ends 4 units above the GUI layer's bottom edge: stretched further.
  draw_gui_veil(room_w() / 2, -100, 30, 35, box_alpha);
}

void developer_intro::fields(rt::FieldList& f) const {
  dialog_fields(f);
  f("box_alpha", box_alpha);
  f("part", spawn_due);
}

// ---- the track lines ----

void music_credit::on_create() {
  static const int picture = rt::spr("credit_line");
  sprite_index = picture;
  type = 0;
  xscale = 8;
  yscale = 0.6;
  image_xscale = xscale;
  image_yscale = yscale;
  line_tweens(this, xscale, xscale, yscale, yscale, 0.4);
}

void music_credit::on_step() {
  if (const developer_intro* panel = rt::first<developer_intro>()) {
    image_alpha = panel->bulb_alpha;
  } else {
    // Without the return, the release check below would still run and could start tweens on a line
    // that is already destroyed.
    destroy();
    return;
  }
  // This looks at the release alone, not at where it happens, so a line that was pressed and then
  // left also shrinks back. From the pressed size of 8.1 by 0.7 it starts at 8.2 by 0.8 and
  // settles at 8 by 0.6.
  if (rt::pointer_released() && rt::at_least(image_xscale, 8.1))
    line_tweens(this, image_xscale + 0.1, 8, image_yscale + 0.1, 0.6, 0.2);
}

void music_credit::on_pressed() { line_tweens(this, 8, 8.1, 0.6, 0.7, 0.2); }

void music_credit::on_released() {
  line_tweens(this, 8.1, 8, 0.7, 0.6, 0.2);
  // The choice by type must match the one in on_draw_gui, or a line would open the other track's
  // page.
  rt::open_url(type == 0 ? build_settings::music_url_1 : build_settings::music_url_2);
}

void music_credit::on_draw_gui() {
  rt::draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, rt::c_white, image_alpha);
  rt::draw_set_font(1);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::middle);
  // The text keeps its own scale of 0.6, so a press swells the bar behind it but not the title.
  rt::draw_text_ext_transformed_colour(x, y, type == 0 ? build_settings::music_track_1 : build_settings::music_track_2,
                                       -1, -1, 0.6, 0.6, 0, rt::c_black, rt::c_black, rt::c_black, rt::c_black,
                                       image_alpha);
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
}

// ---- the back button ----

void back_developer::on_create() {
  static const int picture = rt::spr("gui_back");
  sprite_index = picture;
  fire_scale_tweens(*this, 0, 1);
  alpha = 0;
}

void back_developer::on_step() {
  alpha = flicker(alpha, 0.6, 1.0, kScreenFlicker);
  note_press();
  animate_press(*this, 1, 1.2, 1.2, 1);
}

void back_developer::on_draw_gui() {
  static const int glow = rt::spr("light_effect");
  // Read at each draw, so the glows follow the background's current colour.
  const rt::Colour tint = rt::rooms().background(0).blend;
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(glow, 0, 100, -5, 1, 2, 0, tint, alpha);
  rt::draw_sprite_ext(glow, 0, 460, 1039, 1, -1.3, 0, tint, alpha);
  rt::draw_sprite_ext(glow, 0, -10, 50, 1, 1.6, 90, tint, alpha);
  rt::draw_sprite_ext(sprite_index, 0, 50, 50, image_xscale, image_yscale, 0, rt::c_white, 1);
  // Additive blending covers the button's picture as well as the glows, and must end here or later
  // drawing would be added too.
  rt::draw_set_blend(rt::Blend::normal);
  // The tap test repeats the position at which the picture is drawn; move both together.
  if (tapped(50, 50, sprite_index, 1, 1)) {
    // On select page 3 with a level_back present, the tap starts that object's fade instead of
    // closing a panel. With neither object there, the tap does nothing.
    if (current_room().select_page == 3 && rt::exists<level_back>()) {
      rt::first<level_back>()->fading = 1;
    } else if (developer_intro* panel = rt::first<developer_intro>()) {
      panel->closing = 1;
    }
  }
}

void back_developer::fields(rt::FieldList& f) const {
  tap_fields(f);
  f("alpha", alpha);
}

// ---- the room ----

void place_rm_developer() {
  rt::create<developer_intro>(0, 0);
  rt::create<back_developer>(50, 50);
}
