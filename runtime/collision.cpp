/*
 * Places an instance's mask as four corners and tests such shapes against each other or against a
 * point. mask_shape() scales the box about the sprite's origin, turns it and moves it to the given
 * position, then derives the bounding box and the axis_aligned flag that allow the cheap tests.
 * Turned rectangles use separating axes: they are apart exactly when their projections on some
 * edge normal of either one are apart.
 */
#include "runtime/collision.h"

#include <algorithm>
#include <cmath>

#include "runtime/assets.h"
#include "runtime/instance.h"
#include "runtime/mathx.h"

namespace rt {
namespace {

// Overlaps up to this size count as touching, which absorbs rounding in turned corners. Keep it
// equal to eps in shapes_overlap(), so turned and straight shapes agree.
constexpr double kEps = 1e-7;

bool is_right_angle(double angle) {
  double m = std::fmod(angle, 90.0);
  if (m < 0) m += 90.0;
  // Both ends are tested because an angle just under a right angle leaves a remainder close to 90,
  // not 0.
  return m < 1e-9 || 90.0 - m < 1e-9;
}

// The axis must have unit length, so that the interval is in pixels and kEps keeps its meaning.
void project(const Shape& s, double ax, double ay, double& lo, double& hi) {
  lo = hi = s.cx[0] * ax + s.cy[0] * ay;
  for (int i = 1; i < 4; ++i) {
    double p = s.cx[i] * ax + s.cy[i] * ay;
    lo = std::min(lo, p);
    hi = std::max(hi, p);
  }
}

bool separated_on_axes_of(const Shape& a, const Shape& b) {
  // Two neighbouring edges are enough, since opposite sides of a rectangle are parallel.
  for (int i = 0; i < 2; ++i) {
    double ex = a.cx[i + 1] - a.cx[i], ey = a.cy[i + 1] - a.cy[i];
    double len = std::hypot(ex, ey);
    if (len == 0) continue;
    double ax = -ey / len, ay = ex / len;
    double alo, ahi, blo, bhi;
    project(a, ax, ay, alo, ahi);
    project(b, ax, ay, blo, bhi);
    if (!(ahi > blo + kEps && bhi > alo + kEps)) return true;
  }
  return false;
}

}  // namespace

Shape mask_shape(const Instance& inst, double px, double py) {
  Shape s;
  int index = inst.mask_index >= 0 ? inst.mask_index : inst.sprite_index;
  const SpriteInfo* info = sprite_get(index);
  if (!info) return s;
  MaskBox m = info->mask;
  if (m.right <= m.left || m.bottom <= m.top) m = MaskBox{0, 0, double(info->width), double(info->height)};
  double l = (m.left - info->xorigin) * inst.image_xscale, r = (m.right - info->xorigin) * inst.image_xscale;
  double t = (m.top - info->yorigin) * inst.image_yscale, b = (m.bottom - info->yorigin) * inst.image_yscale;
  // A negative scale mirrors the box and reverses its edges: 0 to 10 with origin 4 and scale -1
  // gives l = 4, r = -6, swapped to -6 and 4.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  // A scale of zero leaves no area, and the shape is returned still invalid.
  if (r - l <= 0 || b - t <= 0) return s;
  double c = dcos(inst.image_angle), sn = dsin(inst.image_angle);
  const double lx[4] = {l, r, r, l}, ly[4] = {t, t, b, b};
  for (int i = 0; i < 4; ++i) {
    // turned counterclockwise on screen (y down)
    s.cx[i] = px + lx[i] * c + ly[i] * sn;
    s.cy[i] = py - lx[i] * sn + ly[i] * c;
  }
  s.left = *std::min_element(s.cx.begin(), s.cx.end());
  s.right = *std::max_element(s.cx.begin(), s.cx.end());
  s.top = *std::min_element(s.cy.begin(), s.cy.end());
  s.bottom = *std::max_element(s.cy.begin(), s.cy.end());
  s.axis_aligned = is_right_angle(inst.image_angle);
  s.valid = true;
  return s;
}

// Does not look at valid; shapes_overlap() checks that and the bounding boxes first.
bool shapes_overlap_turned(const Shape& a, const Shape& b) {
  return !separated_on_axes_of(a, b) && !separated_on_axes_of(b, a);
}

bool shape_contains(const Shape& s, double px, double py) {
  if (!s.valid) return false;
  if (s.axis_aligned) return px >= s.left && px < s.right && py >= s.top && py < s.bottom;
  // inside all four edges (corners go around the rectangle)
  bool pos = false, neg = false;
  for (int i = 0; i < 4; ++i) {
    int j = (i + 1) % 4;
    // The sign tells on which side of the edge the point lies; mixed signs over the four edges
    // mean it is outside.
    double cross = (s.cx[j] - s.cx[i]) * (py - s.cy[i]) - (s.cy[j] - s.cy[i]) * (px - s.cx[i]);
    if (cross > 0) pos = true;
    if (cross < 0) neg = true;
  }
  return !(pos && neg);
}

}  // namespace rt
