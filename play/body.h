// The square's visible body and its impact effects.
#pragma once

#include "runtime/game.h"

class vumble_stuff : public rt::Kind<vumble_stuff> {
 public:
  static constexpr const char* NAME = "vumble_stuff";
  int can_x = 0, can_y = 0;  // a horizontal / vertical squash is due
  int strike_glow = 0;       // the next squash shows an impact flash
  int can = 0;               // the goal's exit stretch is due
  int complete = 0;          // the exit stretch has been started
  int ending = 0;            // in a portal transit or at the goal
  int portal_start = 0, portal_end = 0;
  int scale_make = 0;        // the laser-death pop has been started
  double back_x = 0, back_y = 0;

  void fields(rt::FieldList& f) const override {
    f("can_x", can_x); f("can_y", can_y); f("strike_glow", strike_glow); f("can", can);
    f("complete", complete); f("ending", ending); f("portal_start", portal_start);
    f("portal_end", portal_end); f("scale_make", scale_make); f("back_x", back_x); f("back_y", back_y);
  }
};
