/*
 * Hit-tests and draws GUI buttons, paints framed panels and makes speech bubbles sized to their
 * wrapped text. A press-animated button takes two calls on one gui_button_state: gui_button
 * records a press inside its box, and animate_press turns those flags into scale tweens and resets
 * them on release. Hit boxes use the pointer's GUI position, while the press-point test uses its
 * room position. The bubble makers create an instance and hand it to size_bubble, which measures
 * the text in the bubble's font.
 */
#include "flow/widgets.h"

#include <cmath>

#include "flow/ending.h"
#include "flow/hint_offer.h"
#include "flow/hints.h"
#include "flow/tutorial.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "state/game_state.h"
#include "state/room_table.h"

void speech_bubble::bubble_fields(rt::FieldList& f) const {
  f("triangle", triangle);
  f("padding", padding);
  f("maxlength", maxlength);
  f("spd", spd);
  f("font", font);
  f("text_length", text_length);
  f("font_size", font_size);
  f("text_width", text_width);
  f("text_height", text_height);
  f("boxwidth", boxwidth);
  f("boxheight", boxheight);
}

namespace {

void picture_size(int picture, double& w, double& h) {
  const rt::SpriteInfo* s = rt::sprite_get(picture);
  w = s ? s->width : 0;
  h = s ? s->height : 0;
}

// The box is centred on (x, y) but runs 16 px further right and down, and its edges do not count:
// a 100 px wide picture at x = 200 accepts 150 < gx < 266. An unknown picture has size 0, which
// leaves a 16 px box.
bool inside_box(double x, double y, int picture) {
  double w, h;
  picture_size(picture, w, h);
  const double gx = rt::pointer_gui_x(), gy = rt::pointer_gui_y();
  return x - w / 2 < gx && gx < x + w / 2 + 16 && y - h / 2 < gy && gy < y + h / 2 + 16;
}

}  // namespace

int screen_gui(const rt::Instance& self, double x, double y, int picture, int frame, double xscale, double yscale,
               double alpha, double rotation) {
  if (inside_box(x, y, picture)) {
    rt::draw_sprite_ext(picture, frame, x, y, self.image_xscale + 0.2, self.image_yscale + 0.2, rotation, rt::c_white,
                        alpha);
    return rt::pointer_released() ? 1 : 0;
  }
  rt::draw_sprite_ext(picture, frame, x, y, xscale, yscale, rotation, rt::c_white, alpha);
  return 0;
}

void fire_scale_tweens(rt::Instance& self, double from, double to, rt::Ease ease, double seconds) {
  auto& tw = rt::tweens();
  tw.fire(&self, rt::TweenProp::xscale, ease, rt::TweenMode::once, from, to, seconds);
  tw.fire(&self, rt::TweenProp::yscale, ease, rt::TweenMode::once, from, to, seconds);
}

// The release counts wherever the pointer is, as long as the press began inside, so a press
// dragged off the button still shrinks it back. Otherwise ready would stay 0 and gui_button would
// start no further swell.
void gui_button_state::animate_press(rt::Instance& self, double press_from, double press_to, double release_from,
                                     double release_to) {
  if (swell_done == 0) {
    fire_scale_tweens(self, press_from, press_to);
    swell_done = 1;
  }
  if (rt::pointer_released() && press_inside == 1) {
    fire_scale_tweens(self, release_from, release_to);
    swell_done = 1;
    ready = 1;
    press_inside = 0;
  }
}

// Goes through the same flags as the overload above, but replays two tweens the caller owns, so
// both must still exist whenever the button is stepped.
void gui_button_state::animate_press(int tween_x, int tween_y, double press_from, double press_to,
                                     double release_from, double release_to) {
  auto& tw = rt::tweens();
  auto restart = [&](double from, double to) {
    tw.set_values(tween_x, from, to, 1);
    tw.set_values(tween_y, from, to, 1);
    tw.play(tween_x);
    tw.play(tween_y);
  };
  if (swell_done == 0) {
    restart(press_from, press_to);
    swell_done = 1;
  }
  if (rt::pointer_released() && press_inside == 1) {
    restart(release_from, release_to);
    swell_done = 1;
    ready = 1;
    press_inside = 0;
  }
}

void gui_button_state::press_fields(rt::FieldList& f) const {
  f("doit", press_inside);
  f("pressed", swell_done);
  f("can", ready);
}

void tap_button_state::note_press() {
  if (rt::pointer_pressed()) {
    mo_x = rt::pointer_x();
    mo_y = rt::pointer_y();
  }
}

// gui_button stands first so that it runs on every call and can record a press. The distance is
// asked only on a release inside the box, and is measured from the point note_press stored, so
// note_press has to run before this.
bool tap_button_state::tapped(double x, double y, int hit, double xscale, double yscale) {
  return gui_button(*this, x, y, hit, 0, xscale, yscale, 0) == 1 && near_press_point(mo_x, mo_y, 80);
}

void tap_button_state::tap_fields(rt::FieldList& f) const {
  press_fields(f);
  f("mo_x", mo_x);
  f("mo_y", mo_y);
}

int gui_button(gui_button_state& self, double x, double y, int picture, int frame, double xscale, double yscale,
               double alpha) {
  if (inside_box(x, y, picture)) {
    if (rt::pointer_pressed()) {
      self.press_inside = 1;
      if (self.ready == 1) {
        self.swell_done = 0;
        self.ready = 0;
      }
    }
    return rt::pointer_released() ? 1 : 0;
  }
  rt::draw_sprite_ext(picture, frame, x, y, xscale, yscale, 0, rt::c_white, alpha);
  return 0;
}

// The two axes are tested apart, edges included, so the region is a square: with a limit of 80, a
// release 80 px right of and 80 px below the press still passes.
bool near_press_point(double press_x, double press_y, double limit) {
  return std::fabs(rt::pointer_x() - press_x) <= limit && std::fabs(rt::pointer_y() - press_y) <= limit;
}

// The border picture is cut into thirds of its width, used downwards too, so it has to be square.
// With a 96 px border s is 32; a 200 x 100 panel then gets edges 136 and 36 px long and a fill of
// 166 x 66. Panels need at least 2s each way, or the edge lengths turn negative.
void nine_slice(int border, double x1, double y1, double x2, double y2, double centre_alpha, double border_alpha) {
  static const int centre = rt::spr("gui_border_center");
  const rt::SpriteInfo* info = rt::sprite_get(border);
  if (!info) return;
  const double s = info->width / 3.0;
  const double w = x2 - x1, h = y2 - y1;
  const rt::Colour c = rt::c_white;
  // One pixel of the centre picture is stretched into the fill, which reaches 15 px under the
  // border on each side and so is painted first.
  rt::draw_sprite_part_ext(centre, 0, s, s, 1, 1, x1 + s - 15, y1 + s - 15, w - 2 * s + 30, h - 2 * s + 30, c,
                           centre_alpha);
  rt::draw_sprite_part_ext(border, 0, 0, 0, s, s, x1, y1, 1, 1, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, 2 * s, 0, s, s, x2 - s, y1, 1, 1, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, 0, 2 * s, s, s, x1, y2 - s, 1, 1, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, 2 * s, 2 * s, s, s, x2 - s, y2 - s, 1, 1, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, 0, s, s, 1, x1, y1 + s, 1, h - 2 * s, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, 2 * s, s, s, 1, x2 - s, y1 + s, 1, h - 2 * s, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, s, 0, 1, s, x1 + s, y1, w - 2 * s, 1, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, s, 2 * s, 1, s, x1 + s, y2 - s, w - 2 * s, 1, c, border_alpha);
}

void size_bubble(speech_bubble& b, std::string_view text, double speed, double pointer, int font) {
  b.triangle = pointer;
  b.padding = 16;
  b.maxlength = rt::view().w;
  b.text = std::string(text);
  b.spd = speed;
  b.font = font;
  b.text_length = text_chars(text);
  b.font_size = rt::font_get(font).pixel_size;
  // Measuring goes by the current font, so the bubble's font is set for it and the caller's is put
  // back afterwards.
  const int old = rt::draw_get_font();
  rt::draw_set_font(font);
  const double sep = 1.5 * b.font_size;
  b.text_width = rt::string_width_ext(text, sep, b.maxlength);
  b.text_height = rt::string_height_ext(text, sep, b.maxlength);
  rt::draw_set_font(old);
  // 32 is the padding of 16 on both sides, written out, so a change of padding has to be made here
  // as well.
  b.boxwidth = b.text_width + 32;
  b.boxheight = b.text_height + 32;
}

namespace {
template <class T>
rt::Instance* make_bubble(std::string_view text, double speed, double x, double y, double pointer, int font) {
  T* b = rt::create<T>(x, y);
  size_bubble(*b, text, speed, pointer, font);
  return b;
}
}  // namespace

rt::Instance* spawn_text(std::string_view text, double speed, double x, double y, double pointer) {
  const RoomRecord& room = current_room();
  if (room.tutorial == TutorialStep::second) return make_bubble<gui_text_tri>(text, speed, x, y, pointer, 1);
  if (room.kind == RoomKind::ending) return make_bubble<end_text>(text, speed, x, y, pointer, 1);
  return make_bubble<gui_text>(text, speed, x, y, pointer, 1);
}

rt::Instance* spawn_vumble_text(std::string_view text, double speed, double x, double y, double pointer) {
  return make_bubble<vumble_text>(text, speed, x, y, pointer, 1);
}

rt::Instance* spawn_tutorial_text(std::string_view text, double speed, double x, double y, double pointer, int font) {
  if (current_room().kind == RoomKind::ending) return make_bubble<end_text>(text, speed, x, y, pointer, font);
  return make_bubble<tutorial_text>(text, speed, x, y, pointer, font);
}

int text_chars(std::string_view text) {
  int n = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++n;  // the first byte of a character
  return n;
}

// Stops at the first byte of the character after the last one wanted, so no character is cut in
// half: the first two characters of "aéb" end after byte 3. A count past the end gives the whole
// text, and 0 gives none.
std::string text_prefix(std::string_view text, int count) {
  size_t end = 0;
  int seen = 0;
  for (; end < text.size(); ++end) {
    if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
      if (seen == count) break;
      ++seen;
    }
  }
  return std::string(text.substr(0, end));
}

void resolution() {
  rt::game().set_gui_size(game_state.displayWidth, game_state.displayHeight);
}
