// The boxed-in check: made by the square after it has rested a while.
#pragma once

#include "runtime/game.h"

class check_player_stuck : public rt::Kind<check_player_stuck> {
 public:
  static constexpr const char* NAME = "check_player_stuck";
};
