/*
 * Measures how far two pictures are apart and shows where. compare() makes one pass that gathers
 * the counts and the box, and describe() turns its result into text. difference_picture() runs
 * compare() again for the size check and the box, then grades each pixel by the same measure, so
 * its red pixels are those counted as over.
 */
#include "tools/screenshots/shotdiff.h"

#include <algorithm>
#include <cstdlib>

namespace shotdiff {

namespace {

// Guards the unchecked indexing below. The signs are tested first because a negative size cast to
// size_t would become huge.
bool well_formed(const Picture& p) {
  return p.w >= 0 && p.h >= 0 && p.rgba.size() == static_cast<size_t>(p.w) * static_cast<size_t>(p.h) * 4;
}

// The largest of the four channel differences of pixel `i`.
int pixel_difference(const Picture& a, const Picture& b, size_t i) {
  // The channels are not summed: 10,20,30,255 against 12,20,25,255 gives 5, not 7.
  int d = 0;
  for (size_t c = 0; c < 4; ++c) d = std::max(d, std::abs(int(a.rgba[i * 4 + c]) - int(b.rgba[i * 4 + c])));
  return d;
}

void put(Picture& p, int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  // The frame lies one pixel outside the box, so it can fall off the picture's edge.
  if (x < 0 || y < 0 || x >= p.w || y >= p.h) return;
  std::uint8_t* px = &p.rgba[(static_cast<size_t>(y) * p.w + x) * 4];
  px[0] = r, px[1] = g, px[2] = b, px[3] = 255;
}

}  // namespace

std::optional<Result> compare(const Picture& a, const Picture& b, int tolerance) {
  if (a.w != b.w || a.h != b.h || !well_formed(a) || !well_formed(b)) return std::nullopt;
  Result r;
  r.total = static_cast<long long>(a.w) * a.h;
  // Starts inside out, so the first pixel over the tolerance sets all four sides.
  Box box{a.w, a.h, -1, -1};
  for (int y = 0; y < a.h; ++y) {
    for (int x = 0; x < a.w; ++x) {
      const int d = pixel_difference(a, b, static_cast<size_t>(y) * a.w + x);
      if (d == 0) continue;
      ++r.differing;
      r.largest = std::max(r.largest, d);
      // The tolerance itself is still allowed: with 2, a difference of 2 counts as differing but
      // not as over.
      if (d <= tolerance) continue;
      ++r.over;
      box.x0 = std::min(box.x0, x), box.y0 = std::min(box.y0, y);
      box.x1 = std::max(box.x1, x), box.y1 = std::max(box.y1, y);
    }
  }
  if (r.over > 0) r.box = box;
  return r;
}

std::string describe(const Result& r, int tolerance) {
  std::string s = "pixels=" + std::to_string(r.total) + " differing=" + std::to_string(r.differing) +
                  " over=" + std::to_string(r.over) + " tolerance=" + std::to_string(tolerance) +
                  " largest=" + std::to_string(r.largest) + " box=";
  if (r.box)
    s += std::to_string(r.box->x0) + "," + std::to_string(r.box->y0) + ".." + std::to_string(r.box->x1) + "," +
         std::to_string(r.box->y1);
  else
    s += "none";
  return s;
}

Picture difference_picture(const Picture& a, const Picture& b, int tolerance) {
  const std::optional<Result> r = compare(a, b, tolerance);
  if (!r) return {};
  Picture out{a.w, a.h, std::vector<std::uint8_t>(a.rgba.size())};
  for (size_t i = 0; i < static_cast<size_t>(a.w) * a.h; ++i) {
    const std::uint8_t* p = &a.rgba[i * 4];
    std::uint8_t* q = &out.rgba[i * 4];
    const int d = pixel_difference(a, b, i);
    if (d > tolerance) {
      q[0] = 255, q[1] = 0, q[2] = 0;
    } else if (d > 0) {
      q[0] = 255, q[1] = 220, q[2] = 0;
    } else {
      // A quarter of the pixel's brightness, so the differences stand out against the screen.
      const auto grey = static_cast<std::uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) / 256 / 4);
      // The weights add up to 256, so white comes out as 63.
      q[0] = q[1] = q[2] = grey;
    }
    q[3] = 255;
  }
  // Drawn last, over the finished pixels. A box of 10,20..15,22 gets a frame from 9,19 to 16,23;
  // it can cover yellow pixels but no red ones, since those all lie inside the box.
  if (r->box) {
    const Box& bx = *r->box;
    for (int x = bx.x0 - 1; x <= bx.x1 + 1; ++x) put(out, x, bx.y0 - 1, 0, 255, 0), put(out, x, bx.y1 + 1, 0, 255, 0);
    for (int y = bx.y0 - 1; y <= bx.y1 + 1; ++y) put(out, bx.x0 - 1, y, 0, 255, 0), put(out, bx.x1 + 1, y, 0, 255, 0);
  }
  return out;
}

}  // namespace shotdiff
