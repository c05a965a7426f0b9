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

// The tutorial's speech bubbles (sized by the bubble routines of the widget helpers).
#include "flow/widgets.h"

class gui_text : public rt::Kind<gui_text>, public speech_bubble {
 public:
  static constexpr const char* NAME = "gui_text";
  void fields(rt::FieldList& f) const override { bubble_fields(f); }
};
class gui_text_tri : public rt::Kind<gui_text_tri>, public speech_bubble {
 public:
  static constexpr const char* NAME = "gui_text_tri";
  void fields(rt::FieldList& f) const override { bubble_fields(f); }
};
class tutorial_text : public rt::Kind<tutorial_text>, public speech_bubble {
 public:
  static constexpr const char* NAME = "tutorial_text";
  void fields(rt::FieldList& f) const override { bubble_fields(f); }
};
