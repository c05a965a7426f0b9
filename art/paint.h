// A small painting kit for the game's pictures: a canvas of floating-point pixels with
// premultiplied alpha, shapes given as signed distances (so their edges come out antialiased),
// soft glows and gradients. A finished canvas becomes an rt::Image of 8-bit straight alpha.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "runtime/assets.h"
#include "runtime/log.h"

namespace art {

// Adds every entry of a table (sprites or backgrounds) to the runtime's. A name listed twice
// would replace the other entry without a word; the first one stays, and the log says which
// name needs mending.
template <class Info, class Add>
void add_each_once(const std::vector<Info>& table, Add add, const char* what) {
  std::set<std::string> seen;
  for (const Info& info : table) {
    if (seen.insert(info.name).second) add(info);
    else rt::debug_log(std::string(what) + " table: \"" + info.name + "\" is listed twice; its first entry is used");
  }
}

struct RGBA {
  double r = 1, g = 1, b = 1, a = 1;
};
inline RGBA rgba(int r, int g, int b, double a = 1) { return RGBA{r / 255.0, g / 255.0, b / 255.0, a}; }
inline RGBA with_alpha(RGBA c, double a) { c.a = a; return c; }
inline RGBA mix(RGBA x, RGBA y, double t) {
  return RGBA{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

inline constexpr double kPi = 3.14159265358979323846;

// Coverage of a pixel by a shape from its signed distance (negative inside).
inline double cover(double sd) { return std::clamp(0.5 - sd, 0.0, 1.0); }
inline double smooth(double e0, double e1, double x) {
  double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
  return t * t * (3 - 2 * t);
}

// Signed distances.
inline double sd_circle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) - r; }
inline double sd_ring(double x, double y, double cx, double cy, double r, double half_thick) {
  return std::abs(std::hypot(x - cx, y - cy) - r) - half_thick;
}
// A box centred on (cx, cy) with half sizes hw, hh and corner radius r.
inline double sd_round_box(double x, double y, double cx, double cy, double hw, double hh, double r) {
  double qx = std::abs(x - cx) - hw + r, qy = std::abs(y - cy) - hh + r;
  double ox = std::max(qx, 0.0), oy = std::max(qy, 0.0);
  return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0) - r;
}
// A stroke from a to b with half width hw and round ends.
inline double sd_segment(double x, double y, double ax, double ay, double bx, double by, double hw) {
  double px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
  double len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
  return std::hypot(px - dx * t, py - dy * t) - hw;
}
// A convex polygon (points in order, either winding).
double sd_convex(double x, double y, const std::vector<double>& pts);
// A five-pointed star centred on (cx, cy).
double sd_star(double x, double y, double cx, double cy, double r_out, double r_in);

class Canvas {
 public:
  Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<size_t>(w) * h * 4, 0.0f) {}
  int width() const { return w_; }
  int height() const { return h_; }
  // Paints colour c over the pixel with coverage `amount` (source-over compositing).
  void over(int x, int y, RGBA c, double amount);
  // Calls f(px, py) at every pixel centre; f returns a straight-alpha colour painted over.
  template <class F>
  void shade(F f) {
    for (int y = 0; y < h_; ++y)
      for (int x = 0; x < w_; ++x) {
        RGBA c = f(x + 0.5, y + 0.5);
        if (c.a > 0) over(x, y, c, 1.0);
      }
  }
  // As shade, only over the pixels of the box x0..x1, y0..y1 (clipped to the canvas): for
  // small shapes on large pictures.
  template <class F>
  void shade_in(double x0, double y0, double x1, double y1, F f) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0))), iy0 = std::max(0, static_cast<int>(std::floor(y0)));
    int ix1 = std::min(w_ - 1, static_cast<int>(std::ceil(x1))), iy1 = std::min(h_ - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
      for (int x = ix0; x <= ix1; ++x) {
        RGBA c = f(x + 0.5, y + 0.5);
        if (c.a > 0) over(x, y, c, 1.0);
      }
  }
  // Fills a shape (signed distance sd(px, py)) with colour c.
  template <class SD>
  void fill(RGBA c, SD sd) {
    shade([&](double x, double y) { return with_alpha(c, c.a * cover(sd(x, y))); });
  }
  // Fills a shape that lies inside the box x0..x1, y0..y1.
  template <class SD>
  void fill_in(double x0, double y0, double x1, double y1, RGBA c, SD sd) {
    shade_in(x0, y0, x1, y1, [&](double x, double y) { return with_alpha(c, c.a * cover(sd(x, y))); });
  }
  // A soft round glow: alpha a at the centre falling to 0 at radius r, shaped by `power`.
  void glow(double cx, double cy, double r, RGBA c, double power = 2.0);
  // The canvas as 8-bit pixels, un-premultiplied to straight alpha (fully clear pixels are 0).
  rt::Image image() const;

 private:
  int w_, h_;
  std::vector<float> px_;  // premultiplied RGBA
};

// A painter for one frame of a picture of the given size.
using Painter = std::function<rt::Image(int w, int h, int frame)>;
// The painter for a picture name, or an empty one.
Painter painter_for(const std::string& name);
// Shown for pictures no painter knows: a soft light rounded box.
rt::Image paint_placeholder(int w, int h);

// Strokes of a small built-in capital-letter font, for words painted into pictures. Draws
// `text` centred on (cx, cy) with letters `size` tall and strokes `thick` wide.
void letters(Canvas& c, const char* text, double cx, double cy, double size, double thick, RGBA colour);
// The strokes letters() draws for `text` (each from x0, y0 to x1, y1), and the signed distance
// of a point from them when they are `thick` wide: for light that follows the letters.
using Stroke = std::array<double, 4>;
std::vector<Stroke> letter_strokes(const char* text, double cx, double cy, double size);
double strokes_distance(const std::vector<Stroke>& strokes, double x, double y, double thick);

// A dark round button with a light rim (the look of every round interface button); `icon`
// paints over it, given the canvas, the centre and the radius.
template <class Icon>
rt::Image round_button(int w, int h, Icon icon) {
  Canvas c(w, h);
  double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 4;
  c.glow(cx, cy, r + 4, rgba(0, 0, 0, 0.35), 1.5);
  c.fill(rgba(28, 40, 68), [&](double x, double y) { return sd_circle(x, y, cx, cy, r); });
  c.fill(rgba(150, 232, 255), [&](double x, double y) { return sd_ring(x, y, cx, cy, r - 1.5, 1.5); });
  icon(c, cx, cy, r);
  return c.image();
}

// A loudspeaker for the sound switches, centred on (cx, cy) in a button of radius s: a small
// box, a cone flaring wide to the right, and two arcs of sound in front of it.
void speaker_icon(Canvas& c, double cx, double cy, double s);

// The red stroke across a switched-off button's icon.
inline void slash(Canvas& c, double cx, double cy, double s) {
  c.fill(rgba(255, 80, 80), [&](double x, double y) { return sd_segment(x, y, cx - s * 0.55, cy + s * 0.55, cx + s * 0.55, cy - s * 0.55, s * 0.07); });
}

// Painters by family (art/painters_*.cpp); each returns an empty Painter for names it lacks.
Painter play_painter(const std::string& name);
Painter gui_painter(const std::string& name);
Painter scenery_painter(const std::string& name);
Painter screens_painter(const std::string& name);
// Painters of the large screen backgrounds (title, splash, ending) by name.
Painter screens_background_painter(const std::string& name);

}  // namespace art
