// The level select: three rooms of three pages of ten level buttons on a strip that the player
// swipes sideways, with a back button, page arrows, a page indicator and buttons to the
// neighbouring select rooms.
#pragma once

#include <string>

#include "flow/widgets.h"
#include "runtime/game.h"

// Builds the room and owns its back button, page colours and corner lights.
class level_gui : public rt::Kind<level_gui>, public tap_button_state {
 public:
  static constexpr const char* NAME = "level_gui";
  int leaving = 0;       // 1: leave the room (taken by the strip)
  int level_chosen = 0;  // a level was chosen (first and second rooms): the chrome fades
  double make_alpha = 1;
  double color = 0, color_h = 0, color_v = 206;
  double alpha = 1;  // the corner lights, flickering
  int tween_x = 0, tween_y = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;

  // The select room this is, 1 to 3 (its page in the table of rooms; 1 in any other room).
  static int room_number();
};

// One level button.
class level_selection : public rt::Kind<level_selection> {
 public:
  static constexpr const char* NAME = "level_selection";
  int level = 1;   // the level; kLastProgress shows "End"
  int enable = 0;  // 0 locked, 1 current, 2 done
  int chosen = 0;  // chosen
  double start_alpha = 0;
  double start_x = 0, start_y = 0;
  int attach = 1;
  double attach_x = 0, attach_y = 0;
  int in_window = 0;  // in the visible window
  double mo_x = 0, mo_y = 0;
  double alpha = 1, angle = 0, color = 0;
  int hue_falling = 0;  // the hue's direction: 0 rising, 1 falling
  double effect_scale = 1.4;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_global_pressed() override;
  void on_released() override;
  void on_key_pressed(int code) override;
  void fields(rt::FieldList& f) const override;

 private:
  void launch();
};

// The page strip: its x is the strip's offset, its y the buttons' vertical offset.
class swipe_menu : public rt::Kind<swipe_menu> {
 public:
  static constexpr const char* NAME = "swipe_menu";
  double fut_x = 0;  // target page: 0, one or two screen widths to the left
  double press_x = 0;
  double init_x = 0, init_y = 0;
  int release_waiting = 0, step_waiting = 0;  // a release waiting for its page step: taken at once, so 0
  double scale_x = 145;  // the page indicator's knob
  int attach = 0;        // the pointer is held
  int back_start = 0;
  double back_alpha = 0;
  int nav = 0;  // where the leaving transition goes

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;

 private:
  int page_ = 1;  // its room's page, 1 to 3
  void leave();
};

// A bobbing page arrow (rotation 0 on the right, 180 on the left).
class level_slider : public rt::Kind<level_slider> {
 public:
  static constexpr const char* NAME = "level_slider";
  int bob_due = 1;  // 1 until its bobbing tween has started
  void on_create() override;
  void on_step() override;
  void on_end_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override { f("can", bob_due); }
};

// The button to a neighbouring select room (rotation 0 on the right, 180 on the left).
class level_nav : public rt::Kind<level_nav> {
 public:
  static constexpr const char* NAME = "level_nav";
  std::string text = "1-30";
  int pressed_on = 0;
  int nav = 0;  // the strip's destination code when it fires
  void on_create() override;
  void on_draw() override;
  void on_pressed() override;
  void on_released() override;
  void on_global_released() override;
  void fields(rt::FieldList& f) const override {
    f("can", pressed_on);
    f("nav", nav);
  }
};

// A fade-out to the title, started from outside (the credits' back button in the third room).
class level_back : public rt::Kind<level_back> {
 public:
  static constexpr const char* NAME = "level_back";
  double alpha = 0;
  int fading = 0;
  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override {
    f("alpha", alpha);
    f("start", fading);
  }
};

// A developer shortcut: Up goes to the next room.
class intro_gui : public rt::Kind<intro_gui> {
 public:
  static constexpr const char* NAME = "intro_gui";
  void on_step() override;
  void on_draw() override {}
};

// The view size a launch presets, by the window's height / width and the chosen level.
struct ViewSize {
  double w, h;
};
ViewSize launch_view_size(double aspect, int level);
// Every room but the intro room gets the view that launching `level` sets for the window's shape.
void preset_views_for_level(int level);

// The level-select room for the progress: the one whose pages hold the furthest unlocked level.
const char* level_select_room();

// Builds each select room.
void place_rm_level_select1();
void place_rm_level_select2();
void place_rm_level_select3();
