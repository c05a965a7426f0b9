/*
 * Types, fades and paints the tutorial's texts, and moves the tutorial on when a bubble ends. The
 * bubbles do all their work in the GUI draw event through `bubble_frame`, so their timing counts
 * drawn frames. `game_state.main_tut` links them: a bubble that ends at 1 spawns the swipe text
 * and sets 2, and at 2 a fully typed bubble brings in the swipe hand. The caption shares the
 * typing and painting but never fades out; its tap is detected while drawing and acted on in
 * on_step.
 */
#include "flow/tutorial_text.h"

#include <cmath>

#include "flow/tutorial.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"
#include "runtime/tween.h"
#include "state/game_state.h"
#include "state/room_table.h"

VUMBLY_KIND(gui_text);
VUMBLY_KIND(gui_text_tri);
VUMBLY_KIND(tutorial_text);

// ---- the shared typing, fading and painting ----

bool typed_text::type_step() {
  if (rt::below(time, text_length)) {
    time += spd;
    // Whole characters typed so far, counted the way exact decimal steps count them.
    const int shown = static_cast<int>(std::floor(time + rt::kTolerance * std::max(1.0, std::fabs(time))));
    // Ten additions of 0.3 can sum to just under 3, where a plain floor would show two characters;
    // the tolerance makes it three.
    print = text_prefix(text, shown);
  }
  // With a `text_length` of 0 nothing is typed and the first call already returns true.
  return rt::at_least(time, text_length);
}

// Leaves the text, its length and its speed alone, since those belong to the maker.
void typed_text::start_typing() {
  alpha = 0;
  print.clear();
  time = 0;
  next = 0;
}

void typed_text::fade_in_step() {
  // At a speed of 0.3 the alpha grows by 0.03, reaches 1.02 on the 34th call and is set back to 1
  // on the next.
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
  // Later drawing gets its own font back, but finds the alignment at left and top.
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
    // Counts the completing frame too, so with a hold of 60 the fade-out starts on the 60th frame
    // of the whole text and takes 20 frames from an alpha of 1.
    b.next += 1;
    if (rt::at_least(b.next, hold)) {
      // This branch runs on every frame of the fade-out; the flag keeps it from creating a veil
      // each time.
      if (b.hold_done == 0) {
        // Only the greeting of room46 ends while the view is still zoomed in.
        if (rt::at_most(rt::view().h, 640)) {
          start_tut* veil = rt::create<start_tut>(b.x, b.y);
          veil->begin_due = 1;
        }
        b.hold_done = 1;
      }
      b.alpha -= 0.05;
      if (rt::at_most(b.alpha, 0)) {
        b.destroy();
        if (game_state.main_tut == 1) {
          const vumble_tut* t = rt::first<vumble_tut>();
          // The square may already have turned into the playable one; the bubble's own position
          // then stands in.
          const double tx = t ? t->x : b.x, ty = t ? t->y : b.y;
          spawn_text(tutorial_texts::kSwipe, tutorial_texts::kSpeed, tx - 50, ty - 140, 30);
          // Must rise together with the spawn: at 2 the new bubble brings in the hand when typed
          // and doesn't spawn another text at its own end.
          game_state.main_tut += 1;
        }
      }
    }
  }
  // Stops once the hold is over, or it would work against the fade-out above.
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

template <class Self>
void tutorial_bubble<Self>::on_create() {
  start_typing();
  hold_done = 0;
  triangle = 140;
}

template <class Self>
void tutorial_bubble<Self>::on_draw_gui() {
  bubble_frame(*this, Self::HOLD, Self::POINTER_UP);
}

template <class Self>
void tutorial_bubble<Self>::fields(rt::FieldList& f) const {
  typed_fields(f);
  f("can", hold_done);
}

// The template's members are defined in this .cpp, so each bubble kind needs its instantiation
// here to link.
template class tutorial_bubble<gui_text>;
template class tutorial_bubble<gui_text_tri>;

// ---- the caption ----

void tutorial_text::on_create() {
  with_button_ = current_room().tutorial == TutorialStep::last;
  start_typing();
  was_tapped = 0;
  rec_alpha = 0;
  auto& tweens = rt::tweens();
  grow_x = tweens.make(this, rt::TweenProp::xscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.2, 1.4, 1.0);
  grow_y = tweens.make(this, rt::TweenProp::yscale, rt::Ease::elastic_out, rt::TweenMode::once, 1.2, 1.4, 1.0);
}

void tutorial_text::on_step() {
  // Without the button there is no press to follow, and `was_tapped` stays 0.
  if (!with_button_) return;
  note_press();
  animate_press(grow_x, grow_y, 1.2, 1.4, 1.4, 1.2);
  if (was_tapped == 1) {
    // The veil passes 1 on the 15th step (15 x 0.07 = 1.05), and only then does the room change,
    // behind a black screen.
    rec_alpha += 0.07;
    if (rt::at_least(rec_alpha, 1)) rt::room_goto(level_select_page(1).name);
  }
}

void tutorial_text::on_draw_gui() {
  const double gw = rt::game().gui_width(), gh = rt::game().gui_height();
  type_step();
  fade_in_step();  // `next` stays 0, so it runs until the alpha is 1 and holds it there

  // Dimming begins once the caption's alpha passes 0.3 and ends at 0.7, so the room stays faintly
  // visible.
  if (with_button_ && alpha - 0.3 > 0) rt::draw_rectangle_colour(0, 0, gw, gh, rt::c_black, alpha - 0.3, false);
  draw_box(x, y);
  draw_print(x, y);
  if (with_button_) {
    static const int circle = rt::spr("gui_circle_sprite");
    static const int next_sprite = rt::spr("gui_next");
    const double bx = rt::room_width() / 2.0;
    rt::draw_sprite_ext(circle, 0, bx, kButtonY, image_xscale, image_yscale, 0, rt::c_white, alpha);
    rt::draw_sprite_ext(next_sprite, 0, bx + 5, kButtonY, image_xscale, image_yscale, 0, rt::c_white, alpha);
    // The test gets a fixed 1, 1 instead of the animated scale, so the press animation doesn't
    // alter it. Nothing here clears `was_tapped` again, so one tap is enough.
    if (tapped(bx, kButtonY, circle, 1, 1)) was_tapped = 1;
  }
  // Drawn last so that it covers the box and the button as well.
  if (rec_alpha > 0) rt::draw_rectangle_colour(0, 0, gw, gh, rt::c_black, rec_alpha, false);
}

void tutorial_text::fields(rt::FieldList& f) const {
  typed_fields(f);
  tap_fields(f);
  f("make", was_tapped);
  f("rec_alpha", rec_alpha);
}
