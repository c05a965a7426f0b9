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
  double alpha = 0;    // the bubble's alpha
  std::string print;   // the text shown so far
  double time = 0;     // characters revealed so far
  int make = 0;        // 1: fade out and free the square
  int create = 0;      // the buttons have been made

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override;
};

// What the two buttons share.
struct offer_button_state {
  double alpha = 0;  // its fade, copied to the instance's alpha every step
  int start = 0;     // 1: fade out and disappear
  int make = 0;      // pressed over the instance, waiting for the release
};

class vumble_ad : public rt::Kind<vumble_ad>, public offer_button_state {
 public:
  static constexpr const char* NAME = "vumble_ad";
  void on_create() override;
  void on_step() override;
  void on_pressed() override;
  void on_released() override;
  void fields(rt::FieldList& f) const override;
};

class vumble_close : public rt::Kind<vumble_close>, public offer_button_state {
 public:
  static constexpr const char* NAME = "vumble_close";
  void on_create() override;
  void on_step() override;
  void on_pressed() override;
  void on_released() override;
  void fields(rt::FieldList& f) const override;
};

// The persistent controller's two hint offers, run once per step: when `retry` is 5 (or 11)
// the bubble is made beside the square (not in levels 1 and 2, not without a square, not with
// the square exactly at the room's middle) and `retry` moves on to 6 (or 12) in every case.
void make_hint_offers();
