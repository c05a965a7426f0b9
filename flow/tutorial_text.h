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

// A speech bubble: types, holds the whole text for HOLD frames, fades out and is destroyed; its
// pointer stands below the box, or on top of it (POINTER_UP).
template <class Self>
class tutorial_bubble : public rt::Kind<Self>, public typed_text {
 public:
  int hold_done = 0;  // the end of the hold has been handled
  void on_create() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

class gui_text : public tutorial_bubble<gui_text> {
 public:
  static constexpr const char* NAME = "gui_text";
  static constexpr double HOLD = 60;
  static constexpr bool POINTER_UP = false;
};

// The bubble of room47: it holds its text longer.
class gui_text_tri : public tutorial_bubble<gui_text_tri> {
 public:
  static constexpr const char* NAME = "gui_text_tri";
  static constexpr double HOLD = 90;
  static constexpr bool POINTER_UP = true;
};

// The caption: stays until the room ends. In room49 it dims the screen and shows the next
// button, whose tap fades a closing veil in and opens the first level-select room.
class tutorial_text : public rt::Kind<tutorial_text>, public typed_text, public tap_button_state {
 public:
  static constexpr const char* NAME = "tutorial_text";
  int was_tapped = 0;            // the next button has fired
  double rec_alpha = 0;          // the closing veil's alpha
  int grow_x = -1, grow_y = -1;  // the press tweens on the x and y scale

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;

  static constexpr double kButtonY = 550;

 private:
  bool with_button_ = false;  // made in the tutorial's last room
};
