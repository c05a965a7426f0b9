// The in-level interface: pause, restart, store and hint buttons, the light timer.
#pragma once

#include "runtime/game.h"

class main_gui : public rt::Kind<main_gui> {
 public:
  static constexpr const char* NAME = "main_gui";
  int work = 1;  // the restart, hint and store buttons act only while 1

  void fields(rt::FieldList& f) const override { f("work", work); }
};
