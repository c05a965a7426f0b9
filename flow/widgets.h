// GUI widget helpers: the button routines every panel is built from with the press animation
// and tap the buttons keep, the nine-slice painter, the speech-bubble makers, the typed texts'
// character counting and the GUI layer's size.
#pragma once

#include <string>
#include <string_view>

#include "runtime/game.h"

// The fields a speech bubble gets from the routine that makes it.
struct speech_bubble {
  double triangle = 0;   // x offset of the bubble's pointer from its x
  double padding = 16;
  double maxlength = 0;  // wrap width in pixels
  std::string text;
  double spd = 0;        // typewriter speed, characters a frame
  double font = 1;       // 0 the `main` font, 1 the `main2` font
  double text_length = 0, font_size = 0, text_width = 0, text_height = 0;
  double boxwidth = 0, boxheight = 0;
  void bubble_fields(rt::FieldList& f) const;
};

// The x and y scale of `self` tweened together from `from` to `to` (fired: forgotten at the end).
void fire_scale_tweens(rt::Instance& self, double from, double to, rt::Ease ease = rt::Ease::elastic_out,
                       double seconds = 1);

// The press animation a caller of gui_button keeps.
struct gui_button_state {
  int press_inside = 0;  // a press began inside the button
  int swell_done = 1;    // 0: play the press animation
  int ready = 1;         // a new press animation may start

  // One step of the press animation: a press begun inside the button (gui_button) swells it
  // from `press_from` to `press_to`; the next release shrinks it from `release_from` to
  // `release_to` and readies it for the next press. The tweens are fired, or, given the
  // button's own x and y scale tweens, those are restarted with these values.
  void animate_press(rt::Instance& self, double press_from, double press_to, double release_from, double release_to);
  void animate_press(int tween_x, int tween_y, double press_from, double press_to, double release_from,
                     double release_to);
  void press_fields(rt::FieldList& f) const;  // under the names doit, pressed, can
};

// A button of a panel or a screen, whose tap is measured from the last press.
struct tap_button_state : gui_button_state {
  double mo_x = 0, mo_y = 0;  // the pointer's room position at the last press

  // Notes the press point when the pointer is pressed in this frame.
  void note_press();
  // The button's hit area (gui_button with the picture `hit`, drawn invisible): true on a
  // release inside it within 80 px of the press point.
  bool tapped(double x, double y, int hit, double xscale, double yscale);
  void tap_fields(rt::FieldList& f) const;  // the press fields, mo_x, mo_y
};

// The in-level buttons: drawn (hovered at the caller's own scales + 0.2); 1 on a release inside
// the box x - w/2 < gx < x + w/2 + 16, y - h/2 < gy < y + h/2 + 16 (w, h: the picture's size).
int screen_gui(const rt::Instance& self, double x, double y, int picture, int frame, double xscale, double yscale,
               double alpha, double rotation);
// The press-animated button: an invisible hit area (callers pass alpha 0) that drives the
// caller's press animation; 1 on a release inside the box.
int gui_button(gui_button_state& self, double x, double y, int picture, int frame, double xscale, double yscale,
               double alpha);
// Whether the pointer's room position lies within `limit` pixels of (press_x, press_y) on each
// axis: the test that most buttons add to their release (20 in-level, 80 elsewhere).
bool near_press_point(double press_x, double press_y, double limit);

// Paints a panel on the GUI layer from a 3 x 3 border picture and the `gui_border_center` fill.
void nine_slice(int border, double x1, double y1, double x2, double y2, double centre_alpha, double border_alpha);

// Speech bubbles: make the bubble kind of the room at (x, y) and size it for the text.
rt::Instance* spawn_text(std::string_view text, double speed, double x, double y, double pointer);
rt::Instance* spawn_vumble_text(std::string_view text, double speed, double x, double y, double pointer);
rt::Instance* spawn_tutorial_text(std::string_view text, double speed, double x, double y, double pointer, int font);
// Sets the fields of a bubble as the makers do (for bubble kinds made elsewhere).
void size_bubble(speech_bubble& b, std::string_view text, double speed, double pointer, int font);

// The number of characters (code points) of a UTF-8 text, and its first `count` characters.
int text_chars(std::string_view text);
std::string text_prefix(std::string_view text, int count);

// Sets the GUI layer to displayWidth x displayHeight of game_state.
void resolution();
