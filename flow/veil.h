// The black veil that opens a room and fades out, and the veils drawn on the GUI layer.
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

 private:
  bool on_title_ = false;  // made on the title, where it clears faster
};

// A black veil on the GUI layer: the line sprite stretched by (xscale, yscale) about (x, y), and
// further wherever it would fall short of the game's whole picture, which reaches past the GUI
// layer's edges in a wider or taller view.
void draw_gui_veil(double x, double y, double xscale, double yscale, double alpha);
