// Pictures of the scenery and the screens: grass, leaves, trees, rays, motes, the floor tile,
// the board's backdrop, the headphones, the maker's logo and the splash's triangles. Also the
// background table and the step that gives every picture its painter.
#include <cstdint>
#include <map>

#include "art/art.h"
#include "art/paint.h"

namespace art {
namespace {

const RGBA kWhite{1, 1, 1, 1};

// A small fixed random sequence, so pictures come out the same every run.
struct Rand {
  // Xorshift state, which must start non-zero: from zero the shifts and XORs give zero for ever.
  // Every seed used here is non-zero.
  std::uint32_t s;
  double next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    // Keeps the low 24 bits and divides by 2^24, so the result lies in [0, 1) and never reaches 1.
    return (s & 0xFFFFFF) / double(0x1000000);
  }
};

// Blades of grass rising from the bottom edge.
rt::Image tuft(int w, int h, int blades, std::uint32_t seed) {
  Canvas c(w, h);
  Rand r{seed};
  struct Blade { double bx, tx, ty, hw; RGBA col; };
  std::vector<Blade> bl;
  for (int i = 0; i < blades; ++i) {
    // Roots stay within 8% to 92% of the width; for a width of 108 that is about 8.6 to 99.4.
    double bx = w * (0.08 + 0.84 * r.next());
    double lean = (r.next() - 0.5) * w * 0.25;
    // The tip lies 5% to 50% of the way down, so each blade covers at least half the height and h
    // - b.ty below can't be zero.
    double ty = h * (0.05 + 0.45 * r.next());
    // A braced list is evaluated left to right, so the width draws its random number before the
    // colour does. Reordering or adding draws changes every later blade.
    bl.push_back({bx, bx + lean, ty, 1.6 + 1.6 * r.next(), mix(rgba(40, 140, 70), rgba(150, 230, 120), r.next())});
  }
  for (const auto& b : bl)
    c.shade([&](double x, double y) {
      // Runs from 0 at the bottom edge to 1 at the tip and above. It both narrows the blade to a
      // fifth of its root width and lightens its colour.
      double t = std::clamp((h - y) / (h - b.ty), 0.0, 1.0);
      double d = sd_segment(x, y, b.bx, h, b.tx, b.ty, b.hw * (1 - 0.8 * t));
      return with_alpha(mix(b.col, rgba(200, 255, 170), t * 0.5), cover(d));
    });
  return c.image();
}

// A canopy of overlapping round clusters over a trunk.
rt::Image tree(int w, int h, double canopy_h, RGBA leaf, RGBA light, std::uint32_t seed) {
  Canvas c(w, h);
  double cx = w / 2.0;
  c.fill(rgba(92, 62, 48), [&](double x, double y) {
    // The smaller of two distances joins the shapes: a trunk tapering from 18 to 8 pixels, and a
    // branch to the right. Both end inside the canopy, whose clusters are drawn afterwards.
    return std::min(sd_convex(x, y, {cx - 9, double(h), cx + 9, double(h), cx + 4, canopy_h * 0.6, cx - 4, canopy_h * 0.6}),
                    sd_segment(x, y, cx, canopy_h * 0.8, cx + w * 0.18, canopy_h * 0.5, 3));
  });
  Rand r{seed};
  for (int i = 0; i < 26; ++i) {
    // The square root spreads the clusters evenly over the area; a plain random radius would crowd
    // them at the middle.
    double a = r.next() * 2 * kPi, d = std::sqrt(r.next());
    // The margins of 26 and 24 make room for the cluster radii, so the picture must be wider than
    // 52 and the canopy taller than 48.
    double px = cx + std::cos(a) * d * (w / 2.0 - 26), py = canopy_h / 2 + std::sin(a) * d * (canopy_h / 2 - 24);
    double rad = 16 + 12 * r.next();
    // Higher clusters are lighter. With canopy_h 160, the topmost possible centre gives 0.65 to
    // 0.95 and the lowest -0.05 to 0.25, hence the clamp.
    RGBA col = mix(leaf, light, std::clamp(0.3 + (canopy_h / 2 - py) / canopy_h + 0.3 * r.next(), 0.0, 1.0));
    c.fill(col, [&](double x, double y) { return sd_circle(x, y, px, py, rad); });
  }
  return c.image();
}

rt::Image leaf(int w, int h, RGBA col) {
  Canvas c(w, h);
  double cx = w / 2.0, cy = h / 2.0, r = w * 0.5;
  // The larger of two distances keeps just the overlap of two circles shifted up and down, a lens
  // with points left and right. At width 74 it is about 62 wide and 33 tall.
  c.fill(col, [&](double x, double y) { return std::max(sd_circle(x, y, cx, cy - r * 0.55, r), sd_circle(x, y, cx, cy + r * 0.55, r)); });
  c.fill(with_alpha(mix(col, kWhite, 0.5), 0.8), [&](double x, double y) { return sd_segment(x, y, cx, cy - h * 0.35, cx, cy + h * 0.35, 0.6); });
  return c.image();
}

const std::map<std::string, Painter>& painters() {
  // Built on the first call and kept, so references to it stay valid. These painters ignore the
  // frame number, so all frames of a sprite look alike.
  static const std::map<std::string, Painter> m = {
      {"grass", [](int w, int h, int) { return tuft(w, h, 14, 7); }},
      {"grass_sprite", [](int w, int h, int) { return tuft(w, h, 22, 11); }},
      {"tile_leaf", [](int w, int h, int) { return leaf(w, h, rgba(110, 200, 110)); }},
      {"tree_line",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           double u = x / w, v = (y - h / 2.0) / (h / 2.0);
           // The beam widens from a quarter of the half-height at the left to all of it at the
           // right. Starting above zero also keeps the division below defined.
           double spread = 0.25 + 0.75 * u;
           return with_alpha(kWhite, 0.7 * (1 - u) * std::exp(-v * v / (spread * spread) * 2.5) * smooth(0, 0.05, u));
         });
         return c.image();
       }},
      {"atmosphere_part",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.glow(w / 2.0, h / 2.0, w / 2.0, with_alpha(rgba(210, 245, 255), 0.8), 2);
         c.fill(kWhite, [&](double x, double y) { return sd_circle(x, y, w / 2.0, h / 2.0, 2); });
         return c.image();
       }},
      {"glow_part_sprite",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.glow(w / 2.0, h / 2.0, w / 2.0, kWhite, 2.5);
         return c.image();
       }},
      {"bg_part",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.glow(w / 2.0, h / 2.0, w / 2.0, with_alpha(kWhite, 0.7), 2.2);
         c.fill(kWhite, [&](double x, double y) { return sd_circle(x, y, w / 2.0, h / 2.0, 3); });
         return c.image();
       }},
      {"line",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double) {
           double u = (x - w / 2.0) / (w / 2.0);
           // A parabola, brightest in the middle and clear at both ends: a quarter of the way
           // along, u is -0.5 and the alpha 0.675.
           return with_alpha(kWhite, std::max(0.0, 1 - u * u) * 0.9);
         });
         return c.image();
       }},
      {"headphone",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0, cy = h * 0.55, r = w * 0.34;
         c.fill(kWhite, [&](double x, double y) {
           double band = sd_ring(x, y, cx, cy, r, w * 0.035);
           // Cuts the ring off below its centre, leaving the upper arc as the headband; y grows
           // downwards.
           if (y > cy) band = std::max(band, y - cy);
           double left = sd_round_box(x, y, cx - r, cy + h * 0.1, w * 0.07, h * 0.14, w * 0.06);
           double right = sd_round_box(x, y, cx + r, cy + h * 0.1, w * 0.07, h * 0.14, w * 0.06);
           return std::min({band, left, right});
         });
         return c.image();
       }},
      {"tarvo_sprite",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0, cy = h * 0.42;
         // A wide soft light behind the word, dying out before the picture's edges so no box
         // shows round it on the credits' panel.
         const double rx = w * 0.45, ry = cy - 2;
         c.shade([&](double x, double y) {
           // 1 at the centre and 0 on the ellipse's rim. Squaring it flattens the fade at the rim:
           // halfway out the alpha is 0.35 * 0.25, about 0.09.
           const double t = 1 - std::hypot((x - cx) / rx, (y - cy) / ry);
           return t > 0 ? with_alpha(rgba(110, 220, 255), 0.35 * t * t) : RGBA{0, 0, 0, 0};
         });
         letters(c, "TARVO", cx, cy, h * 0.42, h * 0.075, kWhite);
         c.fill(rgba(110, 220, 255), [&](double x, double y) { return sd_round_box(x, y, cx, h * 0.8, w * 0.3, 3, 3); });
         c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, cx + w * 0.33, h * 0.8, 9, 9, 3); });
         return c.image();
       }},
      {"tri_sprite",
       [](int w, int h, int) {
         Canvas c(w, h);
         double cx = w / 2.0, cy = h / 2.0, r = w * 0.45;
         c.fill(kWhite, [&](double x, double y) {
           // Corners at distance r from the centre, using the sine and cosine of 60 degrees for
           // the lower two. Taking 1 off the distance moves the edge outwards by a pixel.
           return sd_convex(x, y, {cx, cy - r, cx + r * 0.866, cy + r * 0.5, cx - r * 0.866, cy + r * 0.5}) - 1;
         });
         return c.image();
       }},
  };
  return m;
}

// ---- backgrounds ----

rt::BackgroundInfo background(const char* name, int w, int h) {
  // Sets the name and size and no painter; attach_painters supplies that later.
  rt::BackgroundInfo b;
  b.name = name;
  b.width = w;
  b.height = h;
  return b;
}

const std::map<std::string, Painter>& background_painters() {
  static const std::map<std::string, Painter> m = {
      // A board cell: the 54 x 54 square at the top-left is one floor tile (57 x 57 for the
      // test room's older cells).
      {"floor_tiles",
       [](int w, int h, int) {
         Canvas c(w, h);
         // The solid tile spans 2 to 52. The half-clear layer below spans 0 to 57, so it shows as
         // a rim, wider at the right and bottom.
         c.fill(kWhite, [&](double x, double y) { return sd_round_box(x, y, 27, 27, 25, 25, 6); });
         c.fill(rgba(255, 255, 255, 0.5), [&](double x, double y) { return sd_round_box(x, y, 28.5, 28.5, 28.5, 28.5, 6); });
         return c.image();
       }},
      {"grass_tuft", [](int w, int h, int) { return tuft(w, h, 30, 23); }},
      {"tree_large", [](int w, int h, int) { return tree(w, h, h * 0.78, rgba(40, 120, 70), rgba(150, 220, 120), 5); }},
      {"tree_small", [](int w, int h, int) { return tree(w, h, h * 0.62, rgba(190, 70, 130), rgba(255, 190, 220), 9); }},
      {"petals", [](int w, int h, int) { return leaf(w, h, kWhite); }},
      // The board's backdrop: light, so the hue tint gives its colour, with faint diagonal
      // lines whose period divides both sides, so it tiles without seams.
      {"bg_board",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           // The brightness swings between 0.81 and 0.91 with a period of 16 along x and y. The
           // table's 144 x 256 is 9 by 16 periods; other sizes must stay multiples of 16.
           double l = 0.86 + 0.05 * std::sin((x + y) * 2 * kPi / 16.0);
           return RGBA{l, l, l, 1};
         });
         return c.image();
       }},
      // A soft light for a stretched layer over the backdrop: bright in the middle.
      {"bg_glow",
       [](int w, int h, int) {
         Canvas c(w, h);
         c.shade([&](double x, double y) {
           double u = (x - w / 2.0) / (w / 2.0), v = (y - h * 0.45) / (h / 2.0);
           // At the side edges, level with the centre, the alpha is still 0.15; in the corners the
           // sum goes negative and is held at 0.
           return with_alpha(kWhite, 0.5 * std::max(0.0, 1 - (u * u + v * v) * 0.7));
         });
         return c.image();
       }},
      {"bg_stars",
       [](int w, int h, int) {
         Canvas c(w, h);
         Rand r{99};
         for (int i = 0; i < 70; ++i) {
           // The draws happen in the order written, four per star counting the brightness below,
           // so a change to one star's draws moves all later stars.
           double x = r.next() * w, y = r.next() * h, s = 0.6 + 1.6 * r.next();
           c.glow(x, y, s * 2.5, with_alpha(kWhite, 0.4 + 0.6 * r.next()), 1.5);
         }
         return c.image();
       }},
  };
  return m;
}

}  // namespace

Painter scenery_painter(const std::string& name) {
  static const auto& m = painters();
  if (auto it = m.find(name); it != m.end()) return it->second;
  // An empty Painter tells the caller that the name isn't in this table, so test the result before
  // calling it.
  return {};
}

const std::vector<rt::BackgroundInfo>& background_table() {
  // These sizes are what the painters receive as w and h. A name missing from background_painters
  // is looked up through screens_background_painter instead.
  static const std::vector<rt::BackgroundInfo> table = {
      // The board's tiles and scenery.
      background("floor_tiles", 64, 64), background("grass_tuft", 108, 84), background("tree_large", 275, 248),
      background("tree_small", 157, 259), background("petals", 74, 74),
      // The rooms' backdrops, tinted by their controllers.
      background("bg_board", 144, 256), background("bg_glow", 144, 256), background("bg_stars", 256, 256),
      // The splash, the title's six layers (laid out for its 720 x 1280 view) and the ending.
      background("intro_back", 576, 1024), background("title_back0", 720, 1280), background("title_back1", 720, 1280),
      background("title_back2", 720, 1280), background("title_back3", 720, 1280), background("title_back4", 720, 1280),
      background("title_back5", 720, 1280), background("ending_back", 576, 2048), background("ending_front", 576, 1024),
  };
  return table;
}

void register_backgrounds() { add_each_once(background_table(), rt::background_add, "background"); }

// Run this after the sprites and backgrounds are registered, since it visits just the entries
// present at that time.
void attach_painters() {
  for (int i = 0; i < rt::sprite_count(); ++i) {
    const rt::SpriteInfo* info = rt::sprite_get(i);
    // An entry that already has a painter keeps it.
    if (!info || info->paint) continue;
    rt::SpriteInfo s = *info;
    Painter p = painter_for(s.name);
    // Copied out so that the stored function owns its numbers: s is moved away and gone after this
    // pass.
    int w = s.width, h = s.height;
    if (p) s.paint = [p, w, h](int frame) { return p(w, h, frame); };
    else s.paint = [w, h](int) { return paint_placeholder(w, h); };
    rt::sprite_add(std::move(s));
  }
  const auto& bp = background_painters();
  for (int i = 0; i < rt::background_count(); ++i) {
    const rt::BackgroundInfo* info = rt::background_get(i);
    if (!info || info->paint) continue;
    rt::BackgroundInfo b = *info;
    int w = b.width, h = b.height;
    auto it = bp.find(b.name);
    // This file's table takes precedence; the screens' painters are asked only for names it lacks.
    Painter p = it != bp.end() ? it->second : screens_background_painter(b.name);
    if (p) {
      // A background's paint function takes no frame, so the shared Painter type gets 0.
      b.paint = [p, w, h] { return p(w, h, 0); };
    } else {
      // With no painter under either lookup, the entry still gets a picture of the right size.
      b.paint = [w, h] { return paint_placeholder(w, h); };
    }
    rt::background_add(std::move(b));
  }
}

}  // namespace art
