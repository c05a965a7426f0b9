// Masks: rectangles from the sprite table, placed by origin, scaled and turned.
#pragma once

#include <array>

namespace rt {

class Instance;

struct Shape {
  bool valid = false;
  bool axis_aligned = true;
  double left = 0, top = 0, right = 0, bottom = 0;  // bounding box
  std::array<double, 4> cx{}, cy{};                 // corners, in order around the rectangle
};

// The instance's mask as if it stood at (px, py).
Shape mask_shape(const Instance& inst, double px, double py);
// Strict overlap: shapes that only touch do not overlap.
bool shapes_overlap_turned(const Shape& a, const Shape& b);
inline bool shapes_overlap(const Shape& a, const Shape& b) {
  constexpr double eps = 1e-7;
  if (!a.valid || !b.valid) return false;
  if (!(a.left < b.right - eps && b.left < a.right - eps && a.top < b.bottom - eps && b.top < a.bottom - eps))
    return false;
  if (a.axis_aligned && b.axis_aligned) return true;
  return shapes_overlap_turned(a, b);
}
// A point hits a shape when it lies inside it; left and top edges count, right and bottom do not.
bool shape_contains(const Shape& s, double px, double py);

}  // namespace rt
