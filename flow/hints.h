// Hints: the hint arrow that walks the level's recorded solution, and the hint dialog that
// sells one hint for one rewarded video.
#pragma once

#include <array>

#include "flow/panel.h"
#include "flow/widgets.h"
#include "runtime/colour.h"
#include "runtime/game.h"

inline constexpr int kHintPathLength = 70;  // keys "0" to "69"

// The arrow: shows the next swipe of the solution, marks the first wrong one.
class help_arrow : public rt::Kind<help_arrow> {
 public:
  static constexpr const char* NAME = "help_arrow";
  std::array<double, kHintPathLength> inst{};  // the hint path, loaded on the first step
  int file_due = 1;        // the hint file is still to be loaded
  int move = 1;            // index of the move expected next
  int type = 1;            // the move code shown: 1 up, 2 right, 3 down, 4 left, 0 nothing further
  int aim_due = 1;         // aim anew at type
  int move_examined = 1;   // 0: the square has started a move not yet examined (cleared at its start)
  int last_move = 1;       // the move code of the last examined move
  int awaiting_match = 0;  // a move was examined and not matched yet
  int mistake = 1;         // 1 following the path, 0 deviated
  int fading = 0;          // 1: fade out (the goal was entered)
  double alpha = 1, mis_scale = 2, main_alpha = 1, scale = 0;
  double glow_x = 0;
  int glow_line = 0;

  // The entry at an index of the path; 0 past its end.
  double path(int index) const;

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

// The walking step of the arrow: loads the hint file on its first run, then moves on when the
// examined move matches the expected one.
void advance_help(help_arrow& self);

// A decoration that no code creates: a glow at the top of the GUI layer.
class help_glow : public rt::Kind<help_glow> {
 public:
  static constexpr const char* NAME = "help_glow";
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
};

// The hint dialog.
class help_gui : public rt::Kind<help_gui>, public dialog_state {
 public:
  static constexpr const char* NAME = "help_gui";
  int available = 0;  // the hint has been granted
  rt::Colour av_color = rt::c_white;
  int time_color = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

// The dialog's two buttons share their press animation and their tap; each acts in its own way
// while the dialog is there, and goes with it.
template <class Self>
class help_button : public rt::Kind<Self>, public tap_button_state {
 public:
  int was_tapped = 0, action_due = 0;  // a tap has been taken
  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void fields(rt::FieldList& f) const override;

 protected:
  virtual void act(help_gui& dialog) = 0;
  // The hit area at (hx, hy): a tap sets was_tapped and action_due.
  void take_tap(double hx, double hy, int hit);
};

class watch_ad : public help_button<watch_ad> {
 public:
  static constexpr const char* NAME = "watch_ad";
  void on_draw_gui() override;

 protected:
  void act(help_gui& dialog) override;
};

class watch_ad_close : public help_button<watch_ad_close> {
 public:
  static constexpr const char* NAME = "watch_ad_close";
  void on_draw_gui() override;

 protected:
  void act(help_gui& dialog) override;
};
