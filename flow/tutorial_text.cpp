#include "flow/tutorial_text.h"

#include <cmath>

#include "flow/game_state.h"
#include "flow/tutorial.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "runtime/tween.h"

VUMBLY_KIND(gui_text);
VUMBLY_KIND(gui_text_tri);
VUMBLY_KIND(tutorial_text);

std::string text_prefix(std::string_view text, int count) {
  size_t end = 0;
  int seen = 0;
  while (end < text.size()) {
    const auto c = static_cast<unsigned char>(text[end]);
    if ((c & 0xC0) != 0x80) {  // the first byte of a character
      if (seen == count) break;
      ++seen;
    }
    ++end;
  }
  return std::string(text.substr(0, end));
}

// ---- the shared typing, fading and painting ----

bool typed_text::type_step() {
  if (rt::below(time, text_length)) {
    time += spd;
    // Whole characters typed so far, counted the way exact decimal steps count them.
    const int shown = static_cast<int>(std::floor(time + rt::kTolerance * std::max(1.0, std::fabs(time))));
    print = text_prefix(text, shown);
  }
  return rt::at_least(time, text_length);
}

void typed_text::start_typing() {
  alpha = 0;
  print.clear();
  time = 0;
  next = 0;
}

void typed_text::fade_in_step() {
  if (rt::below(alpha, 1)) alpha += spd / 10;
  else alpha = 1;
}

void typed_text::draw_box(double x, double y) const {
  static const int border = rt::spr("gui_border");
  nine_slice(border, x - 20, y - 20, x + 20 + boxwidth, y + 20 + boxheight, alpha, alpha);
}

void typed_text::draw_print(double x, double y) const {
  const int old_font = rt::draw_get_font();
  rt::draw_set_font(static_cast<int>(font));
  rt::draw_set_halign(rt::HAlign::left);
  rt::draw_set_valign(rt::VAlign::top);
  rt::draw_text_ext_transformed_colour(x + padding, y + padding, print, 1.5 * font_size, maxlength, 1, 1, 0,
                                       rt::c_white, rt::c_white, rt::c_white, rt::c_white, alpha);
  rt::draw_set_font(old_font);
}

void typed_text::typed_fields(rt::FieldList& f) const {
  bubble_fields(f);
  f("alpha", alpha);
  f("time", time);
  f("next", next);
}

// ---- the speech bubbles ----

namespace {

// One GUI frame of a bubble: typing, the hold and its end, the fade-in, then the drawing.
// `hold` is the number of frames the whole text stays before the fade-out; `pointer_up` puts
// the pointer on top of the box, flipped.
template <class Bubble>
void bubble_frame(Bubble& b, double hold, bool pointer_up) {
  if (b.type_step()) {
    if (game_state.main_tut == 2 && !rt::exists<swipe>()) rt::create<swipe>(50, 800);
    b.next += 1;
    if (rt::at_least(b.next, hold)) {
      if (b.can == 0) {
        // Only the greeting of room46 ends while the view is still zoomed in.
        if (rt::at_most(rt::view().h, 640)) {
          start_tut* veil = rt::create<start_tut>(b.x, b.y);
          veil->make = 1;
        }
        b.can = 1;
      }
      b.alpha -= 0.05;
      if (rt::at_most(b.alpha, 0)) {
        b.destroy();
        if (game_state.main_tut == 1) {
          const vumble_tut* t = rt::first<vumble_tut>();
          const double tx = t ? t->x : b.x, ty = t ? t->y : b.y;
          spawn_text(tutorial_texts::kSwipe, tutorial_texts::kSpeed, tx - 50, ty - 140, 30);
          game_state.main_tut += 1;
        }
      }
    }
  }
  if (rt::below(b.next, hold)) b.fade_in_step();

  static const int pointer = rt::spr("gui_box");
  b.draw_box(b.x, b.y);
  b.draw_print(b.x, b.y);
  if (pointer_up)
    rt::draw_sprite_ext(pointer, 0, b.x + b.triangle, b.y, 1, -1, 0, rt::c_white, b.alpha);
  else
    rt::draw_sprite_ext(pointer, 0, b.x + b.triangle, b.y + b.boxheight, 1, 1, 0, rt::c_white, b.alpha);
}

}  // namespace

void gui_text::on_create() {
  start_typing();
  can = 0;
  triangle = 140;
}

void gui_text::on_draw_gui() { bubble_frame(*this, 60, false); }

void gui_text::fields(rt::FieldList& f) const {
  typed_fields(f);
  f("can", can);
}

void gui_text_tri::on_create() {
  start_typing();
  can = 0;
  triangle = 140;
}

void gui_text_tri::on_draw_gui() { bubble_frame(*this, 90, true); }

void gui_text_tri::fields(rt::FieldList& f) const {
  typed_fields(f);
  f("can", can);
}

// ---- the caption ----

void tutorial_text::on_create() {
  start_typing();
  mo_x = mo_y = 0;
  pressed = 1;
  can = 1;
  doit = 0;
  make = 0;
  rec_alpha = 0;
  auto& tweens = rt::tweens();
  grow_x = tweens.make(this, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.2, 1.4, 1.0);
  grow_y = tweens.make(this, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.2, 1.4, 1.0);
}

void tutorial_text::press_tweens(double from, double to) {
  auto& tweens = rt::tweens();
  tweens.set_values(grow_x, from, to, 1.0);
  tweens.set_values(grow_y, from, to, 1.0);
  tweens.play(grow_x);
  tweens.play(grow_y);
}

void tutorial_text::on_step() {
  if (rt::room_name() != kTutorialLastRoom) return;
  if (rt::pointer_pressed()) {
    mo_x = rt::pointer_x();
    mo_y = rt::pointer_y();
  }
  if (pressed == 0) {
    press_tweens(1.2, 1.4);
    pressed = 1;
  }
  if (rt::pointer_released() && doit == 1) {
    press_tweens(1.4, 1.2);
    pressed = 1;
    can = 1;
    doit = 0;
  }
  if (make == 1) {
    rec_alpha += 0.07;
    if (rt::at_least(rec_alpha, 1)) rt::room_goto(kTutorialExitRoom);
  }
}

void tutorial_text::on_draw_gui() {
  const bool with_button = rt::room_name() == kTutorialLastRoom;
  const double gw = rt::game().gui_width(), gh = rt::game().gui_height();
  type_step();
  fade_in_step();  // `next` stays 0, so it runs until the alpha is 1 and holds it there

  if (with_button && alpha - 0.3 > 0) rt::draw_rectangle_colour(0, 0, gw, gh, rt::c_black, alpha - 0.3, false);
  draw_box(x, y);
  draw_print(x, y);
  if (with_button) {
    static const int circle = rt::spr("gui_circle_sprite");
    static const int next_sprite = rt::spr("gui_next");
    const double bx = rt::room_width() / 2.0;
    rt::draw_sprite_ext(circle, 0, bx, kButtonY, image_xscale, image_yscale, 0, rt::c_white, alpha);
    rt::draw_sprite_ext(next_sprite, 0, bx + 5, kButtonY, image_xscale, image_yscale, 0, rt::c_white, alpha);
    if (gui_button(*this, bx, kButtonY, circle, 0, 1, 1, 0) == 1 && near_press_point(mo_x, mo_y, 80)) make = 1;
  }
  if (rec_alpha > 0) rt::draw_rectangle_colour(0, 0, gw, gh, rt::c_black, rec_alpha, false);
}

void tutorial_text::fields(rt::FieldList& f) const {
  typed_fields(f);
  f("mo_x", mo_x);
  f("mo_y", mo_y);
  f("pressed", pressed);
  f("can", can);
  f("doit", doit);
  f("make", make);
  f("rec_alpha", rec_alpha);
}
