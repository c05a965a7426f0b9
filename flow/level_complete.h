// The level-complete panel: the dimming, the growing box and title, one camera shake, the
// completion sound, the square's picture dropping onto the box, and the three round buttons
// (next level, replay, level select).
#pragma once

#include "flow/widgets.h"
#include "runtime/game.h"

class level_complete : public rt::Kind<level_complete> {
 public:
  static constexpr const char* NAME = "level_complete";
  double alpha = 0;         // the dimming
  double border_alpha = 0;  // the box's border and the title
  double center_alpha = 0;  // the box's centre
  double scale = 4;         // the title, shrinking to 0.5
  double banner_scale = 0;  // the title banner's width, growing to 1
  int buttons_due = 1;      // the buttons are still to be made
  int shake_due = 1;        // the camera shake is still to be given
  int square_due = 1;       // the square's picture has not started to drop
  double glow_x = 0;
  int glow_line = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

// A round button of the panel: type 1 next level, 2 replay, 3 level select.
class gui_circle : public rt::Kind<gui_circle>, public tap_button_state {
 public:
  static constexpr const char* NAME = "gui_circle";
  int type = 0;
  int was_tapped = 0;  // a tap was accepted: the fade to black runs
  int action = 0;      // the type of the accepted tap
  double alpha = 0;    // the fade to black
  double r_alpha = 1;  // the level-select button's flash
  // The depth of a button whose fade runs: in front of the others (-999 for next and replay).
  static constexpr double kFadingDepth = -1000;

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;

 private:
  bool done_ = false;  // the action has run
  void act();
};

// Makes view 0 of every room from `first` to `last` (indices, clamped to the room list) show
// the screen's size at (0, 0) on a port of the same size.
void reset_room_views(int first, int last);

