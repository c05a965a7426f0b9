// The rating prompt: a dialog that asks the player to rate the game, with its three buttons
// never, rate_ok and cancel (rate_ok also stands alone at the end of the ending).
#pragma once

#include <cmath>
#include <string_view>

#include "flow/panel.h"
#include "flow/widgets.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/game.h"
#include "runtime/input.h"
#include "runtime/mathx.h"


// Its dimming is drawn at alpha - 0.4; the buttons take the contents' alpha as their own.
class rating_prompt : public rt::Kind<rating_prompt>, public dialog_state {
 public:
  static constexpr const char* NAME = "rating_prompt";
  rt::Colour av_color = rt::c_white;
  int time_color = 0;
  int tween_x = 0, tween_y = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

// The three buttons share their protocol; each says what it does when it fires.
template <class Self>
class rating_button : public rt::Kind<Self>, public tap_button_state {
 public:
  int was_tapped = 0;  // a valid tap has been made
  int action_due = 0;  // the action the tap asks for
  int tween_x = 0, tween_y = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;

 protected:
  virtual double rest_scale() const { return 1; }
  virtual void act() = 0;
  // The alpha this button follows; false when it has nothing to follow (it then goes).
  virtual bool follow_alpha();
  virtual void after_step() {}
};

class never : public rating_button<never> {
 public:
  static constexpr const char* NAME = "never";
 protected:
  void act() override;
};

class rate_ok : public rating_button<rate_ok> {
 public:
  static constexpr const char* NAME = "rate_ok";
  void on_create() override;
 protected:
  double rest_scale() const override { return 1.1; }
  void act() override;
  bool follow_alpha() override;
  void after_step() override;
};

class cancel : public rating_button<cancel> {
 public:
  static constexpr const char* NAME = "cancel";
 protected:
  void act() override;
};
