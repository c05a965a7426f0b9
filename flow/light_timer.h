// The light timer of timed levels (part of the in-level interface), the notice shown once per
// stay in the first timed room with its OK button, and the sparks of the light's end.
#pragma once

#include "flow/panel.h"
#include "flow/widgets.h"
#include "runtime/colour.h"
#include "runtime/game.h"

class main_gui;

// The light timer's countdown and drawing, run from the interface's step and GUI drawing.
void light_timer_step(main_gui& g);
void light_timer_draw(const main_gui& g);

// The notice "Don't Let Time Run Out" with its running demonstration bar.
// The OK button closes it (`closing`); the OK button shows at the contents' alpha.
class timer_notification : public rt::Kind<timer_notification>, public dialog_state {
 public:
  static constexpr const char* NAME = "timer_notification";
  rt::Colour av_color = rt::c_white;
  int time_color = 0;
  double timer = 20;      // the demonstration bar

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

class timer_ok : public rt::Kind<timer_ok>, public tap_button_state {
 public:
  static constexpr const char* NAME = "timer_ok";
  int type = 1;
  int was_tapped = 0, action_due = 0;  // a tap has been taken

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

// A spark of the light's end; moves by the built-in speed and direction its creator sets.
class after_timer_part : public rt::Kind<after_timer_part> {
 public:
  static constexpr const char* NAME = "after_timer_part";
  double scale = 0.4;
  int time = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override { f("scale", scale); f("time", time); }
};
