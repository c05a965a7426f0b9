// The tutorial's kinds: the swipe hand, the tutorial square and the zoom veil.
#pragma once

#include "runtime/game.h"

class swipe : public rt::Kind<swipe> {
 public:
  static constexpr const char* NAME = "swipe";
};

class vumble_tut : public rt::Kind<vumble_tut> {
 public:
  static constexpr const char* NAME = "vumble_tut";
};

class start_tut : public rt::Kind<start_tut> {
 public:
  static constexpr const char* NAME = "start_tut";
  int can = 0;  // released by the camera controller once the zoom-out is done

  void fields(rt::FieldList& f) const override { f("can", can); }
};
