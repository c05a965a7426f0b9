// The boxed-in check: made by the square after it has rested a while, it probes the four
// neighbouring places one after another and tells the game when all four are blocked.
#pragma once

#include "runtime/game.h"

class check_player_stuck : public rt::Kind<check_player_stuck> {
 public:
  static constexpr const char* NAME = "check_player_stuck";
  int time = 50;          // steps to the next probe
  int angle = 1;          // the next probe: 1 left, 2 below, 3 right, 4 above, 5 done
  int blocked_sides = 1;  // 1 plus the number of blocked sides
  int col = 0;            // the current probe has counted
  int probed = 0;         // the current probe is done, waiting for time to run out

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void fields(rt::FieldList& f) const override;
};
