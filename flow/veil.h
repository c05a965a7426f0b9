// The black veil that opens a room and fades out.
#pragma once

#include "runtime/game.h"

class start : public rt::Kind<start> {
 public:
  static constexpr const char* NAME = "start";
  double alpha = 1;  // the veil's opacity
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("alpha", alpha); }
  // Over every piece of the board and the scenery; the GUI layer lies above it anyway.
  static constexpr double kDepth = -100000;
};
