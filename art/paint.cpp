/*
 * Holds the geometry, blending and lettering beneath the painted pictures. A shape is a signed
 * distance that Canvas turns into coverage; over() blends it into premultiplied pixels, and
 * image() divides the alpha out again at the end. Words take the same path: text becomes strokes,
 * the strokes a distance, the distance a fill. painter_for links a picture's name to the family
 * that can paint it.
 */
#include "art/paint.h"

#include <cstring>
#include <array>
#include <map>

namespace art {

namespace {
const RGBA kSignWhite{1, 1, 1, 1};
}  // namespace


// The largest signed distance to the edges' lines, so it is negative only behind all of them. In
// the square (0,0) (10,0) (10,10) (0,10) the point (5,3) gives -3, -5, -7 and -5, hence -3. Past a
// corner it is less than the true distance, so a shape grown by subtracting from it keeps sharp
// corners.
double sd_convex(double x, double y, const std::vector<double>& pts) {
  size_t n = pts.size() / 2;
  // Fewer than three points enclose nothing; a huge distance gives no coverage.
  if (n < 3) return 1e9;
  double area = 0;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    area += pts[2 * i] * pts[2 * j + 1] - pts[2 * j] * pts[2 * i + 1];
  }
  // The sum is twice the signed area; its sign flips the normals, which lets either winding work.
  double sign = area >= 0 ? 1 : -1;
  double d = -1e9;
  for (size_t i = 0; i < n; ++i) {
    size_t j = (i + 1) % n;
    double ex = pts[2 * j] - pts[2 * i], ey = pts[2 * j + 1] - pts[2 * i + 1];
    double len = std::hypot(ex, ey);
    // A repeated point makes an edge without a direction, and its length would be a zero divisor
    // below.
    if (len <= 0) continue;
    // outward normal for counterclockwise order in y-down coordinates
    double nx = ey / len * sign, ny = -ex / len * sign;
    d = std::max(d, (x - pts[2 * i]) * nx + (y - pts[2 * i + 1]) * ny);
  }
  return d;
}

// A star is not convex, so it is the union (smallest distance) of five pieces that sd_convex can
// take. They are convex while r_out is more than about 0.81 r_in.
double sd_star(double x, double y, double cx, double cy, double r_out, double r_in) {
  double d = 1e9;
  // Five kites: centre, inner point, outer point, inner point.
  for (int k = 0; k < 5; ++k) {
    // Starts at -90 degrees, which is straight up because y runs down.
    double a = -kPi / 2 + k * 2 * kPi / 5;
    double a0 = a - kPi / 5, a1 = a + kPi / 5;
    std::vector<double> kite = {cx, cy, cx + r_in * std::cos(a0), cy + r_in * std::sin(a0), cx + r_out * std::cos(a),
                                cy + r_out * std::sin(a), cx + r_in * std::cos(a1), cy + r_in * std::sin(a1)};
    d = std::min(d, sd_convex(x, y, kite));
  }
  return d;
}

// c is straight and the pixel premultiplied: white at amount 0.5 on a clear pixel stores 0.5 in
// all four channels. Pixels off the canvas are dropped, so callers need not clip.
void Canvas::over(int x, int y, RGBA c, double amount) {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
  double a = std::clamp(c.a * amount, 0.0, 1.0);
  if (a <= 0) return;
  float* p = &px_[(static_cast<size_t>(y) * w_ + x) * 4];
  double k = 1 - a;
  p[0] = static_cast<float>(c.r * a + p[0] * k);
  p[1] = static_cast<float>(c.g * a + p[1] * k);
  p[2] = static_cast<float>(c.b * a + p[2] * k);
  p[3] = static_cast<float>(a + p[3] * k);
}

// Strength is (1 - d/r) to the given power: halfway out, power 2 leaves a quarter of c's alpha. r
// must be above zero, as it is divided by.
void Canvas::glow(double cx, double cy, double r, RGBA c, double power) {
  int x0 = std::max(0, static_cast<int>(cx - r)), x1 = std::min(w_ - 1, static_cast<int>(cx + r) + 1);
  int y0 = std::max(0, static_cast<int>(cy - r)), y1 = std::min(h_ - 1, static_cast<int>(cy + r) + 1);
  const double inv_r2 = 1.0 / (r * r);
  for (int y = y0; y <= y1; ++y) {
    const double dy = y + 0.5 - cy;
    for (int x = x0; x <= x1; ++x) {
      const double dx = x + 0.5 - cx, d2 = (dx * dx + dy * dy) * inv_r2;
      if (d2 >= 1) continue;
      const double t = 1 - std::sqrt(d2);
      // The common powers without pow(): big glows cover many pixels.
      const double k = power == 2 ? t * t : power == 1.5 ? t * std::sqrt(t) : power == 1 ? t : std::pow(t, power);
      over(x, y, c, k);
    }
  }
}

rt::Image Canvas::image() const {
  rt::Image img(w_, h_);
  for (size_t i = 0; i < img.pixels.size(); ++i) {
    const float* p = &px_[i * 4];
    float a = std::clamp(p[3], 0.0f, 1.0f);
    // A clear pixel has no colour to recover, and its alpha cannot be a divisor.
    if (a <= 0) {
      img.pixels[i] = 0;
      continue;
    }
    const float inv = 1.0f / a;
    auto ch = [inv](float v) { return static_cast<std::uint32_t>(std::clamp(v * inv, 0.0f, 1.0f) * 255.0f + 0.5f); };
    std::uint32_t A = static_cast<std::uint32_t>(a * 255.0f + 0.5f);
    // Red goes in the lowest byte, alpha in the highest: stored (0.5, 0, 0, 0.5) becomes
    // 0x800000FF.
    img.pixels[i] = ch(p[0]) | (ch(p[1]) << 8) | (ch(p[2]) << 16) | (A << 24);
  }
  return img;
}

rt::Image paint_placeholder(int w, int h) {
  Canvas c(w, h);
  double r = std::min(w, h) * 0.2;
  c.fill(rgba(255, 255, 255, 0.85), [&](double x, double y) { return sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, r); });
  return c.image();
}

// ---- letters ----
namespace {

// Strokes on a 4 x 6 grid (x 0..4, y 0..6, y down); each stroke is x0 y0 x1 y1.
const std::map<char, std::vector<int>>& strokes() {
  static const std::map<char, std::vector<int>> s = {
      {'A', {0, 6, 2, 0, 2, 0, 4, 6, 1, 3, 3, 3}},
      {'C', {4, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 5, 0, 5, 1, 6, 1, 6, 4, 6}},
      {'E', {4, 0, 0, 0, 0, 0, 0, 6, 0, 6, 4, 6, 0, 3, 3, 3}},
      {'L', {0, 0, 0, 6, 0, 6, 4, 6}},
      {'M', {0, 6, 0, 0, 0, 0, 2, 3, 2, 3, 4, 0, 4, 0, 4, 6}},
      {'O', {1, 0, 3, 0, 3, 0, 4, 1, 4, 1, 4, 5, 4, 5, 3, 6, 3, 6, 1, 6, 1, 6, 0, 5, 0, 5, 0, 1, 0, 1, 1, 0}},
      {'P', {0, 6, 0, 0, 0, 0, 3, 0, 3, 0, 4, 1, 4, 1, 4, 2, 4, 2, 3, 3, 3, 3, 0, 3}},
      {'R', {0, 6, 0, 0, 0, 0, 3, 0, 3, 0, 4, 1, 4, 1, 4, 2, 4, 2, 3, 3, 3, 3, 0, 3, 2, 3, 4, 6}},
      {'T', {0, 0, 4, 0, 2, 0, 2, 6}},
      {'V', {0, 0, 2, 6, 2, 6, 4, 0}},
      {'G', {4, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 5, 0, 5, 1, 6, 1, 6, 3, 6, 3, 6, 4, 5, 4, 5, 4, 3, 4, 3, 2, 3}},
      {'S', {4, 0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 2, 0, 2, 1, 3, 1, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 4, 5, 3, 6, 3, 6, 0, 6}},
      {'K', {0, 0, 0, 6, 4, 0, 0, 3, 0, 3, 4, 6}},
      {'N', {0, 6, 0, 0, 0, 0, 4, 6, 4, 6, 4, 0}},
      {'I', {2, 0, 2, 6, 1, 0, 3, 0, 1, 6, 3, 6}},
      {'U', {0, 0, 0, 5, 0, 5, 1, 6, 1, 6, 3, 6, 3, 6, 4, 5, 4, 5, 4, 0}},
      {'Y', {0, 0, 2, 3, 4, 0, 2, 3, 2, 3, 2, 6}},
      {'W', {0, 0, 1, 6, 1, 6, 2, 3, 2, 3, 3, 6, 3, 6, 4, 0}},
      {'H', {0, 0, 0, 6, 4, 0, 4, 6, 0, 3, 4, 3}},
      {'D', {0, 0, 0, 6, 0, 0, 3, 0, 3, 0, 4, 2, 4, 2, 4, 4, 4, 4, 3, 6, 3, 6, 0, 6}},
      {'B', {0, 0, 0, 6, 0, 0, 3, 0, 3, 0, 3, 3, 0, 3, 4, 3, 4, 3, 4, 6, 4, 6, 0, 6}},
      {'F', {4, 0, 0, 0, 0, 0, 0, 6, 0, 3, 3, 3}},
      {'X', {0, 0, 4, 6, 4, 0, 0, 6}},
      {'!', {2, 0, 2, 4, 2, 6, 2, 6}},
  };
  return s;
}

}  // namespace

void speaker_icon(Canvas& c, double cx, double cy, double s) {
  const double x0 = cx - s * 0.55;  // the box's back; the whole sign is centred on the button
  const double neck = x0 + s * 0.26, mouth = x0 + s * 0.56;
  c.fill(kSignWhite, [&](double x, double y) {
    const double box = sd_round_box(x, y, (x0 + neck) / 2, cy, (neck - x0) / 2, s * 0.17, s * 0.04);
    // The cone starts 1 px inside the box, so no seam shows between them.
    const double cone = sd_convex(x, y, {neck - 1, cy - s * 0.17, mouth, cy - s * 0.44, mouth, cy + s * 0.44, neck - 1, cy + s * 0.17});
    double waves = std::min(sd_ring(x, y, mouth, cy, s * 0.24, s * 0.055), sd_ring(x, y, mouth, cy, s * 0.44, s * 0.055));
    const double turn = std::abs(std::atan2(y - cy, x - mouth));
    // Cuts the rings to about 49 degrees (0.85 radians) either side of straight right; s scales
    // the angle to roughly pixels.
    waves = std::max(waves, (turn - 0.85) * s);  // only the arcs in front of the cone
    return std::min({box, cone, waves});
  });
}

std::vector<Stroke> letter_strokes(const char* text, double cx, double cy, double size) {
  const double unit = size / 6.0, adv = unit * 6.0;
  size_t n = std::strlen(text);
  // A letter is 4 units wide and advances 6, so "OK" at size 24 (unit 4) spans 24 + 16 = 40. The
  // test for n keeps the unsigned n - 1 from wrapping.
  double total = n > 0 ? adv * (n - 1) + unit * 4 : 0;
  double x0 = cx - total / 2, y0 = cy - size / 2;
  std::vector<Stroke> segs;
  for (size_t i = 0; i < n; ++i) {
    auto it = strokes().find(text[i]);
    // A character without strokes, such as a space, still takes up its place, since positions come
    // from i.
    if (it == strokes().end()) continue;
    const auto& s = it->second;
    for (size_t k = 0; k + 3 < s.size(); k += 4)
      segs.push_back({x0 + i * adv + s[k] * unit, y0 + s[k + 1] * unit, x0 + i * adv + s[k + 2] * unit, y0 + s[k + 3] * unit});
  }
  return segs;
}

double strokes_distance(const std::vector<Stroke>& segs, double x, double y, double thick) {
  double d = 1e9;
  for (const auto& g : segs) d = std::min(d, sd_segment(x, y, g[0], g[1], g[2], g[3], thick / 2));
  return d;
}

void letters(Canvas& c, const char* text, double cx, double cy, double size, double thick, RGBA colour) {
  const std::vector<Stroke> segs = letter_strokes(text, cx, cy, size);
  // Without strokes the box below would keep its inverted starting values.
  if (segs.empty()) return;
  double bx0 = 1e9, by0 = 1e9, bx1 = -1e9, by1 = -1e9;
  for (const auto& g : segs) {
    bx0 = std::min({bx0, g[0], g[2]});
    by0 = std::min({by0, g[1], g[3]});
    bx1 = std::max({bx1, g[0], g[2]});
    by1 = std::max({by1, g[1], g[3]});
  }
  // Strokes reach thick / 2 beyond their end points; the rest leaves room for soft edges.
  const double pad = thick + 2;
  c.fill_in(bx0 - pad, by0 - pad, bx1 + pad, by1 + pad, colour,
            [&](double x, double y) { return strokes_distance(segs, x, y, thick); });
}

Painter painter_for(const std::string& name) {
  // The first family that knows the name wins, so a name in two families gets the earlier one's
  // picture.
  if (Painter p = play_painter(name)) return p;
  if (Painter p = gui_painter(name)) return p;
  if (Painter p = scenery_painter(name)) return p;
  if (Painter p = screens_painter(name)) return p;
  return {};
}

}  // namespace art
