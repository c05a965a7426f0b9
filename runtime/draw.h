// Drawing. Kinds call the free functions below from their drawing handlers; they go to the
// renderer backend the game runs on (the desktop one, or the headless one that draws nothing).
// Drawing is immediate mode: every frame draws everything again, in the order of the calls. The
// colour given with a picture is its tint, multiplied into the picture's colours (colour
// modulation); with a box, a line or text it is the colour drawn. Alpha is the draw's opacity,
// multiplied into a picture's own.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/colour.h"
#include "runtime/screen.h"

namespace rt {

// normal: alpha blending, the source over the destination; add: additive blending (the source's
// colour times its alpha added to the destination); mix: source x destination colour +
// destination x source colour, a doubled multiply (2x modulate: a mid grey of 128 leaves the
// destination as it is, white doubles it, black clears it).
enum class Blend { normal, add, mix };

struct Vertex {
  double x = 0, y = 0;
  Colour colour = c_white;
  double alpha = 1;
};

enum class HAlign { left = 0, center = 1, right = 2 };
enum class VAlign { top = 0, middle = 1, bottom = 2 };

struct TextStyle {
  int font = 0;
  HAlign halign = HAlign::left;
  VAlign valign = VAlign::top;
  double sep = -1;     // line spacing in pixels; -1: the font's own
  double width = -1;   // wrap width in pixels (before scaling); -1: no wrapping
  double xscale = 1, yscale = 1, angle = 0;
  Colour c1 = c_white, c2 = c_white, c3 = c_white, c4 = c_white;  // top-left, top-right, bottom-right, bottom-left
  double alpha = 1;
};

// A box: from (x0, y0) to (x1, y1).
struct Box {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  double w() const { return x1 - x0; }
  double h() const { return y1 - y0; }
};
// Where a picture of w x h lands when fitted, as large as it goes and centred, into a box of
// ow x oh at (0, 0).
Box fit_box(double w, double h, double ow, double oh);
// The game's picture (the room's view port of port_w x port_h, as shown) in the units of the GUI
// layer of gui_w x gui_h, which is fitted inside the picture, centred: the box holds the GUI
// layer and reaches past it on the sides where the picture is wider or taller.
Box gui_picture_box(int port_w, int port_h, int gui_w, int gui_h);

// What one frame shows: the room seen through its view into the room picture, the room picture
// fitted into the window, and the GUI layer fitted inside the room picture over it.
struct FrameSetup {
  double view_x = 0, view_y = 0, view_w = kScreenWidth, view_h = kScreenHeight, view_angle = 0;
  int port_w = kScreenWidth, port_h = kScreenHeight;  // size of the room picture
  int gui_w = kScreenWidth, gui_h = kScreenHeight;
  Colour clear_colour = c_black;
  bool clear = true;
};

// The backend's interface. Coordinates are in the space selected by begin_room / begin_gui.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual bool headless() const { return true; }
  virtual void begin_frame(const FrameSetup&) {}
  virtual void begin_gui() {}
  virtual void end_frame() {}

  virtual void sprite(int spr, int frame, double x, double y, double xscale, double yscale, double angle, Colour c, double alpha) = 0;
  // A part (left, top, w, h in the picture's pixels) of a frame, its top-left at (x, y), scaled.
  virtual void sprite_part(int spr, int frame, double left, double top, double w, double h, double x, double y, double xscale, double yscale, Colour c, double alpha) = 0;
  // A frame on four free corners (a textured quad, drawn as two triangles): top-left, top-right,
  // bottom-right, bottom-left.
  virtual void sprite_pos(int spr, int frame, const double (&xy)[8], double alpha) = 0;
  // A background picture (or a part of it: w/h < 0 means whole), top-left at (x, y).
  virtual void background(int bg, double left, double top, double w, double h, double x, double y, double xscale, double yscale, Colour c, double alpha) = 0;
  // Untextured triangles, each vertex with its own colour and alpha (interpolated across the
  // triangle, Gouraud shading); vertices 0-1-2, 1-2-3, 2-3-4, ...
  virtual void triangle_strip(std::span<const Vertex> vertices) = 0;
  virtual void rectangle(double x1, double y1, double x2, double y2, Colour c, double alpha, bool outline) = 0;
  virtual void line(double x1, double y1, double x2, double y2, double width, Colour c, double alpha) = 0;
  virtual void text(double x, double y, std::string_view text, const TextStyle& style) = 0;
  virtual double text_width(int font, std::string_view text, double sep, double wrap) = 0;   // unscaled pixels
  virtual double text_height(int font, std::string_view text, double sep, double wrap) = 0;
  virtual void set_blend(Blend) = 0;

  // Off-screen pictures (render targets). An id stays valid until freed, but its picture may be
  // lost at any time, as a GPU's render target may be (surface_exists then answers false and the
  // caller makes it again).
  virtual int surface_create(int w, int h) = 0;
  virtual bool surface_exists(int id) = 0;
  virtual void surface_free(int id) = 0;
  virtual void surface_copy_room(int id) = 0;  // copies this frame's room picture into it
  virtual void surface_draw(int id, double x, double y, double xscale, double yscale, Colour c, double alpha) = 0;
  virtual bool surface_set_target(int id) = 0;
  virtual void surface_reset_target() = 0;

  virtual bool screenshot(const std::string& /*png_path*/) { return false; }
  // The window's height divided by its width.
  virtual double aspect() const { return kScreenAspect; }
};

// A renderer that draws nothing; text is measured with fixed metrics so layouts are stable.
class NullRenderer : public Renderer {
 public:
  void sprite(int, int, double, double, double, double, double, Colour, double) override {}
  void sprite_part(int, int, double, double, double, double, double, double, double, double, Colour, double) override {}
  void sprite_pos(int, int, const double (&)[8], double) override {}
  void background(int, double, double, double, double, double, double, double, double, Colour, double) override {}
  void triangle_strip(std::span<const Vertex>) override {}
  void rectangle(double, double, double, double, Colour, double, bool) override {}
  void line(double, double, double, double, double, Colour, double) override {}
  void text(double, double, std::string_view, const TextStyle&) override {}
  double text_width(int font, std::string_view text, double sep, double wrap) override;
  double text_height(int font, std::string_view text, double sep, double wrap) override;
  void set_blend(Blend) override {}
  int surface_create(int, int) override { return next_surface_++; }
  bool surface_exists(int id) override { return id > 0 && id < next_surface_ && !lost_; }
  void surface_free(int) override {}
  void surface_copy_room(int) override {}
  void surface_draw(int, double, double, double, double, Colour, double) override {}
  bool surface_set_target(int) override { return true; }
  void surface_reset_target() override {}
  double aspect() const override { return aspect_; }
  void set_aspect(double a) { aspect_ = a; }
  void set_surfaces_lost(bool lost) { lost_ = lost; }

 private:
  int next_surface_ = 1;
  bool lost_ = false;
  double aspect_ = kScreenAspect;
};

// Splits a shown text into lines: "#" breaks a line ("\#" shows a "#"), and words wrap at
// `wrap` pixels (when wrap > 0) as measured by `width_of`.
template <class WidthOf>
std::vector<std::string> text_lines(std::string_view text, double wrap, WidthOf width_of);

// ---- The drawing API for kinds ----
Renderer& renderer();
void set_renderer(Renderer* r);  // not owned; nullptr selects the null renderer

void draw_set_colour(Colour c);
void draw_set_alpha(double a);
void draw_set_font(int font);
int draw_get_font();
void draw_set_halign(HAlign h);
void draw_set_valign(VAlign v);
void draw_set_blend(Blend b);

void draw_sprite_ext(int spr, int frame, double x, double y, double xscale, double yscale, double angle, Colour c, double alpha);
void draw_sprite_part_ext(int spr, int frame, double left, double top, double w, double h, double x, double y, double xscale, double yscale, Colour c, double alpha);
void draw_sprite_pos(int spr, int frame, double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, double alpha);
void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);                  // current colour and alpha
void draw_rectangle_colour(double x1, double y1, double x2, double y2, Colour c, double alpha, bool outline);
void draw_line_width(double x1, double y1, double x2, double y2, double width);                // current colour and alpha
void draw_triangle_strip(std::span<const Vertex> vertices);
// Text in the current font, alignment, colour and alpha.
void draw_text(double x, double y, std::string_view text);
void draw_text_ext(double x, double y, std::string_view text, double sep, double width);
void draw_text_transformed(double x, double y, std::string_view text, double xscale, double yscale, double angle);
void draw_text_ext_transformed(double x, double y, std::string_view text, double sep, double width, double xscale, double yscale, double angle);
void draw_text_colour(double x, double y, std::string_view text, Colour c1, Colour c2, Colour c3, Colour c4, double alpha);
void draw_text_ext_transformed_colour(double x, double y, std::string_view text, double sep, double width, double xscale, double yscale, double angle, Colour c1, Colour c2, Colour c3, Colour c4, double alpha);
double string_width_ext(std::string_view text, double sep, double width);
double string_height_ext(std::string_view text, double sep, double width);

}  // namespace rt

#include "runtime/draw_lines.h"
