// The level-complete panel: next, replay and menu buttons.
#pragma once

#include "runtime/game.h"

class level_complete : public rt::Kind<level_complete> {
 public:
  static constexpr const char* NAME = "level_complete";
};
