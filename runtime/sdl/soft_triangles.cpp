/*
 * Fills triangles straight into the target's 32-bit pixels. Each colour channel and texel
 * coordinate becomes a plane over the output; for each row, the two edges crossing its centre line
 * bound a span, and the values are stepped along it. Each premultiplied result goes through
 * mix_pixel, which blends, adds or copies it onto the pixel there. Rows and spans are cut to the
 * target's clip, which must lie inside its pixels, as the writes rely on it.
 */
#include "runtime/sdl/soft_triangles.h"

#include <algorithm>
#include <cmath>

namespace rt::sdl::soft {
namespace {

inline std::uint32_t ch(std::uint32_t p, int shift) { return (p >> shift) & 0xFFu; }
inline std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// A colour and alpha as a premultiplied pixel, truncated as SDL's blending does.
inline std::uint32_t colour_pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return pack(a, r * a / 255, g * a / 255, b * a / 255);
}

// A premultiplied texel times a colour and alpha: SDL's colour and alpha mod.
inline std::uint32_t tinted_texel(std::uint32_t p, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  // The alpha scales the colour channels too, so the result stays premultiplied. A channel of 200
  // with colour 128 and alpha 128 gives 200 * 128 / 255 = 100, then 100 * 128 / 255 = 50.
  return pack(ch(p, 24) * a / 255, ch(p, 16) * r / 255 * a / 255, ch(p, 8) * g / 255 * a / 255, ch(p, 0) * b / 255 * a / 255);
}

}  // namespace

std::uint32_t mix_pixel(std::uint32_t d, std::uint32_t s, Mode m) {
  if (m == Mode::copy) return s;
  const std::uint32_t sa = s >> 24;
  if (s == 0) return d;
  if (m == Mode::add)
    return pack(ch(d, 24), std::min(255u, ch(d, 16) + ch(s, 16)), std::min(255u, ch(d, 8) + ch(s, 8)), std::min(255u, ch(d, 0) + ch(s, 0)));
  if (sa == 255) return s;
  const std::uint32_t inv = 255 - sa;
  // No clamp is needed while each channel of s is at most its alpha: a larger one could carry into
  // the next channel. 0x80800000 over white has inv = 127 and gives 0xFFFF7F7F.
  return pack(sa + inv * ch(d, 24) / 255, ch(s, 16) + inv * ch(d, 16) / 255, ch(s, 8) + inv * ch(d, 8) / 255, ch(s, 0) + inv * ch(d, 0) / 255);
}

void triangle(Target& dst, const Corner& c0, const Corner& c1, const Corner& c2, const Texels* tex, Mode m) {
  if (!dst.px) return;
  const double area = double(c1.x - c0.x) * (c2.y - c0.y) - double(c2.x - c0.x) * (c1.y - c0.y);
  // Twice the signed area: either winding is drawn, as the planes divide by the same sign. Written
  // as a negation so that a NaN corner is refused as well.
  if (!(std::fabs(area) > 1e-9)) return;
  if (tex && (tex->w <= 0 || tex->h <= 0 || !tex->px)) return;
  // Each value across the triangle is a plane: v(x, y) = v0 + dx * (x - x0) + dy * (y - y0).
  struct Plane { double at0, dx, dy; };
  // With corners (0,0), (10,0), (0,10) and values 0, 255, 0 the area is 100, so dx = 255 * 10 /
  // 100 = 25.5 and dy = 0.
  auto plane = [&](float v0, float v1, float v2) {
    return Plane{v0, ((v1 - v0) * double(c2.y - c0.y) - (v2 - v0) * double(c1.y - c0.y)) / area,
                 ((v2 - v0) * double(c1.x - c0.x) - (v1 - v0) * double(c2.x - c0.x)) / area};
  };
  const Plane pr = plane(c0.r, c1.r, c2.r), pg = plane(c0.g, c1.g, c2.g), pb = plane(c0.b, c1.b, c2.b), pa = plane(c0.a, c1.a, c2.a);
  const Plane pu = plane(c0.u, c1.u, c2.u), pv = plane(c0.v, c1.v, c2.v);
  const double ymin = std::min({c0.y, c1.y, c2.y}), ymax = std::max({c0.y, c1.y, c2.y});
  int y0 = static_cast<int>(std::ceil(ymin - 0.5)), y1 = static_cast<int>(std::ceil(ymax - 0.5));
  y0 = std::max(y0, dst.clip_y0);
  y1 = std::min(y1, dst.clip_y1);
  // The edges with their ends in a fixed order, so two triangles sharing an edge cut each row
  // at the very same place.
  struct Edge { double xa, ya, xb, yb; };
  auto edge = [](const Corner& p, const Corner& q) {
    if (p.y < q.y || (p.y == q.y && p.x < q.x)) return Edge{p.x, p.y, q.x, q.y};
    return Edge{q.x, q.y, p.x, p.y};
  };
  const Edge edges[3] = {edge(c0, c1), edge(c1, c2), edge(c2, c0)};
  // Float steps can drift slightly past 0 or 255, and pack does not mask its arguments, so values
  // are clamped before rounding.
  auto clamp8 = [](float c) { return static_cast<std::uint32_t>(std::clamp(c, 0.0f, 255.0f) + 0.5f); };
  const bool one_colour = c0.r == c1.r && c1.r == c2.r && c0.g == c1.g && c1.g == c2.g && c0.b == c1.b && c1.b == c2.b &&
                          c0.a == c1.a && c1.a == c2.a;
  const std::uint32_t fr = clamp8(c0.r), fg = clamp8(c0.g), fb = clamp8(c0.b), fa = clamp8(c0.a);
  const std::uint32_t flat = colour_pixel(fr, fg, fb, fa);
  // The texel under a pixel's centre, held inside the texels.
  auto texel = [tex](float u, float v) {
    const int tx = std::clamp(static_cast<int>(std::floor(u)), 0, tex->w - 1);
    const int ty = std::clamp(static_cast<int>(std::floor(v)), 0, tex->h - 1);
    const std::uint32_t p = tex->px[static_cast<size_t>(ty) * tex->pitch + tx];
    if (!tex->alpha_only) return p;
    const std::uint32_t a = p >> 24;
    // White premultiplied by its alpha has that alpha in all four channels: 0x80FFFFFF becomes
    // 0x80808080.
    return pack(a, a, a, a);
  };
  for (int y = y0; y < y1; ++y) {
    const double yc = y + 0.5;
    double xs[2];
    int n = 0;
    for (const Edge& e : edges) {
      // The half-open test counts a corner lying exactly on the centre line for one of two edges
      // that meet there going down, not both. Level edges are skipped, which also keeps the
      // division below from being by zero.
      if (e.ya == e.yb || yc < e.ya || yc >= e.yb || n == 2) continue;
      xs[n++] = e.xa + (yc - e.ya) * (e.xb - e.xa) / (e.yb - e.ya);
    }
    if (n < 2) continue;
    if (xs[0] > xs[1]) std::swap(xs[0], xs[1]);
    // A pixel belongs to the span when its centre is at or right of the left cut and left of the
    // right cut: cuts at 2.5 and 5.5 draw pixels 2, 3 and 4.
    int x0 = std::max(static_cast<int>(std::ceil(xs[0] - 0.5)), dst.clip_x0);
    int x1 = std::min(static_cast<int>(std::ceil(xs[1] - 0.5)), dst.clip_x1);
    if (x0 >= x1) continue;
    // Measured from c0 to the centre of the first pixel left after clipping, so a clipped span
    // starts with the right values.
    const double fx = x0 + 0.5 - c0.x, fy = yc - c0.y;
    float u = float(pu.at0 + pu.dx * fx + pu.dy * fy), v = float(pv.at0 + pv.dx * fx + pv.dy * fy);
    const float du = float(pu.dx), dv = float(pv.dx);
    std::uint32_t* d = dst.px + static_cast<size_t>(y) * dst.pitch;
    if (one_colour) {
      // One colour over the whole triangle (a plain shape, or a skewed picture).
      if (!tex) {
        for (int x = x0; x < x1; ++x) d[x] = mix_pixel(d[x], flat, m);
        continue;
      }
      const bool plain = fr == 255 && fg == 255 && fb == 255 && fa == 255;
      for (int x = x0; x < x1; ++x, u += du, v += dv) {
        const std::uint32_t p = texel(u, v);
        // A clear texel changes nothing when blended or added, but a copy must still write it to
        // clear the pixel.
        if (p == 0 && m != Mode::copy) continue;
        d[x] = mix_pixel(d[x], plain ? p : tinted_texel(p, fr, fg, fb, fa), m);
      }
      continue;
    }
    float r = float(pr.at0 + pr.dx * fx + pr.dy * fy), g = float(pg.at0 + pg.dx * fx + pg.dy * fy);
    float b = float(pb.at0 + pb.dx * fx + pb.dy * fy), a = float(pa.at0 + pa.dx * fx + pa.dy * fy);
    const float dr = float(pr.dx), dg = float(pg.dx), db = float(pb.dx), da = float(pa.dx);
    // The steps sit in the loop header so that the continue for a clear texel still advances them.
    for (int x = x0; x < x1; ++x, u += du, v += dv, r += dr, g += dg, b += db, a += da) {
      std::uint32_t s;
      if (tex) {
        const std::uint32_t p = texel(u, v);
        if (p == 0 && m != Mode::copy) continue;
        s = tinted_texel(p, clamp8(r), clamp8(g), clamp8(b), clamp8(a));
      } else {
        s = colour_pixel(clamp8(r), clamp8(g), clamp8(b), clamp8(a));
      }
      if (m == Mode::copy || s != 0) d[x] = mix_pixel(d[x], s, m);
    }
  }
}

}  // namespace rt::sdl::soft
