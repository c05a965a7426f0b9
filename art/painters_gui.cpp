// Pictures of the interface: the panel frame, round buttons and their icons, the hint and
// rating pictures, the light timer, the hand, the lock and the editor's palette.
#include <cstring>
#include <map>

#include "art/paint.h"

namespace art {
namespace {

const RGBA kWhite{1, 1, 1, 1};
// Shared by the panel's centre piece and the speech bubble's pointer, so that the two match in
// colour and opacity.
const RGBA kPanel = rgba(18, 24, 44, 0.92);
const RGBA kRim = rgba(150, 232, 255);
const RGBA kWarm = rgba(255, 206, 110);

// The corners may come in either winding. Subtracting n from the result moves the three sides out
// by n pixels and leaves the corners sharp, which is how the icons below fatten their triangles.
double sd_triangle(double x, double y, double ax, double ay, double bx, double by, double cx, double cy) {
  return sd_convex(x, y, {ax, ay, bx, by, cx, cy});
}

// A rounded pill button with a word on it.
rt::Image pill(int w, int h, RGBA fill, const char* word, RGBA ink) {
  Canvas c(w, h);
  // The half height doubles as the corner radius, which makes the ends half circles. The 4 px
  // margin leaves room for the soft edge.
  double cx = w / 2.0, cy = h / 2.0, hh = h / 2.0 - 4;
  c.fill(fill, [&](double x, double y) { return sd_round_box(x, y, cx, cy, w / 2.0 - 4, hh, hh); });
  c.fill(with_alpha(kWhite, 0.7), [&](double x, double y) { return std::abs(sd_round_box(x, y, cx, cy, w / 2.0 - 5, hh - 1, hh - 1)) - 1; });
  // A null word gives a bare pill.
  if (word) {
    // Letters as tall as suits the pill, smaller when a long word would reach its round ends.
    const double n = static_cast<double>(std::strlen(word));
    // letters() makes n letters (n - 1/3) * size wide, so the second term fits the word into w -
    // 0.6h. "NEVER" on a 100 x 60 pill gets min(22.8, 64 / 4.67) = 13.7; at 200 x 60 the height
    // decides and it gets 22.8. The inner max keeps the divisor at 1 or more for a word of one
    // letter or none.
    const double size = std::min(h * 0.38, (w - h * 0.6) / std::max(1.0, n - 1.0 / 3.0));
    letters(c, word, cx, cy, size, std::max(2.0, size * 0.18), ink);
  }
  return c.image();
}

void play_icon(Canvas& c, double cx, double cy, double s) {
  c.fill(kWhite, [&](double x, double y) { return sd_triangle(x, y, cx - s * 0.35, cy - s * 0.45, cx + s * 0.5, cy, cx - s * 0.35, cy + s * 0.45) - 1.5; });
}

void cross_icon(Canvas& c, double cx, double cy, double s, double thick, RGBA col) {
  c.fill(col, [&](double x, double y) {
    return std::min(sd_segment(x, y, cx - s, cy - s, cx + s, cy + s, thick), sd_segment(x, y, cx - s, cy + s, cx + s, cy - s, thick));
  });
}

void note_icon(Canvas& c, double cx, double cy, double s) {
  c.fill(kWhite, [&](double x, double y) {
    // The head spans cx - 0.4s to cx and the stem runs at cx - 0.02s, so they overlap and read as
    // one piece; the flag starts at the stem's top end.
    double head = sd_round_box(x, y, cx - s * 0.2, cy + s * 0.35, s * 0.2, s * 0.15, s * 0.15);
    double stem = sd_segment(x, y, cx - s * 0.02, cy + s * 0.35, cx - s * 0.02, cy - s * 0.5, s * 0.06);
    double flag = sd_segment(x, y, cx - s * 0.02, cy - s * 0.5, cx + s * 0.35, cy - s * 0.25, s * 0.07);
    return std::min({head, stem, flag});
  });
}

// The editor palette's picture of a piece kind code.
void piece_icon(Canvas& c, int code, double x0, double y0, double s) {
  // t is half the thickness of the bars for codes 0 to 3, which lie flush with the bottom, right,
  // left and top side. With s = 50, t is 6 and code 0 covers y0 + 38 to y0 + 50.
  double cx = x0 + s / 2, cy = y0 + s / 2, t = s * 0.12;
  switch (code) {
    case 0: c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, cx, y0 + s - t, s / 2 - 2, t, 1); }); break;
    case 1: c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, x0 + s - t, cy, t, s / 2 - 2, 1); }); break;
    case 2: c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, x0 + t, cy, t, s / 2 - 2, 1); }); break;
    case 3: c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, cx, y0 + t, s / 2 - 2, t, 1); }); break;
    case 4: c.fill(rgba(90, 100, 120), [&](double x, double y) { return sd_round_box(x, y, cx, cy, s * 0.4, s * 0.4, 2); }); break;
    case 5: c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, cx, cy, s * 0.32, s * 0.32, s * 0.08); }); break;
    case 6: c.fill(kRim, [&](double x, double y) { return sd_ring(x, y, cx, cy, s * 0.3, s * 0.06); }); break;
    case 7: c.fill(kWarm, [&](double x, double y) { return sd_circle(x, y, cx, cy, s * 0.16); }); break;
    case 8:
      // |dx| + |dy| is constant along a diamond; dividing by the square root of 2 makes it a
      // distance measured square to the sides. The outline runs 0.22s from the centre, with its
      // corners about 0.31s out.
      c.fill(kWarm, [&](double x, double y) { return std::abs((std::abs(x - cx) + std::abs(y - cy)) / 1.414 - s * 0.22) - s * 0.05; });
      break;
    case 9:
      c.fill(rgba(90, 200, 100), [&](double x, double y) {
        double d = 1e9;
        // Five strokes stand 0.1s apart at the foot and 0.16s apart at the top, so they fan out.
        for (int k = -2; k <= 2; ++k) d = std::min(d, sd_segment(x, y, cx + k * s * 0.1, y0 + s * 0.85, cx + k * s * 0.16, y0 + s * 0.3, s * 0.04));
        return d;
      });
      break;
    case 10:
      c.fill(rgba(80, 170, 90), [&](double x, double y) { return sd_circle(x, y, cx, cy - s * 0.08, s * 0.3); });
      // Painted second because it overlaps the disc: it begins at 0.65s, while the disc reaches
      // down to 0.72s.
      c.fill(rgba(120, 80, 50), [&](double x, double y) { return sd_round_box(x, y, cx, y0 + s * 0.8, s * 0.05, s * 0.15, 1); });
      break;
    // The box of code 5 as an outline, 0.05s to either side of its edge.
    case 11: c.fill(kWhite, [&](double x, double y) { return std::abs(sd_round_box(x, y, cx, cy, s * 0.32, s * 0.32, s * 0.08)) - s * 0.05; }); break;
    // Codes outside 0 to 11 end up here, negative ones included.
    default: c.fill(rgba(255, 70, 60), [&](double x, double y) { return sd_circle(x, y, cx, cy, s * 0.22); }); break;
  }
}

rt::Image palette(int w, int h, int frame, RGBA back, RGBA rim) {
  Canvas c(w, h);
  c.fill(back, [&](double x, double y) { return sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 1, h / 2.0 - 1, 4); });
  c.fill(rim, [&](double x, double y) { return std::abs(sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 1.5, h / 2.0 - 1.5, 4)) - 0.8; });
  // The frame number is the piece code itself, so the frames must keep the order of piece_icon's
  // cases. The icon takes a square of the shorter side from the top left corner, and is centred
  // only in a square picture.
  piece_icon(c, frame, 0, 0, std::min(w, h));
  return c.image();
}

rt::Image hand(int w, int h, int frame) {
  // A pointing hand, its fingertip at (24, 8); frame 1 touches (a ring under the fingertip).
  Canvas c(w, h);
  // These are fixed pixels that do not scale with w and h. With its outline the hand reaches to
  // about x = 67 and y = 95, and a smaller picture cuts it off there.
  auto shape = [&](double x, double y) {
    double finger = sd_segment(x, y, 24, 12, 24, 48, 8);
    double palm = sd_round_box(x, y, 40, 70, 24, 22, 12);
    double f2 = sd_segment(x, y, 40, 46, 40, 56, 7.5);
    double f3 = sd_segment(x, y, 54, 50, 54, 58, 7);
    double thumb = sd_segment(x, y, 14, 66, 6, 52, 6.5);
    return std::min({finger, palm, f2, f3, thumb});
  };
  // The same shape grown by 2.5 px goes down first; the white one over it leaves that much as a
  // dark outline. In the other order the dark shape would cover the hand.
  c.fill(rgba(30, 30, 40), [&](double x, double y) { return shape(x, y) - 2.5; });
  c.fill(kWhite, shape);
  if (frame == 1) c.fill(with_alpha(kRim, 0.9), [&](double x, double y) { return sd_ring(x, y, 24, 8, 7, 1.5); });
  return c.image();
}

const std::map<std::string, Painter>& painters() {
  // Built on the first call and kept. Keys must be unique: of two entries with one name the map
  // would keep one, without a word. A painter that leaves its third parameter unnamed gives the
  // same picture for every frame.
  static const std::map<std::string, Painter> m = {
      {"gui_border",
       [](int w, int h, int) {
         // The panel frame: a rim with a soft light outside it, and nothing inside. The panel's
         // fill is the centre piece, which reaches 15 px under the frame's cells; the rim runs
         // over the fill's edge and round its corners, so frame and fill never lie over each
         // other's paint and a panel fades as one picture.
         Canvas c(w, h);
         // s is one cell of a 3 x 3 frame. For w = 96 it is 32, the fill's edge lies 17 px in and
         // the rim 16; the line covers 14.4 to 17.6 and so hides the fill's edge. w must be above
         // 48, or the rim would leave the picture.
         const double s = w / 3.0, fill_edge = s - 15, rim = fill_edge - 1, hw = 1.6, radius = 7;
         auto rim_box = [&](double x, double y) { return sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - rim, h / 2.0 - rim, radius); };
         c.fill(with_alpha(kRim, 0.9), [&](double x, double y) { return std::abs(rim_box(x, y)) - hw; });
         // The light begins at the line's outer side and falls by a factor of e every 2.5 px. The
         // smooth() term brings it to zero 1 px before the picture's edge: for w = 96 it fades
         // from d = 8.4 to 13.4, and the edge is at 14.4. Without it the light would end in a
         // visible step.
         c.shade([&](double x, double y) {
           const double d = rim_box(x, y) - hw;
           return d > 0 ? with_alpha(kRim, 0.25 * std::exp(-d / 2.5) * (1 - smooth(rim - hw - 6, rim - hw - 1, d))) : RGBA{0, 0, 0, 0};
         });
         return c.image();
       }},
      {"gui_border_center",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double, double) { return kPanel; });
         return c.image();
       }},
      // The in-level buttons: pause, hint, restart (turned by the interface) and store.
      {"pause",
       [](int w, int h, int) {
         return round_button(w, h, [](Canvas& c, double cx, double cy, double r) {
           c.fill(kWhite, [&](double x, double y) {
             return std::min(sd_round_box(x, y, cx - r * 0.22, cy, r * 0.1, r * 0.38, 2), sd_round_box(x, y, cx + r * 0.22, cy, r * 0.1, r * 0.38, 2));
           });
         });
       }},
      {"hint",
       [](int w, int h, int) {
         return round_button(w, h, [](Canvas& c, double cx, double cy, double r) {
           // Goes down before the bulb, so that it lights the button around it and does not tint
           // the glass.
           c.glow(cx, cy - r * 0.1, r * 0.8, with_alpha(kWarm, 0.5), 2);
           c.fill(rgba(255, 236, 180), [&](double x, double y) {
             double bulb = sd_circle(x, y, cx, cy - r * 0.15, r * 0.34);
             double neck = sd_round_box(x, y, cx, cy + r * 0.3, r * 0.17, r * 0.12, 2);
             return std::min(bulb, neck);
           });
           c.fill(rgba(170, 180, 200), [&](double x, double y) { return sd_round_box(x, y, cx, cy + r * 0.5, r * 0.14, r * 0.06, 2); });
         });
       }},
      {"restart",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0, cy = h / 2.0, r = w * 0.3;
         c.glow(cx, cy, w / 2.0, rgba(0, 0, 0, 0.3), 1.5);
         c.fill(kWhite, [&](double x, double y) {
           double arc = sd_ring(x, y, cx, cy, r, w * 0.055);
           // Opens the ring at the top right, from straight up to about 11 degrees above the
           // horizontal (slope 0.2). A distance of 1 or more gives no coverage, so max() blanks
           // the ring there and leaves the rest alone.
           if (x > cx && y < cy && (y - cy) < -(x - cx) * 0.2) arc = std::max(arc, 1.0);
           // The base straddles the ring's top, where the gap starts, and the tip points right
           // into the gap.
           double head = sd_triangle(x, y, cx + r * 0.15, cy - r - w * 0.15, cx + r * 0.15, cy - r + w * 0.15, cx + r * 0.8, cy - r) - 0.5;
           return std::min(arc, head);
         });
         return c.image();
       }},
      {"store",
       [](int w, int h, int) {
         return round_button(w, h, [](Canvas& c, double cx, double cy, double r) {
           // A star reaches its full outer radius above its centre but only about 0.81 of it
           // below, so it is set 2 px lower to look centred.
           c.fill(kWarm, [&](double x, double y) { return sd_star(x, y, cx, cy + 2, r * 0.55, r * 0.24); });
         });
       }},
      // Hit areas and checks: masks only, never seen.
      {"gui_circle_hit", [](int w, int h, int) { return rt::Image(w, h); }},
      {"ok_hit", [](int w, int h, int) { return rt::Image(w, h); }},
      {"help_button_hit", [](int w, int h, int) { return rt::Image(w, h); }},
      {"close_hit", [](int w, int h, int) { return rt::Image(w, h); }},
      {"pause_button_hit", [](int w, int h, int) { return rt::Image(w, h); }},
      {"toggle_hit", [](int w, int h, int) { return rt::Image(w, h); }},
      {"check_player_stuck", [](int w, int h, int) { return rt::Image(w, h); }},
      {"gui_circle_sprite", [](int w, int h, int) { return round_button(w, h, [](Canvas&, double, double, double) {}); }},
      {"gui_next",
       [](int w, int h, int) {
         Canvas c(w, h);
         play_icon(c, w / 2.0, h / 2.0, w * 0.45);
         return c.image();
       }},
      {"gui_reload",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0, cy = h / 2.0, r = w * 0.28;
         c.fill(kWhite, [&](double x, double y) {
           double arc = sd_ring(x, y, cx, cy, r, w * 0.05);
           if (x > cx && y < cy && (y - cy) < -(x - cx) * 0.2) arc = std::max(arc, 1.0);  // a gap at the top right
           double head = sd_triangle(x, y, cx + r * 0.2, cy - r - w * 0.14, cx + r * 0.2, cy - r + w * 0.14, cx + r * 0.75, cy - r) - 0.5;
           return std::min(arc, head);
         });
         return c.image();
       }},
      {"gui_menu",
       [](int w, int h, int) {
         Canvas c(w, h);
         // The squares are 1.6s wide with centres 1.1s from the middle, which leaves a gap of
         // 0.6s: for w = 100 they are 25.6 px wide and 9.6 px apart.
         double s = w * 0.16;
         c.fill(kWhite, [&](double x, double y) {
           double d = 1e9;
           for (int i = 0; i < 2; ++i)
             for (int j = 0; j < 2; ++j) d = std::min(d, sd_round_box(x, y, w / 2.0 + (i ? s : -s) * 1.1, h / 2.0 + (j ? s : -s) * 1.1, s * 0.8, s * 0.8, 2));
           return d;
         });
         return c.image();
       }},
      {"gui_box",
       [](int w, int h, int) {
         // The speech bubble's pointer. It is drawn from 20 px above the box's outer edge, so
         // its top rows lie over the box and its rim (4 px down): it begins below the rim and
         // paints nothing over the box, and a fading bubble shows no pointer inside it.
         Canvas c(w, h);
         const double top = 6.5, tip = h - 2.0;
         // Taking the larger of two distances intersects the shapes: the triangle starts 8 px
         // higher, and top - y cuts it off level. With top = 6.5 the rows 0 to 5 stay clear and
         // row 6, whose centre is at 6.5, is half covered.
         c.fill(kPanel, [&](double x, double y) { return std::max(sd_triangle(x, y, 2, top - 8, w - 2.0, top - 8, w / 2.0, tip), top - y); });
         c.fill(with_alpha(kRim, 0.9), [&](double x, double y) {
           const double sides = std::min(sd_segment(x, y, 4, 0, w / 2.0, tip - 1, 1.3), sd_segment(x, y, w - 4.0, 0, w / 2.0, tip - 1, 1.3));
           // The sides start at y = 0 and need the same cut, or they would paint over the box.
           return std::max(sides, top - y);
         });
         return c.image();
       }},
      {"gui_back",
       [](int w, int h, int) {
         return round_button(w, h, [](Canvas& c, double cx, double cy, double r) {
           c.fill(kWhite, [&](double x, double y) {
             // Both strokes end at the same left point, where their round ends make a smooth
             // corner.
             return std::min(sd_segment(x, y, cx + r * 0.2, cy - r * 0.4, cx - r * 0.25, cy, r * 0.1), sd_segment(x, y, cx - r * 0.25, cy, cx + r * 0.2, cy + r * 0.4, r * 0.1));
           });
         });
       }},
      {"setting_sprite",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0, cy = h / 2.0, r = w * 0.3;
         c.fill(kWhite, [&](double x, double y) {
           double a = std::atan2(y - cy, x - cx);
           // cos(8a) gives eight teeth, and tripling it before the clamp makes their tops flat and
           // their sides steep. For w = 100 the edge runs between 25 and 35 px from the centre.
           // The jump of atan2 at the left does not show, because the cosine is equal on both
           // sides of it.
           double teeth = std::clamp(std::cos(a * 8) * 3, -1.0, 1.0);
           double outer = std::hypot(x - cx, y - cy) - (r + w * 0.05 * teeth);
           // The negated circle cuts the hub out, so whatever lies behind the wheel shows through.
           return std::max(outer, -sd_circle(x, y, cx, cy, r * 0.42));
         });
         return c.image();
       }},
      {"music",
       [](int w, int h, int f) {
         return round_button(w, h, [f](Canvas& c, double cx, double cy, double r) {
           note_icon(c, cx, cy, r);
           // Frame 1 is the switched-off look and other frames show the plain icon. The stroke is
           // painted last to lie over the note; the sound button and both toggles work the same
           // way.
           if (f == 1) slash(c, cx, cy, r);
         });
       }},
      {"sound",
       [](int w, int h, int f) {
         return round_button(w, h, [f](Canvas& c, double cx, double cy, double r) {
           speaker_icon(c, cx, cy, r);
           if (f == 1) slash(c, cx, cy, r);
         });
       }},
      {"music_toggle",
       [](int w, int h, int f) {
         return round_button(w, h, [f](Canvas& c, double cx, double cy, double r) {
           note_icon(c, cx, cy, r);
           if (f == 1) slash(c, cx, cy, r);
         });
       }},
      {"sound_toggle",
       [](int w, int h, int f) {
         return round_button(w, h, [f](Canvas& c, double cx, double cy, double r) {
           speaker_icon(c, cx, cy, r);
           if (f == 1) slash(c, cx, cy, r);
         });
       }},
      {"resume_sprite", [](int w, int h, int) { return round_button(w, h, [](Canvas& c, double cx, double cy, double r) { play_icon(c, cx + r * 0.08, cy, r); }); }},
      {"home_sprite",
       [](int w, int h, int) {
         return round_button(w, h, [](Canvas& c, double cx, double cy, double r) {
           c.fill(kWhite, [&](double x, double y) {
             double roof = sd_triangle(x, y, cx - r * 0.55, cy - r * 0.02, cx, cy - r * 0.5, cx + r * 0.55, cy - r * 0.02);
             double body = sd_round_box(x, y, cx, cy + r * 0.2, r * 0.36, r * 0.24, 2);
             double door = sd_round_box(x, y, cx, cy + r * 0.3, r * 0.1, r * 0.16, 1);
             // The door is cut from the joined roof and body, so the button's own colour shows
             // through it. Cutting it from the body before the join would let any overlap with the
             // roof fill it again.
             return std::max(std::min(roof, body), -door);
           });
         });
       }},
      {"help",
       [](int w, int h, int) {
         // A light bulb with its glow.
         Canvas c(w, h);
         // The bulb's size follows the width and its place the height, so a change in the
         // picture's proportions moves the bulb against the lower edge.
         double cx = w / 2.0, cy = h * 0.42, r = w * 0.22;
         c.glow(cx, cy, w / 2.0, with_alpha(kWarm, 0.7), 2);
         c.fill(rgba(255, 240, 200), [&](double x, double y) {
           double bulb = sd_circle(x, y, cx, cy, r);
           // The points must go round in order for sd_convex. The neck starts 0.6r below the
           // centre, where the bulb is still 0.8r wide to each side, so its 0.6r corners are
           // hidden inside the bulb.
           double neck = sd_convex(x, y, {cx - r * 0.6, cy + r * 0.6, cx + r * 0.6, cy + r * 0.6, cx + r * 0.4, cy + r * 1.25, cx - r * 0.4, cy + r * 1.25});
           return std::min(bulb, neck);
         });
         c.fill(rgba(170, 180, 200), [&](double x, double y) { return sd_round_box(x, y, cx, cy + r * 1.45, r * 0.42, r * 0.22, 3); });
         return c.image();
       }},
      {"help_button",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0, cy = h / 2.0, hh = h / 2.0 - 4;
         // The shape of pill() without its rim, with the play sign in place of a word.
         c.fill(kWarm, [&](double x, double y) { return sd_round_box(x, y, cx, cy, w / 2.0 - 4, hh, hh); });
         play_icon(c, cx, cy, h * 0.45);
         return c.image();
       }},
      {"use", [](int w, int h, int) { return pill(w, h, rgba(70, 200, 240), "USE", kWhite); }},
      {"close", [](int w, int h, int) { return round_button(w, h, [](Canvas& c, double cx, double cy, double r) { cross_icon(c, cx, cy, r * 0.35, r * 0.09, kWhite); }); }},
      {"vumble_close", [](int w, int h, int) { return round_button(w, h, [](Canvas& c, double cx, double cy, double r) { cross_icon(c, cx, cy, r * 0.35, r * 0.09, kWhite); }); }},
      {"vumble_ad",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0, cy = h / 2.0, hh = h / 2.0 - 3;
         c.fill(kWarm, [&](double x, double y) { return sd_round_box(x, y, cx, cy, w / 2.0 - 3, hh, hh); });
         play_icon(c, cx, cy, h * 0.4);
         return c.image();
       }},
      {"mistake",
       [](int w, int h, int) {
         Canvas c(w, h);
         cross_icon(c, w / 2.0, h / 2.0, w * 0.3, w * 0.07, kWhite);
         return c.image();
       }},
      {"arrow",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0;
         c.fill(kWhite, [&](double x, double y) {
           double head = sd_triangle(x, y, cx, 4, w - 6.0, h * 0.45, 6, h * 0.45) - 1;
           // The shaft begins at 0.42h and the head's base is at 0.45h; the overlap keeps a gap
           // from opening between them.
           double shaft = sd_round_box(x, y, cx, h * 0.68, w * 0.13, h * 0.26, 3);
           return std::min(head, shaft);
         });
         return c.image();
       }},
      {"glow_line",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           // u runs from -1 to 1 along the line, and 1 - u * u fades it to nothing at both ends:
           // halfway out it keeps 0.75. Across it there is a solid core about 1.6 px thick with a
           // halo, which at d = 2.5 is down to 0.22. The core and halo add up to more than 1 in
           // the middle, hence the min.
           double u = (x - w / 2.0) / (w / 2.0), d = std::abs(y - h / 2.0);
           return with_alpha(rgba(170, 240, 255), std::max(0.0, 1 - u * u) * std::min(1.0, cover(d - 0.8) + 0.6 * std::exp(-d / 2.5)));
         });
         return c.image();
       }},
      {"help_glow_line",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           double u = (x - w / 2.0) / (w / 2.0), d = std::abs(y - h / 2.0);
           // As glow_line, but with a 2 px core and a halo that fades half as fast: 5 px off the
           // middle it still has 0.18.
           return with_alpha(kWarm, std::max(0.0, 1 - u * u) * std::min(1.0, cover(d - 1) + 0.5 * std::exp(-d / 5.0)));
         });
         return c.image();
       }},
      {"glow_line_dot",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.glow(w / 2.0, h / 2.0, w / 2.0, kWhite, 2.2);
         return c.image();
       }},
      {"star_sprite",
       [](int w, int h, int) {
         Canvas c(w, h);
         // Subtracting 1 fattens the star by a pixel on every side.
         c.fill(kWhite, [&](double x, double y) { return sd_star(x, y, w / 2.0, h / 2.0 + 2, w * 0.46, w * 0.2) - 1; });
         return c.image();
       }},
      {"star",
       [](int w, int h, int) {
         return round_button(w, h, [](Canvas& c, double cx, double cy, double r) {
           c.fill(kWarm, [&](double x, double y) { return sd_star(x, y, cx, cy + 2, r * 0.6, r * 0.26); });
         });
       }},
      {"developer",
       [](int w, int h, int) {
         return round_button(w, h, [](Canvas& c, double cx, double cy, double r) {
           c.fill(kWhite, [&](double x, double y) {
             return std::min(sd_circle(x, y, cx, cy - r * 0.4, r * 0.1), sd_round_box(x, y, cx, cy + r * 0.15, r * 0.08, r * 0.32, 2));
           });
         });
       }},
      {"never_sprite", [](int w, int h, int) { return pill(w, h, rgba(70, 76, 96), "NEVER", kWhite); }},
      {"cancel_sprite", [](int w, int h, int) { return pill(w, h, rgba(70, 76, 96), "LATER", kWhite); }},
      {"ok", [](int w, int h, int) { return pill(w, h, rgba(70, 200, 240), "OK", kWhite); }},
      {"level_complete_font",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           double u = (x - w / 2.0) / (w / 2.0), v = std::abs(y - h / 2.0) / (h / 2.0);
           // The band is solid over the middle 75% of the width and 55% of the height. The two
           // fades are multiplied, so the corners clear sooner than the sides.
           double a = (1 - smooth(0.75, 1.0, std::abs(u))) * (1 - smooth(0.55, 1.0, v));
           return with_alpha(mix(rgba(60, 160, 220), rgba(20, 60, 120), v), a);
         });
         return c.image();
       }},
      {"level_complete_text",
       [](int w, int h, int) {
         Canvas c(w, h);
         // The size is fixed and not fitted to w as in pill(): 14 places at size 24 take 328 px,
         // plus the stroke's width, and a narrower picture cuts the word at both ends.
         letters(c, "LEVEL COMPLETE", w / 2.0, h / 2.0, 24, 4.2, kWhite);
         return c.image();
       }},
      {"tap",
       [](int w, int h, int) {
         Canvas c(w, h);
         // Also a fixed size: 12 places at 26 take about 303 px, plus the strokes.
         letters(c, "TAP TO START", w / 2.0, h / 2.0, 26, 4, kWhite);
         return c.image();
       }},
      {"timer",
       [](int w, int h, int) {
         Canvas c(w, h);
         // Depends on y alone, so all columns are alike and the bar can be drawn at any length
         // without a seam. The core is white to about 1.5 px from the middle, warm to 2.5 px, then
         // a halo.
         c.shade([&](double, double y) {
           double d = std::abs(y - h / 2.0);
           return with_alpha(mix(kWarm, kWhite, cover(d - 1.5)), std::min(1.0, cover(d - 2.5) + 0.5 * std::exp(-d / 2.0)));
         });
         return c.image();
       }},
      {"timer_cap",
       [](int w, int h, int) {
         // The bar's rounded end, reaching left from its origin at the right edge.
         Canvas c(w, h);
         // The timer's profile, measured from a point on the right edge instead of from a line. At
         // that edge the distance is the plain height above or below the middle, so the cap meets
         // the bar without a step; a change to the widths or the halo in one has to be made in
         // both.
         c.shade([&](double x, double y) {
           double d = std::max(0.0, std::hypot(x - w, y - h / 2.0) - 0.0);
           double core = cover(d - 2.5);
           return with_alpha(mix(kWarm, kWhite, cover(d - 1.5)), std::min(1.0, core + 0.5 * std::exp(-d / 2.0)));
         });
         return c.image();
       }},
      {"light_effect",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.glow(w / 2.0, h / 2.0, w / 2.0, with_alpha(kWhite, 0.8), 2.6);
         return c.image();
       }},
      {"swipe_hand", hand},
      {"lock",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0;
         c.fill(kWhite, [&](double x, double y) {
           double body = sd_round_box(x, y, cx, h * 0.66, w * 0.38, h * 0.27, 4);
           double shackle = sd_ring(x, y, cx, h * 0.36, w * 0.24, w * 0.07);
           // Ends the ring at half height. The body begins at 0.39h and is wider than the ring, so
           // the cut is hidden in it.
           if (y > h * 0.38) shackle = std::max(shackle, y - h * 0.5);
           double hole = sd_circle(x, y, cx, h * 0.64, w * 0.07);
           // The keyhole comes off last, from body and shackle together, so neither can fill it.
           return std::max(std::min(body, shackle), -hole);
         });
         return c.image();
       }},
      {"slider",
       [](int w, int h, int) {
         Canvas c(w, h);
         // The track is 4 px thick whatever the picture's height; only its length follows w.
         c.fill(with_alpha(kWhite, 0.6), [&](double x, double y) { return sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 1, 2, 2); });
         return c.image();
       }},
      {"slider_bar",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, w / 2.0, h / 2.0, w / 2.0 - 2, h / 2.0 - 3, h / 2.0 - 3); });
         // Painted over the bar, so it tints the white towards the rim's colour, most of all in
         // the middle.
         c.glow(w / 2.0, h / 2.0, w / 2.0, with_alpha(kRim, 0.6), 2);
         return c.image();
       }},
      {"tile_select", [](int w, int h, int f) { return palette(w, h, f, rgba(40, 110, 150), kRim); }},
      {"main_tile", [](int w, int h, int f) { return palette(w, h, f, rgba(30, 34, 48), rgba(120, 130, 150)); }},
      {"use_tile_sprite", [](int w, int h, int f) { return palette(w, h, f, rgba(30, 34, 48, 0.6), rgba(120, 130, 150)); }},
      {"divide_sprite",
       [](int w, int h, int) {
         Canvas c(w, h);
         // Pixel centres lie at 0.5, 1.5 and so on, so y < 2 picks exactly the top two rows for
         // the bright edge.
         c.shade([&](double, double y) { return y < 2 ? with_alpha(kRim, 0.9) : rgba(16, 20, 32, 0.92); });
         return c.image();
       }},
      {"line_sprite",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double, double) { return kWhite; });
         return c.image();
       }},
      {"box",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double, double) { return kWhite; });
         return c.image();
       }},
      {"dark",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           double u = (x - w / 2.0) / (w / 2.0), v = (y - h / 2.0) / (h / 2.0);
           // The alpha is 0.82 in the middle and reaches 1 at the middle of each side; towards the
           // corners the sum would go up to 1.18, which the min holds at 1.
           return RGBA{0, 0, 0, std::min(1.0, 0.82 + 0.18 * (u * u + v * v))};
         });
         return c.image();
       }},
  };
  return m;
}

}  // namespace

Painter gui_painter(const std::string& name) {
  static const auto& m = painters();
  if (auto it = m.find(name); it != m.end()) return it->second;
  // The empty Painter tests as false, which sends painter_for on to the next family.
  return {};
}

}  // namespace art
