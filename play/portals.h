// Portals: paired teleports for the square.
#pragma once

#include "runtime/game.h"

// The parent of the seven portal kinds; queries against it match every portal.
class portal_parent : public rt::Kind<portal_parent> {
 public:
  static constexpr const char* NAME = "portal_parent";
};
