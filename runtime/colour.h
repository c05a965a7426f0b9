// Colours are 24-bit values with blue in the top byte and red in the low byte.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt {

using Colour = std::uint32_t;

// Clamping before the shift keeps a channel from spilling into its neighbour: rgb(300, -5, 16)
// gives 0x1000FF.
inline constexpr Colour rgb(int r, int g, int b) {
  return static_cast<Colour>((std::clamp(b, 0, 255) << 16) | (std::clamp(g, 0, 255) << 8) | std::clamp(r, 0, 255));
}
inline constexpr int colour_red(Colour c) { return c & 0xFF; }
inline constexpr int colour_green(Colour c) { return (c >> 8) & 0xFF; }
inline constexpr int colour_blue(Colour c) { return (c >> 16) & 0xFF; }

inline constexpr Colour c_white = rgb(255, 255, 255);
inline constexpr Colour c_black = rgb(0, 0, 0);
inline constexpr Colour c_red = rgb(255, 0, 0);

// Hue, saturation and value on 0 to 255 scales.
inline Colour hsv(double h, double s, double v) {
  // Hue is a circle, so it wraps where the other two are clamped: -64 becomes 192.
  h = std::fmod(h, 256.0);
  if (h < 0) h += 256.0;
  double hh = h / 256.0 * 6.0;  // 0..6
  double ss = std::clamp(s, 0.0, 255.0) / 255.0, vv = std::clamp(v, 0.0, 255.0) / 255.0;
  // A tiny negative hue can round to exactly 256 above, making hh 6; the remainder brings that
  // back to sector 0.
  int i = static_cast<int>(std::floor(hh)) % 6;
  double f = hh - std::floor(hh);
  // For hue 64 at full saturation and value, hh is 1.5, so i is 1, f and q are 0.5 and p is 0: the
  // result is rgb(128, 255, 0).
  double p = vv * (1 - ss), q = vv * (1 - ss * f), t = vv * (1 - ss * (1 - f));
  double r = 0, g = 0, b = 0;
  switch (i) {
    case 0: r = vv; g = t; b = p; break;
    case 1: r = q; g = vv; b = p; break;
    case 2: r = p; g = vv; b = t; break;
    case 3: r = p; g = q; b = vv; break;
    case 4: r = t; g = p; b = vv; break;
    default: r = vv; g = p; b = q; break;
  }
  auto to = [](double x) { return static_cast<int>(std::lround(x * 255.0)); };
  return rgb(to(r), to(g), to(b));
}

// Mixes each channel separately. A t outside 0 to 1 goes past the end colours until rgb() clamps
// it: from 100 to 200 at t = 2 gives 300, stored as 255.
inline Colour merge_colour(Colour a, Colour b, double t) {
  auto m = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
  return rgb(m(colour_red(a), colour_red(b)), m(colour_green(a), colour_green(b)), m(colour_blue(a), colour_blue(b)));
}

}  // namespace rt
