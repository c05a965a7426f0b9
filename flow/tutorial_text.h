// The tutorial's speech bubbles and its caption: `gui_text` (pointer below the box),
// `gui_text_tri` (pointer above) and `tutorial_text` (stays, and in room49 carries the button
// that leaves the tutorial). All three type their text, fade in and paint a nine-slice box; the
// bubbles hold the finished text, fade out and carry the tutorial's first steps.
#pragma once

#include <string>
#include <string_view>

#include "flow/widgets.h"
#include "runtime/game.h"

// What a typed text keeps beside the fields its maker sets: the part shown so far and its fade.
struct typed_text : speech_bubble {
  double alpha = 0;   // the box's and the text's alpha
  std::string print;  // the part of `text` shown so far
  double time = 0;    // characters typed (a real)
  double next = 0;    // frames since the text became complete

  // One frame of typing: while `time` is below `text_length` it grows by `spd` and `print`
  // becomes that many characters of `text`. True once the text is complete (from the frame on
  // which it became so).
  bool type_step();
  // Back to nothing typed, nothing shown (every typed text's creation).
  void start_typing();
  // One frame of fading in: below 1 the alpha grows by spd / 10; once it has reached 1 it is
  // set to exactly 1.
  void fade_in_step();
  // The box around the text, from (x - 20, y - 20) to (x + 20 + boxwidth, y + 20 + boxheight).
  void draw_box(double x, double y) const;
  // The shown part in white, left and top aligned at (x + padding, y + padding), wrapped at
  // `maxlength` with 1.5 x font_size from line to line, at `alpha`.
  void draw_print(double x, double y) const;
  void typed_fields(rt::FieldList& f) const;
};

// The first `count` characters (code points) of a UTF-8 text.
std::string text_prefix(std::string_view text, int count);

// A speech bubble: types, holds the whole text for a while, fades out and is destroyed.
class gui_text : public rt::Kind<gui_text>, public typed_text {
 public:
  static constexpr const char* NAME = "gui_text";
  int can = 0;  // the end of the hold has been handled
  void on_create() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

// The bubble whose pointer stands on top of the box (room47); it holds its text longer.
class gui_text_tri : public rt::Kind<gui_text_tri>, public typed_text {
 public:
  static constexpr const char* NAME = "gui_text_tri";
  int can = 0;
  void on_create() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

// The caption: stays until the room ends. In room49 it dims the screen and shows the next
// button, whose tap fades a closing veil in and opens the first level-select room.
class tutorial_text : public rt::Kind<tutorial_text>, public typed_text, public gui_button_state {
 public:
  static constexpr const char* NAME = "tutorial_text";
  double mo_x = 0, mo_y = 0;  // room position of the last press
  int make = 0;               // the next button has fired
  double rec_alpha = 0;       // the closing veil's alpha
  int grow_x = -1, grow_y = -1;  // the press tweens on the x and y scale

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;

  static constexpr double kButtonY = 550;

 private:
  void press_tweens(double from, double to);
};

// The room whose caption carries the next button, and where that button leads.
inline constexpr const char* kTutorialLastRoom = "room49";
inline constexpr const char* kTutorialExitRoom = "rm_level_select1";
