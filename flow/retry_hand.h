// The boxed-in help: the hand that points at the restart button once the board's boxed-in
// check (play/stuck.h) has found the square blocked on all four sides.
#pragma once

#include "runtime/game.h"

class retry_hand : public rt::Kind<retry_hand> {
 public:
  static constexpr const char* NAME = "retry_hand";
  double alpha = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override { f("alpha", alpha); }
};

// What the boxed-in check's verdict brings: the hand at (x, y), unless a hint arrow shows the
// way or a hand is already there.
void offer_retry_hand(double x, double y);
