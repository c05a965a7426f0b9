/*
 * Holds the fade sequence and drawing helpers that dialogs share. A dialog calls open_close_step
 * once per step and draws from the three alphas it leaves behind.
 */
#include "flow/panel.h"

#include <algorithm>

#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/mathx.h"

bool dialog_state::open_close_step(const std::function<void(double, double)>& grow) {
  // From zero, alpha passes 0.7 on step 9, the box is opaque on step 25 and the contents on step
  // 37.
  if (closing == 0) {
    alpha = std::min(1.0, alpha + 0.08);
    if (rt::at_least(alpha, 0.7)) {
      rec_alpha += 0.06;
      if (box_grown == 0) {
        grow(1, 200);
        box_grown = 1;
      }
      if (rt::at_least(rec_alpha, 1)) {
        rec_alpha = 1;
        bulb_alpha = std::min(1.0, bulb_alpha + 0.08);
      }
    }
    return false;
  }
  // box_grown keeps the tween from starting again on each step. A dialog closed before its
  // contents appeared finishes on the first closing step, because bulb_alpha is then already below
  // 0.
  if (box_grown == 1) {
    grow(200, 1);
    box_grown = 0;
  }
  alpha -= 0.05;
  rec_alpha -= 0.05;
  bulb_alpha -= 0.05;
  return rt::at_most(bulb_alpha, 0);
}

void dialog_state::dialog_fields(rt::FieldList& f) const {
  f("alpha", alpha);
  f("rec_alpha", rec_alpha);
  f("bulb_alpha", bulb_alpha);
  f("can", box_grown);
  f("start", closing);
}

rt::Colour pastel() {
  static const rt::Colour kPastels[] = {rt::rgb(255, 255, 204), rt::rgb(255, 204, 229), rt::rgb(204, 255, 255)};
  return kPastels[rt::rng().irandom(0, 2)];
}

void pastel_step(int& time_color, rt::Colour& colour) {
  if (++time_color >= 30) {
    // The draw may repeat the current colour, which then stays for another 30 frames.
    colour = pastel();
    time_color = 0;
  }
}

void dim_screen(double alpha) {
  const double w = rt::room_width(), h = rt::room_height();
  rt::draw_rectangle_colour(-100, -100, w + 100, h + 100, rt::c_black, alpha, false);
}

void draw_glow_lines(double cx, double y1, double y2, double line_xscale, double glow_x, double dot_scale,
                     double dot_alpha) {
  static const int line = rt::spr("glow_line"), dot = rt::spr("glow_line_dot");
  for (double ly : {y1, y2}) {
    rt::draw_sprite_ext(line, 0, cx, ly, line_xscale, 0.6, 0, rt::c_white, 1);
    rt::draw_sprite_ext(dot, 0, cx + glow_x, ly, dot_scale, dot_scale, 0, rt::c_white, dot_alpha);
  }
}
