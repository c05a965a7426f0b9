// Collectibles and the goal, with the goal's effects.
#pragma once

#include "runtime/game.h"

class reach : public rt::Kind<reach> {
 public:
  static constexpr const char* NAME = "reach";
  int can = 0;       // the square has entered: the level is won
  double timer = 0;  // non-zero: the level is timed
  void fields(rt::FieldList& f) const override { f("can", can); f("timer", timer); }
};

// The goal's light beam; lasts until the room ends.
class reach_effect : public rt::Kind<reach_effect> {
 public:
  static constexpr const char* NAME = "reach_effect";
};

// The ring made when the goal opens and when the square leaves the view.
class reach_active : public rt::Kind<reach_active> {
 public:
  static constexpr const char* NAME = "reach_active";
};
