#include "flow/ending.h"

#include <algorithm>

#include "flow/active.h"
#include "flow/rating.h"
#include "runtime/assets.h"
#include "runtime/audio.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "state/constants.h"
#include "state/game_state.h"

VUMBLY_KIND(vumble_character);
VUMBLY_KIND(vumble_camera);
VUMBLY_KIND(end);
VUMBLY_KIND(end_text);
VUMBLY_KIND(game_end_effect);
VUMBLY_KIND(vumble_end);

namespace {

constexpr const char* kFarewell = "Finally ! The Journey Is #Over#Bye...#Always Remember me#Vumbleton.";
constexpr const char* kThanks = "Thank You for This#Smile.#Keep Smiling In Your Life#No Matter What Happen.";
constexpr double kVeilDepth = -1000, kFinaleDepth = -2000;
// The square's place. Its farewell box is placed 275 px left of it and reaches 20 px further,
// so the square stands 7 px right of the room's middle and the box starts at the screen's edge
// (its frame 7 px inside); the camera keeps the square in the screen's middle, 7 px into the
// room.
constexpr double kSquareX = 295, kSquareY = 560;

double room_w() { return rt::room_width(); }
double room_h() { return rt::room_height(); }

}  // namespace

// ---- the flying square ----

void vumble_character::on_create() {
  time = 0;
  spd = -20;
  flashed = 0;
  rt::game().set_gui_size(kScreenWidth, kScreenHeight);
  rt::create<end>(x, y);
  spawn_text(kFarewell, 0.3, x - 275, y + 100, y - 100);  // an end_text in this room
}

void vumble_character::on_step() {
  time += 1;
  if (time < 250) spd = -20;
  if (time >= 250) {
    image_xscale = 1;
    image_yscale = 3;
    if (flashed == 0) {
      flashed = 1;
      rt::create<game_end_effect>(x, y);
    }
  }
  if (time >= 255) spd = -40;
  y += spd;
}

void vumble_character::on_draw() {
  static const int body = rt::spr("player_test");
  static const int glow = rt::spr("player_glow");
  static const int eye = rt::spr("eye");
  draw_trail(trail, 50, kCell, rt::c_white, -1, 0, 0.5, x, y);
  rt::draw_sprite_ext(body, 0, x, y, image_xscale, image_yscale, 0, rt::c_white, 1);
  rt::draw_sprite_ext(glow, 0, x, y, image_xscale, image_yscale, 0, rt::rgb(205, 255, 255), 1);
  rt::draw_sprite_ext(eye, 0, x, y, image_xscale, image_yscale, image_angle, rt::c_black, 1);
}

void vumble_camera::on_step() {
  const vumble_character* sq = rt::first<vumble_character>();
  if (!sq) return;
  rt::View& v = rt::view();
  v.x = sq->x - room_w() / 2;
  if (sq->spd == -20) v.y = sq->y - room_h() / 2;
}

// ---- the veil ----

void end::on_create() {
  static const int veil = rt::spr("line_sprite");
  sprite_index = veil;
  depth = kVeilDepth;
  alpha = 1;
  closing = 0;
}

void end::on_step() {
  if (closing == 0) {
    alpha = std::max(alpha - 0.01, 0.0);
    if (const vumble_character* sq = rt::first<vumble_character>()) y = sq->y - 550;
  } else {
    alpha = std::min(alpha + 0.01, 1.0);
    if (rt::at_least(alpha, 1))
      if (vumble_end* fin = rt::first<vumble_end>()) fin->finale = 1;
    y = rt::view().y;
  }
}

void end::on_draw() { rt::draw_sprite_ext(sprite_index, 0, room_w() / 2, y, 30, 40, 0, rt::c_black, alpha); }

// ---- the farewell text ----

void end_text::on_create() {
  alpha = 0;
  print.clear();
  time = 0;
  next = 0;
  fading = 0;
  triangle = 140;
}

void end_text::on_draw_gui() {
  static const int border = rt::spr("gui_border");
  static const int pointer = rt::spr("gui_box");
  // Typing.
  if (rt::below(time, text_length)) {
    time += spd;
    print = text_prefix(text, static_cast<int>(std::max(0.0, std::floor(time + rt::kTolerance))));
  }
  // Hold, then fade out; its end starts the ending veil.
  if (rt::at_least(time, text_length)) {
    next += 1;
    if (rt::at_least(next, kHold)) {
      fading = 1;
      alpha -= kFade;
      if (rt::at_most(alpha, 0)) {
        destroy();
        if (end* veil = rt::first<end>()) veil->closing = 1;
      }
    }
  }
  // Fade-in.
  if (rt::below(next, 60)) {
    if (rt::below(alpha, 1)) alpha += spd / 10;
    else alpha = 1;
  }
  nine_slice(border, x - 20, y - 20, x + 20 + boxwidth, y + 20 + boxheight, alpha, alpha);
  rt::draw_set_font(static_cast<int>(font));
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
  rt::draw_text_ext_transformed_colour(x + padding, y + padding, print, -1, -1, 1, 1, 0, rt::c_white, rt::c_white,
                                       rt::c_white, rt::c_white, alpha);
  rt::draw_sprite_ext(pointer, 0, room_w() / 2, y, 1, -1, 0, rt::c_white, alpha);
}

void end_text::fields(rt::FieldList& f) const {
  f("alpha", alpha);
  f("time", time);
  f("next", next);
  f("can", fading);
  bubble_fields(f);
}

// ---- the flash ----

void game_end_effect::on_create() {
  static const int flash = rt::spr("end_point2");
  sprite_index = flash;
  scale = 0;
  alpha = 1;
}

void game_end_effect::on_step() {
  scale += 0.5;
  if (rt::at_least(scale, 2)) alpha -= 0.01;
  if (rt::at_most(alpha, 0)) destroy();
}

void game_end_effect::on_draw() { rt::draw_sprite_ext(sprite_index, 0, x, y, scale, scale, 45, rt::c_white, alpha); }

// ---- the finale ----

void vumble_end::on_create() {
  depth = kFinaleDepth;
  finale = 0;
  scale = 0;
  blink = 0;
  blink_move = -1;
  smile = 0;
  alpha = text_alpha = rate_alpha = 0;
  start_y = 0;
  rt::rooms().background(0).blend = rt::c_white;
}

void vumble_end::on_step() {
  if (finale == 1) {
    if (blink_move <= 3) {
      if (blink == 0) {
        scale += 0.1;
        if (rt::at_least(scale, 1)) {
          blink = 1;
          ++blink_move;
        }
      } else {
        scale -= 0.15;
        if (rt::at_most(scale, 0)) {
          blink = 0;
          ++blink_move;
        }
      }
    }
    if (blink_move == 4) smile = 1;
    if (smile == 1) {
      alpha = std::min(alpha + 0.01, 1.0);
      if (rt::at_least(alpha, 1)) {
        text_alpha = std::min(text_alpha + 0.01, 1.0);
        if (rt::at_least(text_alpha, 1)) {
          if (!game_state.rating && !rt::exists<rate_ok>()) rt::create<rate_ok>(room_w() / 2, 905);
          rate_alpha = std::min(rate_alpha + 0.01, 1.0);
        }
      }
    }
  }
  // The scenery scrolls against the camera while the square rises slowly.
  const vumble_character* sq = rt::first<vumble_character>();
  rt::BackgroundLayer& layer0 = rt::rooms().background(0);
  if (sq && sq->spd == -20) {
    start_y += 1;
    layer0.y = -1070 + sq->y + start_y;
  } else {
    layer0.y += 2;
  }
  rt::rooms().background(1).y = rt::view().y;
}

void vumble_end::on_draw() {
  if (finale != 1) return;
  static const int eye = rt::spr("eye_white");
  static const int smile_spr = rt::spr("smile");
  static const int star = rt::spr("star_sprite");
  static const int logo = rt::spr("tarvo_sprite");
  const double vt = rt::view().y, w = room_w();
  rt::draw_sprite_ext(eye, 0, x, vt + 400, image_xscale, scale, image_angle, rt::c_white, 1);
  if (smile == 1) rt::draw_sprite_ext(smile_spr, 0, x, vt + 450, 1, 1, 0, rt::c_white, alpha);
  // The thanks stand centred under the smile, their first line at vt + 500.
  rt::draw_set_font(1);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::top);
  rt::draw_text_ext_transformed_colour(w / 2, vt + 500, kThanks, -1, -1, 1, 1, 0, rt::c_white, rt::c_white,
                                       rt::c_white, rt::c_white, text_alpha);
  if (!game_state.rating) {
    for (int k = 0; k < 5; ++k) rt::draw_sprite_ext(star, 0, 127 + 80 * k, vt + 765, 0.7, 0.7, 0, rt::c_white, rate_alpha);
    rt::draw_text_ext_transformed_colour(w / 2, vt + 820, "Please Give Us Rating", -1, -1, 1, 1, 0, rt::c_white,
                                         rt::c_white, rt::c_white, rt::c_white, rate_alpha);
  }
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
  rt::draw_sprite_ext(logo, 0, w / 2, vt + 200, 0.6, 0.6, 0, rt::c_white, rate_alpha);
}

void vumble_end::on_key_pressed(int code) {
  if (code == rt::key::enter) rt::room_restart();
}

void vumble_end::fields(rt::FieldList& f) const {
  f("happen", finale);
  f("scale", scale);
  f("blink", blink);
  f("blink_move", blink_move);
  f("smile", smile);
  f("alpha", alpha);
  f("text_alpha", text_alpha);
  f("rate_alpha", rate_alpha);
  f("start_y", start_y);
}

// ---- the room ----

void place_room_end() {
  static const int back0 = rt::bkg("ending_back");
  static const int back1 = rt::bkg("ending_front");
  rt::Game& g = rt::game();
  // The scenery stands where the camera looks. The sky runs on upward without end (it keeps
  // sinking after the camera has stopped), so its top edge never comes into view.
  const double view_left = kSquareX - g.rooms().width() / 2.0;
  rt::BackgroundLayer& sky = g.rooms().background(0);
  sky.picture = back0;
  sky.visible = true;
  sky.vtiled = true;
  sky.x = view_left;
  rt::BackgroundLayer& front = g.rooms().background(1);
  front.picture = back1;
  front.visible = true;
  front.x = view_left;
  // Placed: the square and its camera; the farewell text stands 100 px below the square's
  // place on the GUI layer, so the square stands high enough for the five lines to fit.
  rt::create<vumble_character>(kSquareX, kSquareY);
  rt::create<vumble_camera>(kSquareX, kSquareY);
  // The room's own start.
  ensure_active();
  rt::create<vumble_end>(g.rooms().width() / 2.0, 300);
  const int bg = sound_named("bg");
  if (rt::audio().sound_playing(bg)) rt::audio().stop_sound(bg);
}
