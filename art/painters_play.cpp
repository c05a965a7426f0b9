// Pictures of the board: the square, its trail, walls, collectibles, the gate, portals,
// lasers and their glows. Glows are white or lightly coloured so tints and additive drawing
// give them their final colour.
#include <map>

#include "art/paint.h"

namespace art {
namespace {

// Draws sprites from distance formulas instead of loaded image files. A typical painter makes a
// Canvas of the asked width and height, colours its pixels from their distance to a shape, and
// returns the image. play_painter is the way in: it looks a sprite name up in the table from
// painters() and hands back a function, which draws only when it is called with a size and a
// frame. Table entries either draw in place or pass a colour and a falloff to shared helpers such
// as radial, ring and rising. Steps on one canvas build up in order, so later fills and glows lie
// over earlier ones.
const RGBA kWhite{1, 1, 1, 1};
const RGBA kCyan = rgba(120, 236, 255);
const RGBA kWarm = rgba(255, 214, 130);
const RGBA kRed = rgba(255, 64, 56);

// The square: a white rounded square, a little cooler towards its bottom edge.
rt::Image square(int w, int h, int) {
  Canvas c(w, h);
  // The corner radius follows the shorter side, so the look holds at other sizes: a 50 x 50
  // picture gets corners of 11 px.
  double r = std::min(w, h) * 0.22;
  c.shade([&](double x, double y) {
    // The box stops 2 px short of the picture's edge, which leaves room for the softened outline
    // that cover gives.
    double sd = sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 2, r);
    RGBA col = mix(kWhite, rgba(222, 238, 248), y / h);
    return with_alpha(col, cover(sd));
  });
  return c.image();
}

// A soft round light.
rt::Image radial(int w, int h, RGBA col, double power, double core = 0) {
  Canvas c(w, h);
  double r = std::min(w, h) / 2.0;
  c.glow(w / 2.0, h / 2.0, r, col, power);
  // The white core goes on after the coloured light so that it brightens the middle. Its size is a
  // share of the full radius: with core 0.3 and a 100 px picture it reaches 15 px out of 50. The
  // default of 0 leaves it out.
  if (core > 0) c.glow(w / 2.0, h / 2.0, r * core, kWhite, 1.5);
  return c.image();
}

// A ring of light.
rt::Image ring(int w, int h, RGBA col, double thick) {
  Canvas c(w, h);
  // The ring sits 2.5 thicknesses inside the edge, because its halo needs that room to fade. In a
  // 100 px picture with thick 2.5 the edge is at 50 and the ring at 43.75.
  double r = std::min(w, h) / 2.0 - thick * 2.5;
  const double edge = std::min(w, h) / 2.0;
  c.shade([&](double x, double y) {
    double dist = std::hypot(x - w / 2.0, y - h / 2.0), d = std::abs(dist - r);
    // A soft core (so the ring stays smooth when drawn many times its size) and a halo that
    // dies out before the picture's edge, so no box shows around a large ring.
    double a = std::exp(-(d / (thick * 0.8)) * (d / (thick * 0.8))) + 0.5 * std::exp(-d / thick);
    // The fade starts outside the ring line, so it trims only the halo. With edge 50 and thick 2.5
    // it runs from 45 to 49.5, and the corners, which lie farther out, end up fully clear.
    a *= 1 - smooth(edge - thick * 2, edge - 0.5, dist);
    return with_alpha(col, std::min(1.0, a));
  });
  return c.image();
}

// Light across a wall's thickness: a bright core line and a soft glow either side.
// The glow dies out at 11 px, the edge of a wall's 22 px band, so no seam shows along it.
double wall_profile(double d) {
  // Takes the distance from the wall's middle line in pixels. Core and glow overlap near the line,
  // so their sum is capped at 1. At 5 px the glow gives 0.55 * exp(-5 / 3.5), about 0.13. Straight
  // walls and border_corner share this profile, so a change here keeps their joins matched.
  return std::min(1.0, cover(d - 1.5) + 0.55 * std::exp(-d / 3.5) * (1 - smooth(7.0, 11.0, d)));
}

// One function serves both directions. The flag says which way the wall runs, and the distance is
// taken across it, so the light is the same at each point along its length.
rt::Image wall(int w, int h, bool horizontal) {
  Canvas c(w, h);
  c.shade([&](double x, double y) {
    double d = horizontal ? std::abs(y - h / 2.0) : std::abs(x - w / 2.0);
    return with_alpha(kWhite, wall_profile(d));
  });
  return c.image();
}

// A vertical streak: narrow across, fading to both ends.
rt::Image streak(int w, int h, RGBA col, double sharp) {
  Canvas c(w, h);
  c.shade([&](double x, double y) {
    // Both offsets run from -1 at one edge to 1 at the other, so the streak's shape scales with
    // the picture.
    double u = (x - w / 2.0) / (w / 2.0), v = (y - h / 2.0) / (h / 2.0);
    // A larger sharp gives a thinner line: halfway to the side, 3 leaves about 0.47 of the light
    // and 12 about 0.05. The second factor is 1 at mid-height and reaches 0 at the top and bottom.
    double a = std::exp(-u * u * sharp) * std::max(0.0, 1 - v * v);
    return with_alpha(col, a);
  });
  return c.image();
}

// Light rising from the picture's bottom edge, soft at its sides.
rt::Image rising(int w, int h, RGBA col, double power) {
  Canvas c(w, h);
  c.shade([&](double x, double y) {
    double u = (x - w / 2.0) / (w / 2.0);
    // The power sets how closely the light hugs the bottom. At half height 0.8 leaves about 0.57
    // and 2.0 leaves 0.25, both before the side fade. The sides reach 0 at the picture's edges.
    double a = std::pow(y / h, power) * std::max(0.0, 1 - u * u);
    return with_alpha(col, a);
  });
  return c.image();
}

// A trail bar: stretched along its length, so all its shape runs across.
rt::Image trail_bar(int w, int h, RGBA col, double fill) {
  Canvas c(w, h);
  c.shade([&](double x, double) {
    double d = std::min(x, w - x);  // distance from the nearer side
    // The outer 4 px hold a faint rim. Since 2 - d turns negative past 2 px, the rim shows at a
    // quarter strength between about 2 and 4 px and clears towards the side.
    if (d < 4) return with_alpha(col, 0.25 * cover(2 - d));
    double edge = std::exp(-(d - 4) / 3.0);
    // The border just inside the rim is the brightest part and whitest too. With fill 0.45 the sum
    // at d = 4 is 1.05, capped to 1, and by d = 10 it has dropped to about 0.53, close to the
    // plain fill.
    return with_alpha(mix(col, kWhite, 0.6 * edge), std::min(1.0, fill + 0.6 * edge));
  });
  return c.image();
}

// Painted from the back forwards: red halo, dark body, red ring, pale centre. The order matters,
// since the body would hide the ring and the centre if it came later. The sizes all derive from
// the width, so the parts keep their proportions.
rt::Image emitter(int w, int h, int) {
  Canvas c(w, h);
  double cx = w / 2.0, cy = h / 2.0;
  c.glow(cx, cy, w / 2.0, with_alpha(kRed, 0.5), 2);
  double r = w * 0.31;
  c.fill(rgba(52, 50, 62), [&](double x, double y) { return sd_circle(x, y, cx, cy, r); });
  c.fill(kRed, [&](double x, double y) { return sd_ring(x, y, cx, cy, r * 0.8, r * 0.12); });
  c.fill(rgba(255, 190, 180), [&](double x, double y) { return sd_circle(x, y, cx, cy, r * 0.3); });
  return c.image();
}

// The map is built on the first call and then kept, so references to it stay good for the rest of
// the run. Keys are sprite names and must match them exactly. Only end_effect and portal_sprite
// look at the frame number; the other entries give the same picture for any frame.
const std::map<std::string, Painter>& painters() {
  static const std::map<std::string, Painter> m = {
      {"vumble", square},
      {"player_test", square},
      {"real_player", square},
      {"vumble_stuff", square},
      {"player_glow",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           // The box is fixed at 50 x 50 px whatever the picture's size. The light outside reaches
           // 20 px farther, so the picture needs 90 px a side to show all of it.
           double sd = sd_round_box(x, y, w / 2.0, h / 2.0, 25, 25, 12);
           if (sd < 0) return RGBA{1, 1, 1, 0.12 * std::exp(sd / 6.0)};
           // Outside the box the light falls from 0.5 at the edge to 0.125 at 10 px and 0 at 20
           // px. Inside, the branch above starts at only 0.12 and dims towards the middle, which
           // keeps the centre almost clear.
           return with_alpha(kWhite, 0.5 * std::pow(std::max(0.0, 1 - sd / 20.0), 2));
         });
         return c.image();
       }},
      {"eye",
       [](int w, int h, int) {
         Canvas c(w, h);
         // The corner radius equals the half width, so the ends are fully round and the eye is an
         // upright capsule, 7 x 13 px.
         c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, w / 2.0, h / 2.0, 3.5, 6.5, 3.5); });
         return c.image();
       }},
      {"eye_white",
       [](int w, int h, int) {
         Canvas c(w, h);
         // A tall pupil filling most of the frame: the ending shows it alone, large, on black.
         c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, w / 2.0, h / 2.0, w * 0.2, h * 0.42, w * 0.2); });
         return c.image();
       }},
      {"smile",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.fill(kWhite, [&](double x, double y) {
           // The ring is centred on the top edge, so only its lower half falls inside the picture,
           // and that arc is the smile. Its radius uses the smaller of half the width and the full
           // height, so it fits either way.
           double d = sd_ring(x, y, w / 2.0, 0, std::min(w / 2.0, double(h)) * 0.8, 2.5);
           // Taking the larger distance cuts away what lies above y = 4, which gives the two ends
           // of the mouth a clean, level finish.
           return y < 4 ? std::max(d, 4 - y) : d;
         });
         return c.image();
       }},
      {"shadow",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           // The 8 px inset matches the outer limit of the fade below. The shadow is at its full
           // 0.38 from 6 px inside the box and reaches 0 at 8 px outside, the middle of each
           // picture edge, so it isn't cut off.
           double sd = sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 8, h / 2.0 - 8, 10);
           return RGBA{0, 0, 0, 0.38 * (1 - smooth(-6, 8, sd))};
         });
         return c.image();
       }},
      {"dirn",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           double sd = sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0, 3);
           // Opacity runs from 0.75 at the top down to 0.35 at the bottom.
           return with_alpha(kWhite, cover(sd) * (0.75 - 0.4 * y / h));
         });
         return c.image();
       }},
      {"vumble_back_test", [](int w, int h, int) { return trail_bar(w, h, kCyan, 0.45); }},
      {"vumble_back_test2", [](int w, int h, int) { return trail_bar(w, h, rgba(80, 150, 255), 0.28); }},
      {"vumble_back_effect",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           double u = (x - w / 2.0) / (w / 2.0), v = (y - h / 2.0) / (h / 2.0);
           return with_alpha(kCyan, 0.5 * std::max(0.0, 1 - u * u) * std::max(0.0, 1 - v * v));
         });
         return c.image();
       }},
      {"vumble_back2",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 3, h / 2.0 - 3, 9); });
         return c.image();
       }},
      {"wall_up", [](int w, int h, int) { return wall(w, h, true); }},
      {"wall_down", [](int w, int h, int) { return wall(w, h, true); }},
      {"wall_left", [](int w, int h, int) { return wall(w, h, false); }},
      {"wall_right", [](int w, int h, int) { return wall(w, h, false); }},
      {"border_corner",
       [](int w, int h, int) {
         // Joins the core line entering at the left edge's middle to the one leaving at the
         // bottom edge's middle.
         Canvas c(w, h);
         // The arc's centre is the bottom-left corner. A radius of half the height meets the left
         // edge at its middle, and meets the bottom edge at its middle only when the picture is
         // square, so width and height must stay equal.
         double r = h / 2.0;
         c.shade([&](double x, double y) { return with_alpha(kWhite, wall_profile(std::abs(std::hypot(x, y - h) - r))); });
         return c.image();
       }},
      {"border",
       [](int w, int h, int) {
         Canvas c(w, h);
         // Taking the absolute distance and subtracting 1.5 turns a solid box into an outline 3 px
         // wide, centred on the box's border. The same trick draws the frames of portal_sprite and
         // contain.
         c.fill(with_alpha(kWhite, 0.8), [&](double x, double y) {
           return std::abs(sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 3, h / 2.0 - 3, 8)) - 1.5;
         });
         return c.image();
       }},
      {"move_block", square},
      {"move_block_sprite",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 2, 11); });
         c.fill(rgba(0, 0, 0, 0.12), [&](double x, double y) { return sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 8, h / 2.0 - 8, 7); });
         return c.image();
       }},
      {"rube",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.glow(w / 2.0, h / 2.0, w / 2.0, kWarm, 1.1);
         c.fill(rgba(255, 246, 214), [&](double x, double y) { return sd_circle(x, y, w / 2.0, h / 2.0, 6.5); });
         return c.image();
       }},
      {"reach",
       [](int w, int h, int) {
         // The closed gate: a warm diamond frame.
         Canvas c(w, h);
         // The 5 px margin gives the line and its glow room beyond the diamond's four tips.
         double cx = w / 2.0, cy = h / 2.0, r = w / 2.0 - 5;
         c.shade([&](double x, double y) {
           // The sum of the two offsets grows faster than true distance, so it is divided by the
           // square root of 2. With r = 25, a point 35 px to the side has a sum 10 too large but
           // lies about 7.1 px from the line. Without this the frame would come out thinner than
           // its 1.5 px each side.
           double d = std::abs((std::abs(x - cx) + std::abs(y - cy)) / std::sqrt(2.0) - r / std::sqrt(2.0));
           return with_alpha(kWarm, std::min(1.0, cover(d - 1.5) + 0.5 * std::exp(-d / 2.5)));
         });
         c.glow(cx, cy, 7, kWhite, 1.5);
         return c.image();
       }},
      {"end_point2",
       [](int w, int h, int) {
         // A square frame of light; drawn turned 45 degrees it is the open gate's diamond.
         Canvas c(w, h);
         double cx = w / 2.0, cy = h / 2.0;
         c.shade([&](double x, double y) {
           double d = std::abs(sd_round_box(x, y, cx, cy, w / 2.0 - 8, h / 2.0 - 8, 3));
           // White on the line itself turns to the warm colour within a few pixels, so the frame
           // looks hot in the middle and tinted in its glow.
           return with_alpha(mix(kWarm, kWhite, std::exp(-d / 1.5)), std::min(1.0, cover(d - 1.5) + 0.55 * std::exp(-d / 3.0)));
         });
         return c.image();
       }},
      {"glow_gradient", [](int w, int h, int) { return rising(w, h, kWarm, 0.8); }},
      {"glow2", [](int w, int h, int) { return radial(w, h, kWarm, 1.4, 0.3); }},
      {"reach_effect", [](int w, int h, int) { return rising(w, h, rgba(255, 236, 190), 0.7); }},
      {"end_reach_effect", [](int w, int h, int) { return ring(w, h, kWhite, 2.5); }},
      {"reach_active", [](int w, int h, int) { return ring(w, h, kWarm, 2.0); }},
      {"end_effect",
       [](int w, int h, int frame) {
         // A burst: a ring that widens and rays that fade, over twelve pictures.
         Canvas c(w, h);
         // Frames count from 0 to 11, so t runs from 1/12 to exactly 1.
         double t = (frame + 1) / 12.0, cx = w / 2.0, cy = h / 2.0;
         // In a 100 px picture the ring grows from about 11 px to 46 px, which stays inside the
         // edge. The fade ends at 0.15, so the last picture still shows a faint ring.
         double r = 8 + t * (w / 2.0 - 12), fade = 1 - t * 0.85;
         c.shade([&](double x, double y) {
           double dx = x - cx, dy = y - cy, d = std::hypot(dx, dy);
           double ringa = std::exp(-std::abs(d - r) / 2.5) * fade;
           double ang = std::atan2(dy, dx);
           // The absolute cosine peaks eight times round the circle, one ray each 45 degrees, and
           // the power of 24 makes the rays narrow. They end 6 px beyond the ring and so grow with
           // it.
           double rays = std::pow(std::abs(std::cos(ang * 4)), 24) * std::max(0.0, 1 - d / (r + 6)) * fade;
           // The core shrinks from about 15 px to 2 px. The added 2 also keeps the divisor above
           // zero when t reaches 1.
           double core = std::max(0.0, 1 - d / (14 * (1 - t) + 2)) * fade;
           return with_alpha(mix(kWarm, kWhite, 0.5), std::min(1.0, ringa + rays + core));
         });
         return c.image();
       }},
      {"square_effect", [](int w, int h, int) { return rising(w, h, kWhite, 1.2); }},
      {"sphere", [](int w, int h, int) { return rising(w, h, rgba(255, 240, 200), 1.0); }},
      {"portal_begin", [](int w, int h, int) { return rising(w, h, rgba(200, 250, 255), 1.0); }},
      {"glow_part", [](int w, int h, int) { return radial(w, h, kWarm, 1.5, 0.3); }},
      {"portal", [](int w, int h, int) { return ring(w, h, with_alpha(kWhite, 0.5), 1.5); }},
      {"strike_glow", [](int w, int h, int) { return rising(w, h, mix(kCyan, kWhite, 0.5), 1.4); }},
      {"strike_back", [](int w, int h, int) { return rising(w, h, kCyan, 2.0); }},
      {"strike_part", [](int w, int h, int) { return streak(w, h, kWhite, 3); }},
      {"effect", [](int w, int h, int) { return radial(w, h, kWhite, 1.5); }},
      {"part_sprite", [](int w, int h, int) { return streak(w, h, kWarm, 4); }},
      {"shine", [](int w, int h, int) { return streak(w, h, kWhite, 12); }},
      {"complete_flare", [](int w, int h, int) { return radial(w, h, kWhite, 3.0, 0.15); }},
      {"portal_sprite",
       [](int w, int h, int frame) {
         Canvas c(w, h);
         double cx = w / 2.0, cy = h / 2.0;
         // Frame 0 is the base, and any other frame number gives the outer ring, so the two can be
         // drawn as separate layers.
         if (frame == 0) {
           // The turning base: a rounded square frame round a calm bright core (on the level
           // select the current level's number stands on it).
           double hs = w * 0.31;
           c.fill(kWhite, [&](double x, double y) { return std::abs(sd_round_box(x, y, cx, cy, hs, hs, hs * 0.3)) - w * 0.03; });
           c.glow(cx, cy, hs * 0.95, with_alpha(kWhite, 0.5), 1.5);
           c.fill(with_alpha(kWhite, 0.9), [&](double x, double y) { return sd_circle(x, y, cx, cy, w * 0.235); });
         } else {
           // The outer ring with four gaps.
           c.fill(kWhite, [&](double x, double y) {
             double d = sd_ring(x, y, cx, cy, w * 0.42, w * 0.03);
             double a = std::atan2(y - cy, x - cx);
             // The sine of the doubled angle is near zero at right, down, left and up, which
             // places the four gaps. Each is about 10 degrees wide. Adding 3 to the distance
             // pushes those pixels out of the shape, so the push has to outweigh the band's depth.
             double gap = std::abs(std::sin(2 * a)) < 0.18 ? 3.0 : 0.0;
             return d + gap;
           });
         }
         return c.image();
       }},
      {"portal_effect",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0, cy = h / 2.0;
         c.shade([&](double x, double y) {
           double dx = std::abs(x - cx) / (w / 2.0), dy = std::abs(y - cy) / (h / 2.0);
           // Each arm is thin across and fades along its length. The arms and the round light add
           // up to 1.7 at the centre, hence the cap of 1 below.
           double cross = std::exp(-dx * 14) * (1 - dy) + std::exp(-dy * 14) * (1 - dx);
           double round = std::pow(std::max(0.0, 1 - std::hypot(dx, dy)), 2);
           return with_alpha(kWhite, std::min(1.0, 0.6 * cross + 0.5 * round));
         });
         return c.image();
       }},
      {"portal_after",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0, cy = h / 2.0;
         c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, cx, cy, w / 2.0 - 6, h / 2.0 - 6, 4); });
         c.glow(cx, cy, w / 2.0, kWhite, 1.5);
         return c.image();
       }},
      {"port_glow", [](int w, int h, int) { return radial(w, h, kCyan, 2.0, 0.3); }},
      {"port", [](int w, int h, int) { return rising(w, h, kWhite, 0.8); }},
      {"laser", emitter}, {"laser2", emitter}, {"laser3", emitter}, {"laser4", emitter}, {"laser5", emitter},
      {"laser6", emitter}, {"laser7", emitter}, {"laser8", emitter}, {"laser9", emitter}, {"laser10", emitter},
      {"contain",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.fill(rgba(52, 50, 62), [&](double x, double y) { return sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 4, h / 2.0 - 4, 8); });
         c.fill(kRed, [&](double x, double y) { return std::abs(sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 9, h / 2.0 - 9, 5)) - 1.5; });
         return c.image();
       }},
      {"laser_beam", [](int w, int h, int) { return radial(w, h, rgba(255, 90, 80), 1.8, 0.2); }},
      {"circle",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.fill(kWhite, [&](double x, double y) { return sd_circle(x, y, w / 2.0, h / 2.0, w / 2.0 - 2); });
         return c.image();
       }},
      {"laser_gradient",
       [](int w, int h, int) {
         // Points down from its origin at the top edge.
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           double u = (x - w / 2.0) / (w / 2.0);
           // The reverse of rising: full at the top edge, about 0.35 at half height and 0 at the
           // bottom, with the same fade to the sides.
           return with_alpha(kWhite, std::pow(1 - y / h, 1.5) * std::max(0.0, 1 - u * u));
         });
         return c.image();
       }},
      {"laser_part", [](int w, int h, int) { return radial(w, h, rgba(255, 120, 110), 1.4, 0.35); }},
      // The square's probes are masks only.
      {"point", [](int w, int h, int) { return rt::Image(w, h); }},
      {"laser_dirn", [](int w, int h, int) { return rt::Image(w, h); }},
      {"laser_dot", [](int w, int h, int) { return radial(w, h, rgba(255, 150, 140), 1.2, 0.4); }},
      {"laser_sprite",
       [](int w, int h, int) {
         Canvas c(w, h);
         // Only y is used, so each column is alike and the beam can be stretched along its length
         // without a change in look.
         c.shade([&](double, double y) {
           double d = std::abs(y - h / 2.0);
           double core = cover(d - 1.5), glow = std::exp(-d / 3.5);
           // The core is white and solid, and the glow keeps the red. At 5 px from the middle line
           // only the glow is left, at about 0.19.
           return with_alpha(mix(kRed, kWhite, core), std::min(1.0, core + 0.8 * glow));
         });
         return c.image();
       }},
  };
  return m;
}

}  // namespace

// Exact names win, so part_sprite gets its own streak and not the fallback. An empty Painter tells
// the caller that the name isn't known here.
Painter play_painter(const std::string& name) {
  static const auto& m = painters();
  if (auto it = m.find(name); it != m.end()) return it->second;
  // Catches numbered names such as part3 with one shared red light. Only the character right after
  // the prefix is tested, so part12 matches and part_x doesn't. The size test comes before that
  // character is read, and the cast is needed because isdigit isn't defined for negative char
  // values.
  if (name.rfind("part", 0) == 0 && name.size() > 4 && std::isdigit(static_cast<unsigned char>(name[4])))
    return [](int w, int h, int) { return radial(w, h, rgba(255, 120, 110), 1.4, 0.35); };
  return {};
}

}  // namespace art
