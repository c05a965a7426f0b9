// The widget helpers the in-level interface, its panels and dialogs are drawn with. Until the
// shared helpers (flow/widgets.h) are in the tree, small private copies of the few routines
// used here stand in for them, with the same names and behaviour.
#pragma once

#if __has_include("flow/widgets.h")
#include "flow/widgets.h"
#else

#include <cmath>
#include <string>

#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/game.h"
#include "runtime/input.h"

struct speech_bubble {
  double triangle = 0;
  double padding = 16;
  double maxlength = 0;
  std::string text;
  double spd = 0;
  double font = 1;
  double text_length = 0, font_size = 0, text_width = 0, text_height = 0;
  double boxwidth = 0, boxheight = 0;
  void bubble_fields(rt::FieldList& f) const {
    f("triangle", triangle); f("padding", padding); f("maxlength", maxlength); f("spd", spd); f("font", font);
    f("text_length", text_length); f("font_size", font_size); f("text_width", text_width);
    f("text_height", text_height); f("boxwidth", boxwidth); f("boxheight", boxheight);
  }
};

// A press in gui_button sets doit to 1 and, if can is 1, sets pressed and can to 0. Despite its
// name, pressed at 0 means a press animation is due. Nothing in this header sets the three back,
// so that is left to the caller; while can is 0, later presses leave pressed alone.
struct gui_button_state {
  int doit = 0;
  int pressed = 1;
  int can = 1;
};

namespace widgets_standin {
// Measured around the picture's centre, reaching 16 px further right and down: a picture 48 px
// high at y = 200 accepts 176 < gy < 240. The edges themselves don't count.
inline bool inside_box(double x, double y, int picture) {
  const rt::SpriteInfo* s = rt::sprite_get(picture);
  const double w = s ? s->width : 0, h = s ? s->height : 0;
  const double gx = rt::pointer_gui_x(), gy = rt::pointer_gui_y();
  return x - w / 2 < gx && gx < x + w / 2 + 16 && y - h / 2 < gy && gy < y + h / 2 + 16;
}
}  // namespace widgets_standin

inline int screen_gui(const rt::Instance& self, double x, double y, int picture, int frame, double xscale,
                      double yscale, double alpha, double rotation) {
  if (widgets_standin::inside_box(x, y, picture)) {
    // The hover size is the instance's scale plus 0.2: at an image scale of 1 the picture is drawn
    // at 1.2, whatever xscale says.
    rt::draw_sprite_ext(picture, frame, x, y, self.image_xscale + 0.2, self.image_yscale + 0.2, rotation,
                        rt::c_white, alpha);
    return rt::pointer_released() ? 1 : 0;
  }
  rt::draw_sprite_ext(picture, frame, x, y, xscale, yscale, rotation, rt::c_white, alpha);
  return 0;
}

// The hit box is as large as the picture but shifted 16 px right and down, while the picture stays
// at (x, y): 64 px wide at x = 100 accepts 84 < gx < 148. A picture that isn't found gives an
// empty box and can't be hit.
inline int screen_gui_help(double x, double y, int picture, int frame, double xscale, double yscale, double alpha,
                           double rotation) {
  const rt::SpriteInfo* s = rt::sprite_get(picture);
  const double w = s ? s->width : 0, h = s ? s->height : 0;
  const double gx = rt::pointer_gui_x(), gy = rt::pointer_gui_y();
  if (x + 16 - w / 2 < gx && gx < x + 16 + w / 2 && y + 16 - h / 2 < gy && gy < y + 16 + h / 2) {
    rt::draw_sprite_ext(picture, frame, x, y, 1.2, 1.2, rotation, rt::c_white, alpha);
    return rt::pointer_released() ? 1 : 0;
  }
  rt::draw_sprite_ext(picture, frame, x, y, xscale, yscale, rotation, rt::c_white, alpha);
  return 0;
}

inline int gui_button(gui_button_state& self, double x, double y, int picture, int frame, double xscale,
                      double yscale, double alpha) {
  if (widgets_standin::inside_box(x, y, picture)) {
    if (rt::pointer_pressed()) {
      self.doit = 1;
      if (self.can == 1) {
        self.pressed = 0;
        self.can = 0;
      }
    }
    // Inside the box nothing is drawn, and a release returns 1 even if the press began elsewhere;
    // near_press_point is the test for that.
    return rt::pointer_released() ? 1 : 0;
  }
  rt::draw_sprite_ext(picture, frame, x, y, xscale, yscale, 0, rt::c_white, alpha);
  return 0;
}

inline bool near_press_point(double press_x, double press_y, double limit) {
  // The bounds are inclusive and in room pixels: with a limit of 20, a shift of 20 passes and 21
  // fails.
  return std::fabs(rt::pointer_x() - press_x) <= limit && std::fabs(rt::pointer_y() - press_y) <= limit;
}

inline void nine_slice(int border, double x1, double y1, double x2, double y2, double centre_alpha,
                       double border_alpha) {
  static const int centre = rt::spr("gui_border_center");
  const rt::SpriteInfo* info = rt::sprite_get(border);
  if (!info) return;
  const double s = info->width / 3.0;
  const double w = x2 - x1, h = y2 - y1;
  const rt::Colour c = rt::c_white;
  // With a 48 px border picture s is 16, and a 200 x 120 panel gets a 198 x 118 fill from (x1 + 1,
  // y1 + 1), tucked under the border drawn after it.
  rt::draw_sprite_part_ext(centre, 0, s, s, 1, 1, x1 + s - 15, y1 + s - 15, w - 2 * s + 30, h - 2 * s + 30, c,
                           centre_alpha);
  rt::draw_sprite_part_ext(border, 0, 0, 0, s, s, x1, y1, 1, 1, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, 2 * s, 0, s, s, x2 - s, y1, 1, 1, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, 0, 2 * s, s, s, x1, y2 - s, 1, 1, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, 2 * s, 2 * s, s, s, x2 - s, y2 - s, 1, 1, c, border_alpha);
  // One-pixel strips are stretched between the corners, in that example 88 px down and 168 px
  // across, so the corners keep their size.
  rt::draw_sprite_part_ext(border, 0, 0, s, s, 1, x1, y1 + s, 1, h - 2 * s, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, 2 * s, s, s, 1, x2 - s, y1 + s, 1, h - 2 * s, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, s, 0, 1, s, x1 + s, y1, w - 2 * s, 1, c, border_alpha);
  rt::draw_sprite_part_ext(border, 0, s, 2 * s, 1, s, x1 + s, y2 - s, w - 2 * s, 1, c, border_alpha);
}

// Makes the hint-offer bubble and sizes it for its text (defined with the bubble).
rt::Instance* spawn_vumble_text(std::string_view text, double speed, double x, double y, double pointer);

#endif
