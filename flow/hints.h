// Hints: the hint arrow that walks the recorded solution, and the hint dialog.
#pragma once

#include "runtime/game.h"

class help_arrow : public rt::Kind<help_arrow> {
 public:
  static constexpr const char* NAME = "help_arrow";
  int giveit = 0;   // cleared by the square at every move start
  int destroy = 0;  // 1: fade out (the goal was entered)

  void fields(rt::FieldList& f) const override { f("giveit", giveit); f("destroy", destroy); }
};

class help_gui : public rt::Kind<help_gui> {
 public:
  static constexpr const char* NAME = "help_gui";
  int available = 0;  // a rewarded video has granted the hint

  void fields(rt::FieldList& f) const override { f("available", available); }
};
