// Pictures of the menus and the story screens: the title's parallax layers and its buttons, the
// splash's notice backdrop and second triangle, the level select's buttons and arrows, the
// credits' track lines, the ending's sky, and the editor's older save button.
// The big backdrops are painted once, when first shown (lazily, then cached by the renderer);
// their shapes are filled only over the bounding boxes they cover, so painting them stays cheap.
#include <array>
#include <cstdint>
#include <map>

#include "art/paint.h"

namespace art {
namespace {

const RGBA kWhite{1, 1, 1, 1};
const RGBA kCyan = rgba(120, 230, 255);
const RGBA kWarm = rgba(255, 206, 110);
const RGBA kRim = rgba(150, 232, 255);

struct Rand {
  std::uint32_t s;
  double next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return (s & 0xFFFFFF) / double(0x1000000);
  }
};

void note_icon(Canvas& c, double cx, double cy, double s) {
  c.fill(kWhite, [&](double x, double y) {
    double head1 = sd_round_box(x, y, cx - s * 0.32, cy + s * 0.32, s * 0.16, s * 0.12, s * 0.12);
    double head2 = sd_round_box(x, y, cx + s * 0.22, cy + s * 0.22, s * 0.16, s * 0.12, s * 0.12);
    double stem1 = sd_segment(x, y, cx - s * 0.18, cy + s * 0.32, cx - s * 0.18, cy - s * 0.38, s * 0.05);
    double stem2 = sd_segment(x, y, cx + s * 0.36, cy + s * 0.22, cx + s * 0.36, cy - s * 0.48, s * 0.05);
    double beam = sd_segment(x, y, cx - s * 0.18, cy - s * 0.38, cx + s * 0.36, cy - s * 0.48, s * 0.09);
    return std::min({head1, head2, stem1, stem2, beam});
  });
}

// ---- the splash ----

rt::Image outline_triangle(int w, int h) {
  Canvas c(w, h);
  double cx = w / 2.0, cy = h / 2.0, r = w * 0.45;
  std::vector<double> tri = {cx, cy - r, cx + r * 0.866, cy + r * 0.5, cx - r * 0.866, cy + r * 0.5};
  c.fill(kWhite, [&](double x, double y) { return std::abs(sd_convex(x, y, tri) + w * 0.06) - w * 0.06; });
  return c.image();
}

// The notice's backdrop: a pale, softly lit page the black words read well on.
rt::Image notice_back(int w, int h) {
  Canvas c(w, h);
  c.shade([&](double x, double y) {
    double u = (x - w / 2.0) / (w / 2.0), v = (y - h * 0.45) / (h / 2.0);
    double l = 0.97 - 0.09 * std::min(1.0, (u * u + v * v) * 0.5);
    return RGBA{l, l * 1.0, std::min(1.0, l * 1.02), 1};
  });
  c.glow(w * 0.2, h * 0.15, w * 0.6, with_alpha(rgba(200, 240, 255), 0.35), 1.6);
  c.glow(w * 0.85, h * 0.85, w * 0.7, with_alpha(rgba(255, 232, 200), 0.35), 1.6);
  return c.image();
}

// ---- the title's layers (720 x 1280, shown through a 720 x 1280 view) ----

// Layer 0: the backdrop the hue tints; light at the top, deeper toward the bottom, with faint
// diagonal lines.
rt::Image title_sky(int w, int h) {
  Canvas c(w, h);
  c.shade([&](double x, double y) {
    double l = 1.0 - 0.42 * (y / h) + 0.025 * std::sin((x + y) * 2 * kPi / 24.0);
    l = std::clamp(l, 0.0, 1.0);
    return RGBA{l, l, l, 1};
  });
  return c.image();
}

// Layer 1 (offset 250 to the right): a large soft moon and the stars near it.
rt::Image title_moon(int w, int h) {
  Canvas c(w, h);
  const double mx = 260, my = 165, mr = 80;
  c.glow(mx, my, mr * 3.2, with_alpha(rgba(190, 235, 255), 0.45), 2.2);
  c.fill_in(mx - mr - 2, my - mr - 2, mx + mr + 2, my + mr + 2, rgba(236, 248, 255),
            [&](double x, double y) { return sd_circle(x, y, mx, my, mr); });
  // Its soft craters.
  const double craters[][3] = {{-30, -20, 22}, {28, 30, 16}, {-10, 45, 10}, {40, -38, 9}};
  for (const auto& k : craters) c.glow(mx + k[0], my + k[1], k[2], with_alpha(rgba(170, 200, 225), 0.6), 1.2);
  Rand r{17};
  for (int i = 0; i < 60; ++i) {
    double x = r.next() * w, y = r.next() * h * 0.55, s = 0.6 + 1.8 * r.next();
    if (std::hypot(x - mx, y - my) < mr * 1.6) continue;
    c.glow(x, y, s * 3, with_alpha(kWhite, 0.5 + 0.5 * r.next()), 1.6);
  }
  return c.image();
}

// The board of the title's picture: 4 x 4 cells of `cell` px centred on (bx, by) in layer 2's
// picture (offset -100, 350), so it stands below the game's name.
constexpr double kBoardX = 460, kBoardY = 420, kCell = 88;
constexpr int kBoardN = 4;
double cell_x(int i) { return kBoardX + (i - (kBoardN - 1) / 2.0) * kCell; }
double cell_y(int j) { return kBoardY + (j - (kBoardN - 1) / 2.0) * kCell; }

// Layer 2: the board with its square, trail and gate.
rt::Image title_board(int w, int h) {
  Canvas c(w, h);
  const double half = kCell * kBoardN / 2.0;
  // The shadow dies out inside the picture (it is 720 wide), so no edge of it shows beside the board.
  c.glow(kBoardX, kBoardY, std::min(half * 1.9, w - kBoardX - 2), rgba(0, 0, 0, 0.45), 1.4);
  c.fill_in(kBoardX - half - 12, kBoardY - half - 12, kBoardX + half + 12, kBoardY + half + 12, rgba(14, 18, 32, 0.9),
            [&](double x, double y) { return sd_round_box(x, y, kBoardX, kBoardY, half + 8, half + 8, 22); });
  for (int i = 0; i < kBoardN; ++i)
    for (int j = 0; j < kBoardN; ++j) {
      double cx = cell_x(i), cy = cell_y(j);
      c.fill_in(cx - kCell / 2, cy - kCell / 2, cx + kCell / 2, cy + kCell / 2, rgba(40, 50, 76, 0.9),
                [&](double x, double y) { return sd_round_box(x, y, cx, cy, kCell / 2 - 5, kCell / 2 - 5, 10); });
    }
  // The rim walls.
  c.fill_in(kBoardX - half - 12, kBoardY - half - 12, kBoardX + half + 12, kBoardY + half + 12, with_alpha(kWhite, 0.9),
            [&](double x, double y) { return std::abs(sd_round_box(x, y, kBoardX, kBoardY, half + 4, half + 4, 18)) - 2.2; });
  // The trail: the square came along the bottom row, then up the right column.
  const double sx = cell_x(3), sy = cell_y(1), tx0 = cell_x(0), ty = cell_y(3);
  c.fill_in(tx0 - kCell / 2, sy - kCell / 2, sx + kCell / 2, ty + kCell / 2, with_alpha(kCyan, 0.55), [&](double x, double y) {
    return std::min(sd_segment(x, y, tx0, ty, sx, ty, kCell * 0.3), sd_segment(x, y, sx, ty, sx, sy, kCell * 0.3));
  });
  // The gate, a warm ring two cells to the left of the square.
  const double gx = cell_x(1), gy = cell_y(1);
  c.fill_in(gx - kCell / 2, gy - kCell / 2, gx + kCell / 2, gy + kCell / 2, kWarm,
            [&](double x, double y) { return sd_ring(x, y, gx, gy, kCell * 0.24, 4); });
  c.fill_in(gx - kCell / 2, gy - kCell / 2, gx + kCell / 2, gy + kCell / 2, rgba(255, 240, 200),
            [&](double x, double y) { return sd_circle(x, y, gx, gy, kCell * 0.08); });
  // The square with its eye, looking toward the gate.
  const double q = kCell * 0.36;
  c.fill_in(sx - q - 6, sy - q - 6, sx + q + 6, sy + q + 6, kWhite,
            [&](double x, double y) { return sd_round_box(x, y, sx, sy, q, q, q * 0.32); });
  c.fill_in(sx - q, sy - q, sx + q, sy + q, rgba(20, 24, 36), [&](double x, double y) {
    return sd_round_box(x, y, sx - q * 0.25, sy - q * 0.05, q * 0.12, q * 0.28, q * 0.12);
  });
  return c.image();
}

// Layer 3 (same place as layer 2, its alpha flickers): the lights of the board.
rt::Image title_lights(int w, int h) {
  Canvas c(w, h);
  const double sx = cell_x(3), sy = cell_y(1), gx = cell_x(1), gy = cell_y(1);
  c.glow(sx, sy, kCell * 1.6, with_alpha(kCyan, 0.7), 2.0);
  for (int i = 0; i < kBoardN; ++i) c.glow(cell_x(i), cell_y(3), kCell * 0.9, with_alpha(kCyan, 0.45), 2.0);
  c.glow(sx, cell_y(2), kCell * 0.9, with_alpha(kCyan, 0.45), 2.0);
  c.glow(gx, gy, kCell * 1.4, with_alpha(kWarm, 0.8), 2.0);
  return c.image();
}

// Layer 4 (offset 0, 100): the game's name.
rt::Image title_name(int w, int h) {
  Canvas c(w, h);
  const double cx = w / 2.0, cy = 230;
  // The name ends clear of the settings column that opens at the right (x 610 and on).
  c.glow(cx, cy, 270, with_alpha(kCyan, 0.28), 2.2);
  letters(c, "VUMBLY", cx + 3, cy + 4, 76, 16, rgba(0, 20, 40, 0.45));
  letters(c, "VUMBLY", cx, cy, 76, 13, kWhite);
  c.fill_in(cx - 170, cy + 58, cx + 170, cy + 74, with_alpha(kCyan, 0.9),
            [&](double x, double y) { return sd_round_box(x, y, cx, cy + 66, 120, 3, 3); });
  return c.image();
}

// Layer 5 (offset 0, 500): the dark hills in front, grass on their ridge and two small trees.
// The layer sways with the orbit and repeats sideways, so the ridge runs on round its edges.
rt::Image title_hills(int w, int h) {
  Canvas c(w, h);
  auto ridge = [&](double x) { return 650 + 34 * std::sin(x / w * 2 * kPi + 0.6) + 14 * std::sin(x / w * 2 * kPi * 3); };
  const double top = 590, bottom = 1000;
  c.shade_in(0, top, w, bottom, [&](double x, double y) {
    double d = ridge(x) - y;  // positive above the ridge
    double a = cover(d) * (1 - smooth(860, bottom, y));
    RGBA col = mix(rgba(26, 34, 58), rgba(10, 12, 24), smooth(ridge(x), ridge(x) + 160, y));
    // A rim of light along the ridge.
    col = mix(col, rgba(120, 200, 230), 0.6 * std::exp(-std::max(0.0, y - ridge(x)) / 3.0));
    return with_alpha(col, a);
  });
  Rand r{5};
  for (int i = 0; i < 150; ++i) {
    double bx = 12 + r.next() * (w - 24), by = ridge(bx) + 3, len = 10 + 22 * r.next(), lean = (r.next() - 0.5) * 14;
    RGBA col = mix(rgba(30, 90, 70), rgba(120, 210, 150), r.next());
    c.fill_in(bx - 12, by - len - 2, bx + 12, by + 2, col, [&](double x, double y) {
      double t = std::clamp((by - y) / len, 0.0, 1.0);
      return sd_segment(x, y, bx, by, bx + lean, by - len, 2.2 * (1 - 0.8 * t));
    });
  }
  // Two small trees with pink crowns.
  const double trees[][2] = {{110, 58}, {600, 46}};
  for (const auto& t : trees) {
    const double tx = t[0], crown = t[1], ty = ridge(tx);
    c.fill_in(tx - 8, ty - crown * 2.2, tx + 8, ty + 4, rgba(70, 48, 40),
              [&](double x, double y) { return sd_segment(x, y, tx, ty + 2, tx, ty - crown * 1.6, 5); });
    Rand rc{static_cast<std::uint32_t>(tx) + 3};
    for (int k = 0; k < 12; ++k) {
      double a = rc.next() * 2 * kPi, d = std::sqrt(rc.next()) * crown * 0.7;
      double px = tx + std::cos(a) * d, py = ty - crown * 2 + std::sin(a) * d * 0.8, rad = crown * (0.32 + 0.2 * rc.next());
      RGBA col = mix(rgba(190, 70, 130), rgba(255, 190, 220), std::clamp(0.4 + (ty - crown * 2 - py) / crown + 0.3 * rc.next(), 0.0, 1.0));
      c.fill_in(px - rad - 1, py - rad - 1, px + rad + 1, py + rad + 1, col, [&](double x, double y) { return sd_circle(x, y, px, py, rad); });
    }
  }
  return c.image();
}

// ---- the ending ----

// The ending's sky, seen from about a quarter of its height down to three quarters while the
// square rises: a pink horizon low down, deep blue above. It repeats upward, so its last rows
// turn back to the colour of its first and the two meet without an edge.
rt::Image ending_sky(int w, int h) {
  Canvas c(w, h);
  const RGBA top = rgba(8, 12, 34), mid = rgba(34, 40, 96), low = rgba(140, 70, 120);
  c.shade([&](double, double y) {
    const double t = y / h;
    if (t < 0.55) return mix(top, mid, t / 0.55);
    if (t < 0.78) return mix(mid, low, (t - 0.55) / 0.23);
    return mix(low, top, smooth(0.78, 1.0, t));
  });
  Rand r{41};
  for (int i = 0; i < 160; ++i) {
    double x = r.next() * w, y = 6 + r.next() * (h * 0.7 - 6), s = 0.6 + 1.6 * r.next();
    c.glow(x, y, s * 3, with_alpha(kWhite, (0.4 + 0.6 * r.next()) * (1 - y / (h * 0.8))), 1.6);
  }
  for (int i = 0; i < 14; ++i) {
    double cx = r.next() * w, cy = h * (0.55 + 0.2 * r.next()), rw = 90 + 120 * r.next();
    for (int k = -2; k <= 2; ++k)
      c.glow(cx + k * rw * 0.35, cy + std::abs(k) * 6, rw * (0.55 - 0.07 * std::abs(k)), with_alpha(rgba(255, 200, 220), 0.16), 1.4);
  }
  return c.image();
}

// The layer that follows the view: a soft vignette and a few motes of light.
rt::Image ending_veil(int w, int h) {
  Canvas c(w, h);
  c.shade([&](double x, double y) {
    double u = (x - w / 2.0) / (w / 2.0), v = (y - h / 2.0) / (h / 2.0);
    return RGBA{0, 0, 0.05, 0.55 * smooth(0.55, 1.5, u * u + v * v)};
  });
  Rand r{77};
  for (int i = 0; i < 24; ++i) c.glow(r.next() * w, r.next() * h, 8 + 14 * r.next(), with_alpha(rgba(210, 245, 255), 0.35), 2.0);
  return c.image();
}

// ---- level select, credits and the editor ----

// A level button, drawn additively, one frame for each state (kLevelLocked, kLevelDone,
// kLevelComing):
// - locked: a softer disc that lets the page's colour through, for the grey lock;
// - done: a cyan disc with a glowing cyan rim and a tick cut out below the number (the tick
//   shows the dark backdrop through), so a finished level reads as finished;
// - a place still to come: a faint dashed ring, hollow, so the words over those places read.
rt::Image level_button(int w, int h, int frame) {
  Canvas c(w, h);
  const double cx = w / 2.0, cy = h / 2.0, r = std::min(w, h) / 2.0 - 5;
  if (frame == 2) {
    c.fill(kWhite, [&](double x, double y) {
      const double a = std::atan2(y - cy, x - cx);
      return sd_ring(x, y, cx, cy, r - 2, 1.2) + (std::sin(a * 12) < -0.2 ? 3.0 : 0.0);
    });
    return c.image();
  }
  if (frame == 1) {
    const RGBA done = rgba(150, 232, 250);
    c.glow(cx, cy, r + 5, with_alpha(kCyan, 0.55), 1.6);
    const double t = r * 0.26;  // the tick's size
    auto tick = [&](double x, double y) {
      const double ax = cx - t * 0.9, ay = cy + r * 0.5, bx = cx - t * 0.25, by = ay + t * 0.65;
      const double ex = cx + t, ey = ay - t * 0.55;
      return std::min(sd_segment(x, y, ax, ay, bx, by, 2.2), sd_segment(x, y, bx, by, ex, ey, 2.2));
    };
    c.shade([&](double x, double y) {
      return with_alpha(done, 0.95 * cover(sd_circle(x, y, cx, cy, r - 3)) * (1 - cover(tick(x, y))));
    });
    c.fill(kCyan, [&](double x, double y) { return sd_ring(x, y, cx, cy, r - 1.5, 1.8); });
    return c.image();
  }
  c.glow(cx, cy, r + 5, with_alpha(kWhite, 0.2), 1.6);
  c.fill(rgba(235, 240, 245, 0.62), [&](double x, double y) { return sd_circle(x, y, cx, cy, r - 3); });
  c.fill(with_alpha(kWhite, 0.7), [&](double x, double y) { return sd_ring(x, y, cx, cy, r - 1.5, 1.5); });
  return c.image();
}

// The navigation button: a light tab pointing right (turned 180 degrees it points left).
rt::Image nav_button(int w, int h) {
  Canvas c(w, h);
  double cy = h / 2.0, hh = h / 2.0 - 6;
  auto shape = [&](double x, double y) {
    double body = sd_round_box(x, y, w / 2.0 - 8, cy, w / 2.0 - 16, hh, hh * 0.6);
    double tip = sd_convex(x, y, {w - 30.0, cy - hh, w - 5.0, cy, w - 30.0, cy + hh}) - 2;
    return std::min(body, tip);
  };
  c.glow(w / 2.0, cy, w / 2.0, with_alpha(kWhite, 0.2), 1.5);
  c.fill(rgba(225, 232, 240, 0.9), shape);
  c.fill(kWhite, [&](double x, double y) { return std::abs(shape(x, y) + 1.2) - 1.2; });
  return c.image();
}

// The page arrow: a glowing chevron pointing right.
rt::Image slider_arrow(int w, int h) {
  Canvas c(w, h);
  double cx = w / 2.0, cy = h / 2.0;
  auto chevron = [&](double x, double y) {
    return std::min(sd_segment(x, y, cx - w * 0.18, cy - h * 0.3, cx + w * 0.2, cy, w * 0.08),
                    sd_segment(x, y, cx + w * 0.2, cy, cx - w * 0.18, cy + h * 0.3, w * 0.08));
  };
  c.shade([&](double x, double y) { return with_alpha(kCyan, 0.45 * std::exp(-std::max(0.0, chevron(x, y)) / 4.0)); });
  c.fill(kWhite, chevron);
  return c.image();
}

// A credit line: a light strip (stretched eight times along) the track's name is written on.
rt::Image credit_line(int w, int h) {
  Canvas c(w, h);
  double cy = h / 2.0, hh = h / 2.0 - 6;
  c.shade([&](double x, double y) {
    double ends = smooth(0, 6, x) * smooth(0, 6, w - x);
    double d = std::abs(y - cy) - hh;
    return with_alpha(mix(kWhite, rgba(210, 240, 250), std::abs(y - cy) / hh), ends * (cover(d) + 0.3 * std::exp(-std::max(0.0, d) / 3.0)));
  });
  return c.image();
}

// The editor's older save button: a light pill for its dark "Save".
rt::Image save_button(int w, int h) {
  Canvas c(w, h);
  double cx = w / 2.0, cy = h / 2.0, hh = h / 2.0 - 4;
  c.fill(rgba(230, 236, 244), [&](double x, double y) { return sd_round_box(x, y, cx, cy, w / 2.0 - 4, hh, hh); });
  c.fill(kRim, [&](double x, double y) { return std::abs(sd_round_box(x, y, cx, cy, w / 2.0 - 5, hh - 1, hh - 1)) - 1.2; });
  return c.image();
}

// The title's tap label: its letters in a soft light of their own that dies out 15 px from
// them, inside the picture, so the label shows no box over the hills and grass behind it.
rt::Image tap_label(int w, int h) {
  Canvas c(w, h);
  const char* text = "TAP TO START";
  const double reach = 15, size = h * 0.4, thick = size * 0.16;
  const std::vector<Stroke> strokes = letter_strokes(text, w / 2.0, h / 2.0, size);
  c.shade([&](double x, double y) {
    const double d = std::max(0.0, strokes_distance(strokes, x, y, thick));
    return with_alpha(kCyan, 0.3 * std::exp(-d / 5) * (1 - smooth(reach - 6, reach, d)));
  });
  letters(c, text, w / 2.0, h / 2.0, size, thick, kWhite);
  return c.image();
}

const std::map<std::string, Painter>& painters() {
  static const std::map<std::string, Painter> m = {
      {"tri_sprite2", [](int w, int h, int) { return outline_triangle(w, h); }},
      {"tap_sprite", [](int w, int h, int) { return tap_label(w, h); }},
      // The title's settings buttons (frame 0 on, 1 off for the switches).
      {"developer_sprite",
       [](int w, int h, int) {
         return round_button(w, h, [](Canvas& c, double cx, double cy, double r) {
           c.fill(kWhite, [&](double x, double y) {
             return std::min(sd_circle(x, y, cx, cy - r * 0.4, r * 0.1), sd_round_box(x, y, cx, cy + r * 0.15, r * 0.08, r * 0.32, 2));
           });
         });
       }},
      {"music_sprite",
       [](int w, int h, int f) {
         return round_button(w, h, [f](Canvas& c, double cx, double cy, double r) {
           note_icon(c, cx, cy, r);
           if (f == 1) slash(c, cx, cy, r);
         });
       }},
      {"sound_sprite",
       [](int w, int h, int f) {
         return round_button(w, h, [f](Canvas& c, double cx, double cy, double r) {
           speaker_icon(c, cx, cy, r);
           if (f == 1) slash(c, cx, cy, r);
         });
       }},
      {"star_button",
       [](int w, int h, int) {
         return round_button(w, h, [](Canvas& c, double cx, double cy, double r) {
           c.fill(kWarm, [&](double x, double y) { return sd_star(x, y, cx, cy + 2, r * 0.6, r * 0.26); });
         });
       }},
      // A streak hanging from its origin, drawn in the custom blend (twice source x destination):
      // its white core doubles the light under it and its sides are the neutral grey that leaves
      // the sky as it is. Its alpha, which that blend does not read, is the core alone, for the
      // additive stand-in of the software renderer.
      {"light_line",
       [](int w, int h, int) {
         Canvas c(w, h);
         const RGBA neutral = rgba(128, 128, 128);
         c.shade([&](double x, double y) {
           const double u = (x - w / 2.0) / (w / 2.0);
           const double core = std::pow(std::max(0.0, 1 - u * u), 2) * (1 - 0.5 * y / h);
           return with_alpha(mix(neutral, kWhite, core), std::max(1.0 / 255, 0.6 * core));
         });
         return c.image();
       }},
      {"level_button", [](int w, int h, int frame) { return level_button(w, h, frame); }},
      {"nav_button", [](int w, int h, int) { return nav_button(w, h); }},
      {"slider_arrow", [](int w, int h, int) { return slider_arrow(w, h); }},
      {"credit_line", [](int w, int h, int) { return credit_line(w, h); }},
      {"editor_save", [](int w, int h, int) { return save_button(w, h); }},
      // A mask only, never drawn.
      {"rube_mask", [](int w, int h, int) { return rt::Image(w, h); }},
  };
  return m;
}

const std::map<std::string, Painter>& background_painters() {
  static const std::map<std::string, Painter> m = {
      {"intro_back", [](int w, int h, int) { return notice_back(w, h); }},
      {"title_back0", [](int w, int h, int) { return title_sky(w, h); }},
      {"title_back1", [](int w, int h, int) { return title_moon(w, h); }},
      {"title_back2", [](int w, int h, int) { return title_board(w, h); }},
      {"title_back3", [](int w, int h, int) { return title_lights(w, h); }},
      {"title_back4", [](int w, int h, int) { return title_name(w, h); }},
      {"title_back5", [](int w, int h, int) { return title_hills(w, h); }},
      {"ending_back", [](int w, int h, int) { return ending_sky(w, h); }},
      {"ending_front", [](int w, int h, int) { return ending_veil(w, h); }},
  };
  return m;
}

}  // namespace

Painter screens_painter(const std::string& name) {
  static const auto& m = painters();
  if (auto it = m.find(name); it != m.end()) return it->second;
  return {};
}

Painter screens_background_painter(const std::string& name) {
  static const auto& m = background_painters();
  if (auto it = m.find(name); it != m.end()) return it->second;
  return {};
}

}  // namespace art
