// The hint offers: a speech bubble beside the square ("Take Help Here", "Please Take Help") with
// a take-help button that opens the hint dialog and a close button. The bubble and its buttons
// live in the room, not on the GUI layer.
#pragma once

#include <string>

#include "flow/widgets.h"
#include "runtime/game.h"

class vumble_text : public rt::Kind<vumble_text>, public speech_bubble {
 public:
  static constexpr const char* NAME = "vumble_text";
  double alpha = 0;      // the bubble's alpha
  std::string print;     // the text shown so far
  double time = 0;       // characters revealed so far
  int closing = 0;       // 1: fade out and free the square
  int buttons_made = 0;  // the buttons have been made

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override;
};

// The two buttons share their fade and their press: a press over the button swells it, and a
// release over it, once it has faded in, shrinks it back and acts.
template <class Self>
class offer_button : public rt::Kind<Self> {
 public:
  double alpha = 0;    // its fade, copied to the instance's alpha every step
  int closing = 0;     // 1: fade out and disappear
  int pressed_on = 0;  // pressed over the instance, waiting for the release
  void on_create() override;
  void on_step() override;
  void on_pressed() override;
  void on_released() override;
  void fields(rt::FieldList& f) const override;

 protected:
  virtual void act() = 0;
};

// Opens the hint dialog in the offer's place.
class vumble_ad : public offer_button<vumble_ad> {
 public:
  static constexpr const char* NAME = "vumble_ad";
  static constexpr const char* PICTURE = "vumble_ad";
  static constexpr double SWELL = 1.3;

 protected:
  void act() override;
};

// Closes the offer.
class vumble_close : public offer_button<vumble_close> {
 public:
  static constexpr const char* NAME = "vumble_close";
  static constexpr const char* PICTURE = "vumble_close";
  static constexpr double SWELL = 1.2;

 protected:
  void act() override;
};

// The persistent controller's two hint offers, run once per step: when `retry` is 5 (or 11)
// the bubble is made beside the square (not in levels 1 and 2, not without a square, not with
// the square exactly at the room's middle) and `retry` moves on to 6 (or 12) in every case.
void make_hint_offers();
