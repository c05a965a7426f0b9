/*
 * Passes drawing calls on to the installed renderer, filling in the colour, alpha, font and
 * alignment where the call does not give them. That state lives here and lasts until it is set
 * again, so callers set it before they draw. The text calls all end in one function that packs
 * their arguments and the state into a TextStyle.
 */
#include "runtime/draw.h"

#include <algorithm>

#include "runtime/assets.h"

namespace rt {
namespace {

struct DrawState {
  Colour colour = c_white;
  double alpha = 1;
  int font = 0;
  HAlign halign = HAlign::left;
  VAlign valign = VAlign::top;
};

DrawState& state() { static DrawState s; return s; }
Renderer*& current() { static Renderer* r = nullptr; return r; }
// Alpha is stored as given and clamped only on the way to the renderer, so a fade that overshoots
// to 1.2 or -0.1 draws as 1 or 0.
double clamp_alpha(double a) { return std::clamp(a, 0.0, 1.0); }

}  // namespace

// Centres a w by h box in the outer area at the largest scale that fits: 100 by 50 in 400 by 400
// scales by min(4, 8) = 4 and gives (0, 100) to (400, 300). With a size of zero or less there is
// no usable scale, and the whole outer area comes back.
Box fit_box(double w, double h, double ow, double oh) {
  if (w <= 0 || h <= 0 || ow <= 0 || oh <= 0) return Box{0, 0, std::max(ow, 0.0), std::max(oh, 0.0)};
  const double s = std::min(ow / w, oh / h);
  const double fw = w * s, fh = h * s;
  const double x = (ow - fw) / 2, y = (oh - fh) / 2;
  return Box{x, y, x + fw, y + fh};
}

// Gives the picture's edges in GUI units, so bars beside the fitted GUI lie below 0 or past its
// size. A 400 by 400 GUI in a 1600 by 800 picture fits at x 400 to 1200 with k = 2, and the result
// runs from -200 to 600 across.
Box gui_picture_box(int port_w, int port_h, int gui_w, int gui_h) {
  const double pw = std::max(1, port_w), ph = std::max(1, port_h), gw = std::max(1, gui_w), gh = std::max(1, gui_h);
  const Box gui = fit_box(gw, gh, pw, ph);  // in the picture's pixels
  const double k = gui.w() / gw;            // of them to a unit of the GUI layer
  return Box{-gui.x0 / k, -gui.y0 / k, (pw - gui.x0) / k, (ph - gui.y0) / k};
}

// Each byte counts as 0.55 of the pixel size, so ten bytes at size 32 are 176 wide, and a
// multi-byte character counts once per byte.
double NullRenderer::text_width(int font, std::string_view text, double, double wrap) {
  double char_w = font_get(font).pixel_size * 0.55;
  double w = 0;
  for (const auto& line : text_lines(text, wrap, [char_w](const std::string& s) { return char_w * static_cast<double>(s.size()); }))
    w = std::max(w, char_w * static_cast<double>(line.size()));
  return w;
}

double NullRenderer::text_height(int font, std::string_view text, double sep, double wrap) {
  double char_w = font_get(font).pixel_size * 0.55;
  // A separation of zero or less, such as the -1 that draw_text passes, means 1.2 times the pixel
  // size: 38.4 at size 32.
  double line_h = sep > 0 ? sep : font_get(font).pixel_size * 1.2;
  auto lines = text_lines(text, wrap, [char_w](const std::string& s) { return char_w * static_cast<double>(s.size()); });
  return line_h * static_cast<double>(lines.size());
}

Renderer& renderer() {
  static NullRenderer null_renderer;
  return current() ? *current() : null_renderer;
}
// Only the pointer is kept, so the renderer must outlive its use here; nullptr brings the null
// renderer back.
void set_renderer(Renderer* r) { current() = r; }

void draw_set_colour(Colour c) { state().colour = c; }
void draw_set_alpha(double a) { state().alpha = a; }
void draw_set_font(int font) { state().font = font; }
int draw_get_font() { return state().font; }
void draw_set_halign(HAlign h) { state().halign = h; }
void draw_set_valign(VAlign v) { state().valign = v; }
// Blend is not part of the kept state, so a renderer installed later does not receive it from
// here.
void draw_set_blend(Blend b) { renderer().set_blend(b); }

void draw_sprite_ext(int spr, int frame, double x, double y, double xscale, double yscale, double angle, Colour c, double alpha) {
  renderer().sprite(spr, frame, x, y, xscale, yscale, angle, c, clamp_alpha(alpha));
}
void draw_sprite_part_ext(int spr, int frame, double left, double top, double w, double h, double x, double y, double xscale, double yscale, Colour c, double alpha) {
  renderer().sprite_part(spr, frame, left, top, w, h, x, y, xscale, yscale, c, clamp_alpha(alpha));
}
void draw_sprite_pos(int spr, int frame, double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, double alpha) {
  const double xy[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
  renderer().sprite_pos(spr, frame, xy, clamp_alpha(alpha));
}
void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
  renderer().rectangle(x1, y1, x2, y2, state().colour, clamp_alpha(state().alpha), outline);
}
void draw_rectangle_colour(double x1, double y1, double x2, double y2, Colour c, double alpha, bool outline) {
  renderer().rectangle(x1, y1, x2, y2, c, clamp_alpha(alpha), outline);
}
void draw_line_width(double x1, double y1, double x2, double y2, double width) {
  renderer().line(x1, y1, x2, y2, width, state().colour, clamp_alpha(state().alpha));
}
void draw_triangle_strip(std::span<const Vertex> vertices) {
  if (vertices.size() < 3) return;
  renderer().triangle_strip(vertices);
}

void draw_text_ext_transformed_colour(double x, double y, std::string_view text, double sep, double width, double xscale, double yscale, double angle, Colour c1, Colour c2, Colour c3, Colour c4, double alpha) {
  TextStyle st;
  st.font = state().font;
  st.halign = state().halign;
  st.valign = state().valign;
  st.sep = sep;
  st.width = width;
  st.xscale = xscale;
  st.yscale = yscale;
  st.angle = angle;
  st.c1 = c1; st.c2 = c2; st.c3 = c3; st.c4 = c4;
  st.alpha = clamp_alpha(alpha);
  renderer().text(x, y, text, st);
}
void draw_text(double x, double y, std::string_view text) {
  draw_text_ext_transformed(x, y, text, -1, -1, 1, 1, 0);
}
void draw_text_ext(double x, double y, std::string_view text, double sep, double width) {
  draw_text_ext_transformed(x, y, text, sep, width, 1, 1, 0);
}
void draw_text_transformed(double x, double y, std::string_view text, double xscale, double yscale, double angle) {
  draw_text_ext_transformed(x, y, text, -1, -1, xscale, yscale, angle);
}
void draw_text_ext_transformed(double x, double y, std::string_view text, double sep, double width, double xscale, double yscale, double angle) {
  Colour c = state().colour;
  draw_text_ext_transformed_colour(x, y, text, sep, width, xscale, yscale, angle, c, c, c, c, state().alpha);
}
void draw_text_colour(double x, double y, std::string_view text, Colour c1, Colour c2, Colour c3, Colour c4, double alpha) {
  draw_text_ext_transformed_colour(x, y, text, -1, -1, 1, 1, 0, c1, c2, c3, c4, alpha);
}
// Measures in the font set at that moment and without scale: for text drawn at xscale 2 the caller
// doubles the result.
double string_width_ext(std::string_view text, double sep, double width) { return renderer().text_width(state().font, text, sep, width); }
double string_height_ext(std::string_view text, double sep, double width) { return renderer().text_height(state().font, text, sep, width); }

}  // namespace rt
