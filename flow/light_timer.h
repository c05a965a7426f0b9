// The light timer of timed levels (part of the in-level interface), the notice shown once per
// stay in the first timed room with its OK button, and the sparks of the light's end.
#pragma once

#include "flow/widgets.h"
#include "runtime/colour.h"
#include "runtime/game.h"

class main_gui;

// The light timer's countdown and drawing, run from the interface's step and GUI drawing.
void light_timer_step(main_gui& g);
void light_timer_draw(const main_gui& g);

// The notice "Don't Let Time Run Out" with its running demonstration bar.
class timer_notification : public rt::Kind<timer_notification> {
 public:
  static constexpr const char* NAME = "timer_notification";
  double alpha = 0;       // the dimming
  double rec_alpha = 0;   // the panel
  double bulb_alpha = 0;  // the content and the OK button
  int start = 0;          // 1: close (set by the OK button)
  int can = 0;            // the opening growth has started
  rt::Colour av_color = rt::c_white;
  int time_color = 0;
  double timer = 20;      // the demonstration bar

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

class timer_ok : public rt::Kind<timer_ok>, public gui_button_state {
 public:
  static constexpr const char* NAME = "timer_ok";
  int type = 1;
  int make = 0, rec = 0;
  double mo_x = 0, mo_y = 0;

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
