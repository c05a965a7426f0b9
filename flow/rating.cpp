/*
 * Asks for a rating in a dialog, keeps the square still meanwhile and records the answer. The
 * prompt makes the three buttons, and each looks the prompt up every step to copy its contents'
 * alpha. A button that fires runs its own act, sets the prompt's `closing` and destroys itself;
 * the prompt then fades out, and the remaining buttons go when they no longer find it. In the
 * ending room rate_ok follows vumble_end instead.
 */
#include "flow/rating.h"

#include "build_settings.h"
#include "flow/active.h"
#include "flow/ending.h"
#include "play/square.h"
#include "runtime/web.h"
#include "state/game_state.h"
#include "state/room_table.h"
#include "state/save_file.h"

VUMBLY_KIND(rating_prompt);
VUMBLY_KIND(never);
VUMBLY_KIND(rate_ok);
VUMBLY_KIND(cancel);

namespace {

void hold_square(int movement) {
  if (vumble* v = rt::first<vumble>()) v->movement = movement;
}

}  // namespace

// ---- the prompt ----

void rating_prompt::on_create() {
  auto& tw = rt::tweens();
  tween_x = tw.make(this, rt::TweenProp::xscale, rt::Ease::cubic_out, rt::TweenMode::once, 1, 200, 1);
  tween_y = tw.make(this, rt::TweenProp::yscale, rt::Ease::cubic_out, rt::TweenMode::once, 1, 200, 1);
  av_color = pastel();
  rt::create<never>(130, 550);
  rt::create<rate_ok>(285, 550);
  rt::create<cancel>(440, 550);
  hold_square(0);
}

void rating_prompt::on_step() {
  const bool closed = open_close_step([this](double from, double to) {
    auto& tw = rt::tweens();
    // The height tween made in on_create is given new ends and replayed, so one tween serves both
    // growing and shrinking.
    tw.set_values(tween_y, from, to, 1);
    tw.play(tween_y);
  });
  // The hold is renewed on each step until closing begins; movement is given back only after the
  // fade-out.
  if (closing == 0) {
    hold_square(0);
  } else if (closed) {
    destroy();
    hold_square(1);
  }
  pastel_step(time_color, av_color);
}

void rating_prompt::on_draw_gui() {
  static const int border = rt::spr("gui_border");
  static const int star = rt::spr("star_sprite");
  static const int shadow = rt::spr("shadow");
  static const int body = rt::spr("player_test");
  static const int glow = rt::spr("player_glow");
  static const int eye = rt::spr("eye_white");
  dim_screen(alpha - 0.4);
  nine_slice(border, 40, 380, 530, 420 + image_yscale, rec_alpha, rec_alpha);
  // Five stars, 80 apart, from 127 to 447.
  for (int k = 0; k < 5; ++k) rt::draw_sprite_ext(star, 0, 127 + 80 * k, 445, 0.7, 0.7, 0, av_color, bulb_alpha);
  const double cx = kScreenWidth / 2;
  rt::draw_sprite_ext(shadow, 0, cx, 305, 2.5, 1, 0, rt::c_white, bulb_alpha);
  rt::draw_sprite_ext(body, 0, cx, 365, 2, 2, 0, rt::c_white, bulb_alpha);
  rt::draw_sprite_ext(glow, 0, cx, 365, 2, 2, 0, rt::rgb(205, 255, 255), bulb_alpha);
  rt::draw_sprite_ext(eye, 0, cx, 365, 0.55, 0.55, 0, rt::c_black, bulb_alpha);
  rt::draw_set_font(0);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_set_valign(rt::VAlign::middle);
  rt::draw_text_ext_transformed_colour(285, 495, "Please Give Me Rating", -1, -1, 0.7, 0.7, 0, av_color, av_color, av_color,
                                       av_color, bulb_alpha);
  // Alignment is shared drawing state, so it is put back for whatever draws text next.
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
}

void rating_prompt::fields(rt::FieldList& f) const {
  dialog_fields(f);
  f("av_color", static_cast<double>(av_color));
  f("time_color", time_color);
}

// ---- the buttons ----

template <class Self>
void rating_button<Self>::on_create() {
  static const int pictures[3] = {rt::spr("never_sprite"), rt::spr("ok"), rt::spr("cancel_sprite")};
  // The choice is made at compile time from Self; a class other than never or rate_ok gets the
  // cancel picture.
  if constexpr (std::is_same_v<Self, never>) this->sprite_index = pictures[0];
  else if constexpr (std::is_same_v<Self, rate_ok>) this->sprite_index = pictures[1];
  else this->sprite_index = pictures[2];
  if (const rating_prompt* p = rt::first<rating_prompt>()) this->image_alpha = p->bulb_alpha;
  auto& tw = rt::tweens();
  tween_x = tw.make(this, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1, 1.3, 1);
  tween_y = tw.make(this, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 1, 1.3, 1);
  this->image_xscale = this->image_yscale = rest_scale();
  was_tapped = action_due = 0;
}

template <class Self>
bool rating_button<Self>::follow_alpha() {
  const rating_prompt* p = rt::first<rating_prompt>();
  if (!p) return false;
  // `this->` is needed because the member comes from a base class that depends on Self.
  this->image_alpha = p->bulb_alpha;
  return true;
}

template <class Self>
void rating_button<Self>::on_step() {
  if (!follow_alpha()) {
    this->destroy();
    return;
  }
  note_press();
  animate_press(tween_x, tween_y, 1, 1.3, 1.3, rest_scale());
  // A tap made while the dialog is still fading in is kept in the flags and acts when alpha
  // reaches 1.
  if (was_tapped == 1 && rt::at_least(this->image_alpha, 1) && action_due == 1) {
    act();
    if (rating_prompt* p = rt::first<rating_prompt>()) p->closing = 1;
    this->destroy();
  }
  // This also runs after the button has destroyed itself above, so an override has to check
  // alive() first.
  after_step();
}

template <class Self>
void rating_button<Self>::on_draw_gui() {
  rt::draw_sprite_ext(this->sprite_index, 0, this->x, this->y, this->image_xscale, this->image_yscale, 0, rt::c_white,
                      this->image_alpha);
  // The hit test uses scale 1, so the area does not grow with the press animation.
  if (tapped(this->x, this->y, this->sprite_index, 1, 1)) {
    was_tapped = 1;
    action_due = 1;
  }
}

template <class Self>
void rating_button<Self>::fields(rt::FieldList& f) const {
  tap_fields(f);
  f("make", was_tapped);
  f("rec", action_due);
}

// The template bodies are in this file, so the three classes are instantiated here for other files
// to link against.
template class rating_button<never>;
template class rating_button<rate_ok>;
template class rating_button<cancel>;

void never::act() {
  // Sets the same flag as rate_ok, so the saved field does not tell a refusal from a visit to the
  // store.
  game_state.rating = true;
  save_game_field(SavedField::rating);
}

void rate_ok::on_create() {
  rating_button<rate_ok>::on_create();
  if (current_room().kind == RoomKind::ending) image_alpha = 0;
}

bool rate_ok::follow_alpha() {
  if (current_room().kind == RoomKind::ending) {
    if (const vumble_end* e = rt::first<vumble_end>()) image_alpha = e->rate_alpha;
    // True even without a vumble_end: the button then stays and keeps its last alpha.
    return true;
  }
  return rating_button<rate_ok>::follow_alpha();
}

void rate_ok::act() {
  rt::open_url(build_settings::store_url);
  game_state.rating = true;
  save_game_field(SavedField::rating);
}

void rate_ok::after_step() {
  // Goes as soon as the rating flag is set, even if it was set before this button was made.
  if (game_state.rating && alive()) destroy();
}

void cancel::act() {
  // Nothing is saved here; the answer is kept only on the controller.
  if (::active* a = rt::first<::active>()) a->rating_asked = 1;
}
