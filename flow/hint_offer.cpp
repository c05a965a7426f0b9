#include "flow/hint_offer.h"

#include <algorithm>

#include "flow/game_state.h"
#include "flow/hints.h"
#include "flow/ingame_gui.h"
#include "play/square.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"

VUMBLY_KIND(vumble_text);
VUMBLY_KIND(vumble_ad);
VUMBLY_KIND(vumble_close);

namespace {

constexpr double kBubbleDepth = -900, kButtonDepth = -901;  // the buttons over the bubble

// The first n characters of a UTF-8 text (n whole characters).
std::string first_chars(const std::string& s, long n) {
  size_t i = 0;
  long seen = 0;
  while (i < s.size()) {
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
      if (seen == n) break;
      ++seen;
    }
    ++i;
  }
  return s.substr(0, i);
}

void scale_tween(rt::Instance& b, double from, double to) {
  auto& tw = rt::tweens();
  tw.fire(&b, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, from, to, 1);
  tw.fire(&b, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, from, to, 1);
}

template <class Button>
void offer_button_step(Button& b) {
  if (b.start == 0) {
    b.alpha = std::min(1.0, b.alpha + 0.1);
  } else {
    b.alpha -= 0.1;
    if (rt::at_most(b.alpha, 0)) {
      b.destroy();
      return;
    }
  }
  b.image_alpha = b.alpha;
  if (b.make == 1 && rt::pointer_released()) {
    scale_tween(b, 1.2, 1);
    b.make = 0;
  }
}

template <class Button>
void offer_button_fields(const Button& b, rt::FieldList& f) {
  f("alpha", b.alpha); f("start", b.start); f("make", b.make);
}

void offer(const char* text) {
  if (is_hintless_room(rt::room_name())) return;
  const vumble* sq = rt::first<vumble>();
  if (!sq) return;
  const double mid = rt::room_width() / 2.0;
  if (sq->x < mid) spawn_vumble_text(text, 0.3, sq->x - 50, sq->y - 190, 20);
  else if (sq->x > mid) spawn_vumble_text(text, 0.3, sq->x - 220, sq->y - 190, 200);
}

}  // namespace

void make_hint_offers() {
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
  if (make == 1) {
    alpha -= 0.1;
    if (rt::at_most(alpha, 0)) {
      if (sq) sq->movement = 1;
      destroy();
    }
  }
}

void vumble_text::on_draw() {
  static const int border = rt::spr("gui_border"), pointer = rt::spr("gui_box");
  if (time < text_length) {
    time += spd;
    print = first_chars(text, static_cast<long>(std::floor(time + rt::kTolerance)));
  }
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

  if (create == 0) {
    if (!rt::exists<vumble_ad>()) {
      rt::create<vumble_ad>(x + boxwidth / 2, y + 80);
      rt::create<vumble_close>(x + 10 + boxwidth, y - 10);
    }
    create = 1;
  }
}

void vumble_text::fields(rt::FieldList& f) const {
  bubble_fields(f);
  f("alpha", alpha); f("time", time); f("make", make); f("create", create);
}

// ---- vumble_ad ----

void vumble_ad::on_create() {
  sprite_index = rt::spr("vumble_ad");
  depth = kButtonDepth;
  image_alpha = 0;
}

void vumble_ad::on_step() { offer_button_step(*this); }

void vumble_ad::on_pressed() {
  scale_tween(*this, 1, 1.3);
  make = 1;
}

void vumble_ad::on_released() {
  if (!rt::at_least(alpha, 1)) return;
  scale_tween(*this, 1.3, 1);
  if (!rt::exists<help_gui>()) rt::create<help_gui>(x, y);
  rt::destroy_all<vumble_text>();
  rt::destroy_all<vumble_close>();
  destroy();
}

void vumble_ad::fields(rt::FieldList& f) const { offer_button_fields(*this, f); }

// ---- vumble_close ----

void vumble_close::on_create() {
  sprite_index = rt::spr("vumble_close");
  depth = kButtonDepth;
  image_alpha = 0;
}

void vumble_close::on_step() { offer_button_step(*this); }

void vumble_close::on_pressed() {
  scale_tween(*this, 1, 1.2);
  make = 1;
}

void vumble_close::on_released() {
  if (!rt::at_least(alpha, 1)) return;
  scale_tween(*this, 1.2, 1);
  rt::each<vumble_text>([](vumble_text& t) { t.make = 1; });
  rt::each<vumble_close>([](vumble_close& c) { c.start = 1; });
  rt::each<vumble_ad>([](vumble_ad& a) { a.start = 1; });
}

void vumble_close::fields(rt::FieldList& f) const { offer_button_fields(*this, f); }
