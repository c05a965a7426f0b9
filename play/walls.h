// Walls: the parent kind every obstacle of the board derives from.
#pragma once

#include "runtime/game.h"

class wall_collision : public rt::Kind<wall_collision> {
 public:
  static constexpr const char* NAME = "wall_collision";
};
