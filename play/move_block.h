// The move block: a solid block on the board.
#pragma once

#include "play/walls.h"

// A child of the wall kinds: it stops the square, refuses swipes toward it and stops laser
// beams, the same in every level.
class move_block : public rt::Kind<move_block, wall_collision> {
 public:
  static constexpr const char* NAME = "move_block";
};
