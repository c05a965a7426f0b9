// The move block: a solid block on the board.
#pragma once

#include "play/walls.h"
#include "runtime/colour.h"

// A child of the wall kinds: it stops the square, refuses swipes toward it and stops laser
// beams, the same in every level. It lights up once the goal has been entered.
class move_block : public rt::Kind<move_block, wall_collision> {
 public:
  static constexpr const char* NAME = "move_block";
  rt::Colour glow_colour = rt::rgb(200, 200, 200);
  rt::Colour eye_colour = rt::rgb(100, 100, 100);
  rt::Colour back_colour = rt::rgb(100, 100, 100);
  double alpha = 0;  // the light under it, up to 0.4 once the goal is entered

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override;
};
