/*
 * Turns counted restarts of a level into an offer of help: a bubble that holds the square still, a
 * button that opens the hint dialog and one that closes the offer. The bubble makes both buttons
 * on its first draw. From then on the three are separate instances, so the buttons' actions end
 * the offer by reaching each kind, destroying it at once or setting closing to let it fade.
 */
#include "flow/hint_offer.h"

#include <algorithm>

#include "flow/hints.h"
#include "play/square.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "state/game_state.h"
#include "state/room_table.h"

VUMBLY_KIND(vumble_text);
VUMBLY_KIND(vumble_ad);
VUMBLY_KIND(vumble_close);

namespace {

constexpr double kBubbleDepth = -900, kButtonDepth = -901;  // the buttons over the bubble

void offer(const char* text) {
  if (current_room().hintless) return;
  const vumble* sq = rt::first<vumble>();
  if (!sq) return;
  const double mid = rt::room_width() / 2.0;
  if (sq->x < mid) spawn_vumble_text(text, 0.3, sq->x - 50, sq->y - 190, 20);
  else if (sq->x > mid) spawn_vumble_text(text, 0.3, sq->x - 220, sq->y - 190, 200);
}

}  // namespace

void make_hint_offers() {
  // Moving retry on in the same step keeps the next step from making a second bubble. It also
  // counts like a restart: from 6, five more reach 11, so the second offer comes after ten real
  // ones.
  if (game_state.retry == 5) {
    offer("Take Help Here");
    game_state.retry = 6;
  }
  if (game_state.retry == 11) {
    offer("Please Take Help");
    game_state.retry = 12;
  }
}

// ---- vumble_text ----

void vumble_text::on_create() {
  depth = kBubbleDepth;
  triangle = 140;
}

void vumble_text::on_step() {
  vumble* sq = rt::first<vumble>();
  if (sq) sq->movement = 0;
  if (closing == 1) {
    alpha -= 0.1;
    if (rt::at_most(alpha, 0)) {
      // The step sets movement to 0 each time, so it is given back just as the bubble goes; any
      // earlier and the next step would take it away again.
      if (sq) sq->movement = 1;
      destroy();
    }
  }
}

void vumble_text::on_draw() {
  static const int border = rt::spr("gui_border"), pointer = rt::spr("gui_box");
  if (time < text_length) {
    // kTolerance makes up for rounding: 0.3 added ten times gives slightly less than 3, and a bare
    // floor would show two characters.
    time += spd;
    print = text_prefix(text, static_cast<int>(std::floor(time + rt::kTolerance)));
  }
  // This also runs during a close: with spd at 0.3, each draw gives back 0.03 of the 0.1 a step
  // takes, so the bubble fades more slowly than its buttons.
  if (alpha < 1) alpha += spd / 10;
  else alpha = 1;

  nine_slice(border, x - 20, y - 20, x + 20 + boxwidth, y + 70 + boxheight, alpha, alpha);
  rt::draw_set_font(static_cast<int>(font));
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
  const rt::Colour w = rt::c_white;
  rt::draw_text_ext_transformed_colour(x + padding, y + padding, print, 1.5 * font_size, maxlength, 1, 1, 0, w, w, w,
                                       w, alpha);
  rt::draw_sprite_ext(pointer, 0, x + triangle, y + 50 + boxheight, 1, 1, 0, rt::c_white, alpha);

  if (buttons_made == 0) {
    if (!rt::exists<vumble_ad>()) {
      rt::create<vumble_ad>(x + boxwidth / 2, y + 80);
      rt::create<vumble_close>(x + 10 + boxwidth, y - 10);
    }
    buttons_made = 1;
  }
}

void vumble_text::fields(rt::FieldList& f) const {
  bubble_fields(f);
  f("alpha", alpha); f("time", time); f("make", closing); f("create", buttons_made);
}

// ---- the buttons ----

template <class Self>
void offer_button<Self>::on_create() {
  this->sprite_index = rt::spr(Self::PICTURE);
  this->depth = kButtonDepth;
  this->image_alpha = 0;
}

template <class Self>
void offer_button<Self>::on_step() {
  if (closing == 0) {
    alpha = std::min(1.0, alpha + 0.1);
  } else {
    alpha -= 0.1;
    if (rt::at_most(alpha, 0)) {
      this->destroy();
      return;
    }
  }
  this->image_alpha = alpha;
  // Catches a release anywhere, so a button that was pressed and then left by the pointer still
  // shrinks back.
  if (pressed_on == 1 && rt::pointer_released()) {
    fire_scale_tweens(*this, 1.2, 1);
    pressed_on = 0;
  }
}

template <class Self>
void offer_button<Self>::on_pressed() {
  fire_scale_tweens(*this, 1, Self::SWELL);
  pressed_on = 1;
}

template <class Self>
void offer_button<Self>::on_released() {
  if (!rt::at_least(alpha, 1)) return;
  fire_scale_tweens(*this, Self::SWELL, 1);
  act();
}

template <class Self>
void offer_button<Self>::fields(rt::FieldList& f) const {
  f("alpha", alpha);
  f("start", closing);
  f("make", pressed_on);
}

// Template members defined in a source file need an instantiation per button class, or the program
// would not link.
template class offer_button<vumble_ad>;
template class offer_button<vumble_close>;

void vumble_ad::act() {
  if (!rt::exists<help_gui>()) rt::create<help_gui>(x, y);
  rt::destroy_all<vumble_text>();
  rt::destroy_all<vumble_close>();
  destroy();
}

void vumble_close::act() {
  rt::each<vumble_text>([](vumble_text& t) { t.closing = 1; });
  rt::each<vumble_close>([](vumble_close& c) { c.closing = 1; });
  rt::each<vumble_ad>([](vumble_ad& a) { a.closing = 1; });
}
