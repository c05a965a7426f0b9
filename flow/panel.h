// What the dialog panels share: their opening and closing, the pastel colour their text takes
// turn by turn, the dimming behind them and the glow lines with their light dots (which sweep
// with play/looks.h's bounce).
#pragma once

#include <functional>

#include "runtime/colour.h"
#include "runtime/game.h"

// What a dialog panel keeps: the dimming, the box and the contents fade in one after the other
// while the box grows, and fade out together while it shrinks.
struct dialog_state {
  double alpha = 0;       // drives the dimming
  double rec_alpha = 0;   // the box
  double bulb_alpha = 0;  // the contents
  int box_grown = 0;      // 1 once the box's growth has started, 0 again once its shrinking has
  int closing = 0;        // 1: close

  // One step of the opening (while `closing` is 0) or of the closing: `grow(from, to)` starts the
  // box's height tween. True on a step of the closing that has faded the contents out.
  bool open_close_step(const std::function<void(double from, double to)>& grow);
  void dialog_fields(rt::FieldList& f) const;  // under the names alpha, rec_alpha, bulb_alpha, can, start
};

// One of the three pastel colours, at random.
rt::Colour pastel();
// Counts the frames of a colour; on the 30th the colour becomes another pastel() and the count
// starts again.
void pastel_step(int& time_color, rt::Colour& colour);

// Dims the whole GUI layer, and past its edges the rest of a wider or taller window's picture.
void dim_screen(double alpha);

// Two glow lines at (cx, y1) and (cx, y2), `line_xscale` long, each with its light dot at
// cx + glow_x (drawn in the caller's blend mode).
void draw_glow_lines(double cx, double y1, double y2, double line_xscale, double glow_x, double dot_scale,
                     double dot_alpha);
