#include "play/ribbon.h"

#include <algorithm>

#include "runtime/draw.h"
#include "runtime/mathx.h"

void draw_trail(TrailHistory& ArrayTrail, int length, double width, rt::Colour colour, int picture, double taper,
                double alpha, double x, double y) {
  if (length < 1) length = 1;
  auto& rows = ArrayTrail;
  if (rows.empty()) rows.emplace_back();
  rows[0].x = x;
  rows[0].y = y;
  const int held = static_cast<int>(rows.size());
  rows[0].d = held > 1 ? rt::point_distance(rows[0].x, rows[0].y, rows[1].x, rows[1].y) + rows[1].d : 0.0;

  // The engine's strips carry no texture, so a picture is not drawn (every caller passes none);
  // the distance d stays in the history as the texture coordinate along the ribbon.
  (void)picture;
  static std::vector<rt::Vertex> strip;
  strip.clear();
  const int n = std::min(held - 1, length);
  double dir = 0;
  for (int i = 0; i < n; ++i) {
    const TrailRow& a = rows[static_cast<size_t>(i)];
    const TrailRow& b = rows[static_cast<size_t>(i) + 1];
    if (a.x != b.x || a.y != b.y) dir = rt::point_direction(a.x, a.y, b.x, b.y);
    const double half = width / 2 - (static_cast<double>(i + 1) / n) * (width / 2) * taper;
    const double va = std::min(1.0, 2 * (static_cast<double>(n - i) / n) * alpha);
    strip.push_back({a.x + rt::lengthdir_x(half, dir + 90), a.y + rt::lengthdir_y(half, dir + 90), colour, va});
    strip.push_back({a.x + rt::lengthdir_x(half, dir - 90), a.y + rt::lengthdir_y(half, dir - 90), colour, va});
  }
  rt::draw_triangle_strip(strip);

  // Shift from the oldest end so that nothing is overwritten before it is copied.
  const int m = std::min(held, length);
  if (static_cast<int>(rows.size()) < m + 1) rows.resize(static_cast<size_t>(m) + 1);
  for (int k = m; k >= 1; --k) rows[static_cast<size_t>(k)] = rows[static_cast<size_t>(k) - 1];
}
