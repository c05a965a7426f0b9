#include "flow/rating.h"

#include "build_settings.h"
#include "flow/active.h"
#include "flow/ending.h"
#include "flow/game_state.h"
#include "play/square.h"
#include "runtime/web.h"

VUMBLY_KIND(rating_prompt);
VUMBLY_KIND(never);
VUMBLY_KIND(rate_ok);
VUMBLY_KIND(cancel);

namespace {

constexpr double kOpenDim = 0.08, kBoxGrow = 0.06, kContentGrow = 0.08, kClose = 0.05;

void hold_square(int movement) {
  if (vumble* v = rt::first<vumble>()) v->movement = movement;
}

}  // namespace

// ---- the prompt ----

void rating_prompt::pick_colour() {
  av_color = rt::rng().choose({rt::rgb(255, 255, 204), rt::rgb(255, 204, 229), rt::rgb(204, 255, 255)});
}

void rating_prompt::on_create() {
  alpha = rec_alpha = bulb_alpha = 0;
  image_yscale = 1;
  auto& tw = rt::tweens();
  tween_x = tw.make(this, rt::TweenProp::xscale, rt::Ease::cubic_out, rt::TweenMode::once, 1, 200, 1);
  tween_y = tw.make(this, rt::TweenProp::yscale, rt::Ease::cubic_out, rt::TweenMode::once, 1, 200, 1);
  can = 0;
  start = 0;
  pick_colour();
  time_color = 0;
  rt::create<never>(130, 550);
  rt::create<rate_ok>(285, 550);
  rt::create<cancel>(440, 550);
  hold_square(0);
}

void rating_prompt::on_step() {
  auto& tw = rt::tweens();
  if (start == 0) {
    alpha = std::min(alpha + kOpenDim, 1.0);
    if (rt::at_least(alpha, 0.7)) {
      rec_alpha += kBoxGrow;
      if (can == 0) {
        can = 1;
        tw.set_values(tween_y, 1, 200, 1);
        tw.play(tween_y);
      }
      if (rt::at_least(rec_alpha, 1)) {
        rec_alpha = 1;
        bulb_alpha = std::min(bulb_alpha + kContentGrow, 1.0);
      }
    }
    hold_square(0);
  } else {
    if (can == 1) {
      can = 0;
      tw.set_values(tween_y, 200, 1, 1);
      tw.play(tween_y);
    }
    alpha -= kClose;
    rec_alpha -= kClose;
    bulb_alpha -= kClose;
    if (rt::at_most(bulb_alpha, 0)) {
      destroy();
      hold_square(1);
    }
  }
  time_color += 1;
  if (rt::at_least(time_color, 30)) {
    pick_colour();
    time_color = 0;
  }
}

void rating_prompt::on_draw_gui() {
  static const int border = rt::spr("gui_border");
  static const int star = rt::spr("star_sprite");
  static const int shadow = rt::spr("shadow");
  static const int body = rt::spr("player_test");
  static const int glow = rt::spr("player_glow");
  static const int eye = rt::spr("eye_white");
  const double w = rt::room_width(), h = rt::room_height();
  rt::draw_rectangle_colour(-100, -100, w + 100, h + 100, rt::c_black, alpha - 0.4, false);
  nine_slice(border, 40, 380, 530, 420 + image_yscale, rec_alpha, rec_alpha);
  for (int k = 0; k < 5; ++k) rt::draw_sprite_ext(star, 0, 127 + 80 * k, 445, 0.7, 0.7, 0, av_color, bulb_alpha);
  const double cx = kGuiWidth / 2;
  rt::draw_sprite_ext(shadow, 0, cx, 305, 2.5, 1, 0, rt::c_white, bulb_alpha);
  rt::draw_sprite_ext(body, 0, cx, 365, 2, 2, 0, rt::c_white, bulb_alpha);
  rt::draw_sprite_ext(glow, 0, cx, 365, 2, 2, 0, rt::rgb(205, 255, 255), bulb_alpha);
  rt::draw_sprite_ext(eye, 0, cx, 365, 0.55, 0.55, 0, rt::c_black, bulb_alpha);
  rt::draw_set_font(0);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::middle);
  rt::draw_text_ext_transformed_colour(285, 495, "Please Give Me Rating", -1, -1, 0.7, 0.7, 0, av_color, av_color, av_color,
                                       av_color, bulb_alpha);
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
}

void rating_prompt::fields(rt::FieldList& f) const {
  f("alpha", alpha);
  f("rec_alpha", rec_alpha);
  f("bulb_alpha", bulb_alpha);
  f("can", can);
  f("start", start);
  f("av_color", static_cast<double>(av_color));
  f("time_color", time_color);
}

// ---- the buttons ----

template <class Self>
void rating_button<Self>::on_create() {
  static const int pictures[3] = {rt::spr("never_sprite"), rt::spr("ok"), rt::spr("cancel_sprite")};
  if constexpr (std::is_same_v<Self, never>) this->sprite_index = pictures[0];
  else if constexpr (std::is_same_v<Self, rate_ok>) this->sprite_index = pictures[1];
  else this->sprite_index = pictures[2];
  if (const rating_prompt* p = rt::first<rating_prompt>()) this->image_alpha = p->bulb_alpha;
  auto& tw = rt::tweens();
  tween_x = tw.make(this, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1, 1.3, 1);
  tween_y = tw.make(this, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 1, 1.3, 1);
  this->image_xscale = this->image_yscale = rest_scale();
  pressed = 1;
  can = 1;
  doit = 0;
  mo_x = mo_y = 0;
  make = rec = 0;
}

template <class Self>
bool rating_button<Self>::follow_alpha() {
  const rating_prompt* p = rt::first<rating_prompt>();
  if (!p) return false;
  this->image_alpha = p->bulb_alpha;
  return true;
}

template <class Self>
void rating_button<Self>::on_step() {
  if (!follow_alpha()) {
    this->destroy();
    return;
  }
  if (rt::pointer_pressed()) {
    mo_x = rt::pointer_x();
    mo_y = rt::pointer_y();
  }
  auto& tw = rt::tweens();
  if (pressed == 0) {
    tw.set_values(tween_x, 1, 1.3, 1);
    tw.set_values(tween_y, 1, 1.3, 1);
    tw.play(tween_x);
    tw.play(tween_y);
    pressed = 1;
  }
  if (rt::pointer_released() && doit == 1) {
    tw.set_values(tween_x, 1.3, rest_scale(), 1);
    tw.set_values(tween_y, 1.3, rest_scale(), 1);
    tw.play(tween_x);
    tw.play(tween_y);
    pressed = 1;
    can = 1;
    doit = 0;
  }
  if (make == 1 && rt::at_least(this->image_alpha, 1) && rec == 1) {
    act();
    if (rating_prompt* p = rt::first<rating_prompt>()) p->start = 1;
    this->destroy();
  }
  after_step();
}

template <class Self>
void rating_button<Self>::on_draw_gui() {
  rt::draw_sprite_ext(this->sprite_index, 0, this->x, this->y, this->image_xscale, this->image_yscale, 0, rt::c_white,
                      this->image_alpha);
  if (gui_button(*this, this->x, this->y, this->sprite_index, 0, 1, 1, 0) == 1 && near_press_point(mo_x, mo_y, 80)) {
    make = 1;
    rec = 1;
  }
}

template <class Self>
void rating_button<Self>::fields(rt::FieldList& f) const {
  f("pressed", pressed);
  f("can", can);
  f("doit", doit);
  f("mo_x", mo_x);
  f("mo_y", mo_y);
  f("make", make);
  f("rec", rec);
}

template class rating_button<never>;
template class rating_button<rate_ok>;
template class rating_button<cancel>;

void never::act() {
  game_state.rating = 1;
  save_game_field("rating", 1);
}

void rate_ok::on_create() {
  rating_button<rate_ok>::on_create();
  if (rt::room_name() == "room_end") image_alpha = 0;
}

bool rate_ok::follow_alpha() {
  if (rt::room_name() == "room_end") {
    if (const vumble_end* e = rt::first<vumble_end>()) image_alpha = e->rate_alpha;
    return true;
  }
  return rating_button<rate_ok>::follow_alpha();
}

void rate_ok::act() {
  rt::open_url(build_settings::store_url);
  game_state.rating = 1;
  save_game_field("rating", 1);
}

void rate_ok::after_step() {
  if (game_state.rating == 1 && alive()) destroy();
}

void cancel::act() {
  if (::active* a = rt::first<::active>()) a->rate = 1;
}
