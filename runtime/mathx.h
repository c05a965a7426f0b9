// Maths in the game's units: angles in degrees, counterclockwise, 0 = right, y grows downward.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace rt {

inline constexpr double kPi = 3.14159265358979323846;

inline double degtorad(double d) { return d * kPi / 180.0; }
inline double radtodeg(double r) { return r * 180.0 / kPi; }

// Cosine and sine of an angle in degrees, exact at multiples of 90.
inline double dcos(double deg) {
  double m = std::fmod(deg, 360.0);
  if (m < 0) m += 360.0;
  if (m == 0.0) return 1.0;
  if (m == 90.0 || m == 270.0) return 0.0;
  if (m == 180.0) return -1.0;
  return std::cos(degtorad(deg));
}
inline double dsin(double deg) { return dcos(deg - 90.0); }

// Direction from (x1, y1) to (x2, y2), 0 to below 360; 0 when the points coincide.
inline double point_direction(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1, dy = y1 - y2;  // y up
  if (dx == 0 && dy == 0) return 0.0;
  double d = radtodeg(std::atan2(dy, dx));
  if (d < 0) d += 360.0;
  if (d >= 360.0) d -= 360.0;
  return d;
}
inline double point_distance(double x1, double y1, double x2, double y2) {
  return std::hypot(x2 - x1, y2 - y1);
}
inline double lengthdir_x(double len, double dir) { return len * dcos(dir); }
inline double lengthdir_y(double len, double dir) { return -len * dsin(dir); }

// The whole number from lo to hi that v holds; nullopt for anything else (a fraction, a number
// out of the range, NaN), so a number read from a file is never cast to int out of range.
inline std::optional<int> whole_in(double v, int lo, int hi) {
  if (!(v >= lo && v <= hi) || v != std::floor(v)) return std::nullopt;
  return static_cast<int>(v);
}

inline double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }

// The tolerant comparisons: a value built by repeated decimal steps reaches its threshold in the
// step that exact decimal arithmetic gives (0.3 added ten times reaches 3).
inline constexpr double kTolerance = 1e-9;
inline bool approx_eq(double a, double b) { return std::fabs(a - b) <= kTolerance * std::max(1.0, std::fabs(a) + std::fabs(b)); }
inline bool at_least(double a, double b) { return a > b || approx_eq(a, b); }   // a >= b
inline bool at_most(double a, double b) { return a < b || approx_eq(a, b); }    // a <= b
inline bool above(double a, double b) { return a > b && !approx_eq(a, b); }     // a > b
inline bool below(double a, double b) { return a < b && !approx_eq(a, b); }     // a < b

}  // namespace rt
