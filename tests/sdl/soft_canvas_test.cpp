// The software pixel engine: blending, filling and stretching against SDL's own blitters, the
// runs a picture keeps, clipping, triangles that meet without gaps or overlaps, and the versions
// of pictures it keeps between frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/sdl/soft_canvas.h"
#include "tests/sdl/sdl_fixture.h"

namespace {

namespace soft = rt::sdl::soft;
using soft::Corner;
using soft::Mode;
using soft::Picture;
using soft::Pixels;
using soft::Tint;
using Px32 = std::vector<std::uint32_t>;

// A fixed pseudo-random sequence, so every run draws the same pixels.
struct Dice {
  // This one word is the whole state, so two Dice started from the same seed give the same
  // numbers. The multiplication in next() overflows by design: unsigned arithmetic wraps.
  std::uint32_t s;
  std::uint32_t next() {
    s = s * 1664525u + 1013904223u;
    // The low bits of such a sequence repeat after a few steps (the lowest one simply alternates),
    // so the bottom eight are dropped. What is left has 24 bits, just enough for the three colour
    // channels that stretches() takes from one call.
    return s >> 8;
  }
  std::uint32_t byte() { return next() & 0xFFu; }
  // n must be above zero, since it is a divisor. The result runs from 0 to n - 1, so below(3)
  // gives 0, 1 or 2.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// The alphas where rounding and the special cases live.
constexpr std::uint32_t kEdgeAlphas[] = {0, 1, 127, 128, 254, 255};

// w x h pixels of mixed colours; their alphas step through the edge alphas (and two random ones)
// so that each lands both in a group of four and in the tail of a row.
Px32 spread(int w, int h, std::uint32_t seed) {
  Dice d{seed};
  Px32 px(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < px.size(); ++i) {
    // The seed also shifts where the alphas start. With seed 12 the first pixel has k = 12 % 8 = 4
    // and so alpha 254, the next 255, and the two after that random alphas before the cycle begins
    // again at 0.
    const std::uint32_t k = static_cast<std::uint32_t>(i + seed) % 8;
    const std::uint32_t a = k < 6 ? kEdgeAlphas[k] : d.byte();
    px[i] = a << 24 | d.byte() << 16 | d.byte() << 8 | d.byte();
  }
  return px;
}

// px must hold w * h pixels, row after row without padding; nothing here checks it. With `runs`
// false the picture is left without its runs.
Picture picture(int w, int h, Px32 px, bool runs = true) {
  Picture p;
  p.w = w;
  p.h = h;
  p.px = std::move(px);
  // Indexing works from the size and the pixels, so it comes after all three are set. Pixels
  // changed later would need indexing again, or the runs would describe the old ones.
  if (runs) p.index();
  return p;
}

// The result only points into px: the vector must outlive it and must not be resized meanwhile.
// The pitch is counted in pixels, not bytes, and 0 stands for rows that follow each other
// directly.
Pixels pixels_over(Px32& px, int w, int h, int pitch = 0) {
  Pixels p{px.data(), w, h, pitch ? pitch : w};
  p.clip_all();
  return p;
}

// The order is that of SDL_PIXELFORMAT_ARGB8888, so packed values compare directly with what is
// read from a surface. Channels are not masked: one above 255 would spill into its neighbour.
std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface surface(int w, int h, const Px32& px) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface);
  // SDL counts a surface's pitch in bytes and may pad its rows, while px has no padding, so the
  // rows are copied one by one.
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, px.data() + static_cast<size_t>(y) * w, size_t(w) * 4);
  return s;
}

// The way back from surface(): any padding is dropped, so that the result lines up index for index
// with a canvas of the same size in within().
Px32 pixels_of(SDL_Surface* s) {
  Px32 px(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(px.data() + static_cast<size_t>(y) * s->w, static_cast<Uint8*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
  return px;
}

int channel_diff(std::uint32_t p, std::uint32_t q) {
  int worst = 0;
  // Alpha is compared like the colours, as the loop visits all four bytes. The casts to int keep a
  // negative difference from wrapping. For 0xFF000010 and 0xFE000014 the result is 4: alpha is 1
  // off and blue 4.
  for (int sh = 0; sh < 32; sh += 8) worst = std::max(worst, std::abs(int((p >> sh) & 0xFF) - int((q >> sh) & 0xFF)));
  return worst;
}

std::string hex(std::uint32_t v) {
  // Eight digits and the closing zero need nine characters, so any 32-bit value fits.
  char buf[12];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

// Every pixel of `got` within `tol` levels a channel of `want` (pictures `w` wide); names the
// worst pixel otherwise. `largest` gathers the largest difference seen.
::testing::AssertionResult within(const Px32& got, const Px32& want, int w, int tol, int* largest = nullptr) {
  // Sizes are compared first because the loop below indexes both vectors by the length of `got`.
  // This also turns the empty result of sdl_rendered() into a failure with a message.
  if (got.size() != want.size()) return ::testing::AssertionFailure() << got.size() << " pixels, wanted " << want.size();
  int worst = 0;
  size_t at = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    const int d = channel_diff(got[i], want[i]);
    // A strict comparison keeps the first of several equally wrong pixels, so the message names
    // the topmost, leftmost one.
    if (d > worst) { worst = d; at = i; }
  }
  // This only ever raises the value. A caller starts it at 0 and passes it to many comparisons to
  // gather the largest difference of the whole test, including those within the tolerance.
  if (largest) *largest = std::max(*largest, worst);
  if (worst <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << at % w << ", " << at / w << ") is " << hex(got[at]) << ", wanted "
                                       << hex(want[at]) << " (" << worst << " levels off)";
}

class SoftCanvas : public ::testing::Test {
 protected:
  void SetUp() override { sdltest::start_sdl(); }
};

// ---- Blending against SDL's blitters -------------------------------------------------------

struct BlendCase {
  // `sdl` and `mode` must name the same way of blending, one for SDL and one for the engine, or a
  // case compares two different things. The name labels failures and is part of the key of a
  // recorded property, so no two cases of the table share one.
  const char* name;
  SDL_BlendMode sdl;
  Mode mode;
  Tint tint;
};

// How far from SDL a blit may be. SDL blends a picture over another at its own size with no
// colour or alpha mod (as its renderer does after stretching) in a blitter that rounds its own
// way, up to 2 levels from the exact sums every other blitter (and ours) makes.
int sdl_tolerance(const BlendCase& c, bool same_size) {
  // For the untinted "blend" case this gives 2 at the picture's own size and 1 when SDL stretches
  // and blends in one go. The tinted, adding and copying cases get 1 at any size.
  return c.mode == Mode::blend && c.tint.plain() && same_size ? 2 : 1;
}

// Tints are given as red, green, blue, alpha, and an empty one changes nothing. The alpha mods
// include 0, 1 and 254, the values at or next to the ends of the range, where a rounding slip or a
// wrongly taken shortcut shows.
const BlendCase kBlendCases[] = {
    {"blend", SDL_BLENDMODE_BLEND, Mode::blend, {}},
    {"blend, colour mod", SDL_BLENDMODE_BLEND, Mode::blend, {200, 99, 31, 255}},
    {"blend, alpha mod", SDL_BLENDMODE_BLEND, Mode::blend, {255, 255, 255, 128}},
    {"blend, both mods", SDL_BLENDMODE_BLEND, Mode::blend, {77, 255, 180, 60}},
    {"add", SDL_BLENDMODE_ADD, Mode::add, {}},
    {"add, colour mod", SDL_BLENDMODE_ADD, Mode::add, {200, 99, 31, 255}},
    {"add, alpha mod", SDL_BLENDMODE_ADD, Mode::add, {255, 255, 255, 1}},
    {"add, both mods", SDL_BLENDMODE_ADD, Mode::add, {77, 255, 180, 254}},
    {"blend, alpha mod 0", SDL_BLENDMODE_BLEND, Mode::blend, {255, 255, 255, 0}},
    {"copy", SDL_BLENDMODE_NONE, Mode::copy, {}},
    {"copy, both mods", SDL_BLENDMODE_NONE, Mode::copy, {77, 255, 180, 60}},
    {"copy, alpha mod 0", SDL_BLENDMODE_NONE, Mode::copy, {9, 99, 199, 0}},
};

// For comparisons where only the stretching matters: an untinted copy puts the stretched pixels
// down without mixing them with what lies under them.
const BlendCase kCopy{"copy", SDL_BLENDMODE_NONE, Mode::copy, {}};

// SDL takes the blend mode and both mods from the source surface of a blit, so this is called on
// the picture, not on the target. The tint's channels must lie within 0 to 255, as the casts keep
// only the low eight bits.
void set_mods(SDL_Surface* s, SDL_BlendMode mode, Tint t) {
  SDL_SetSurfaceBlendMode(s, mode);
  SDL_SetSurfaceColorMod(s, Uint8(t.r), Uint8(t.g), Uint8(t.b));
  SDL_SetSurfaceAlphaMod(s, Uint8(t.a));
}

TEST_F(SoftCanvas, BlitBlendsAsSdlsBlittersDo) {
  for (const BlendCase& c : kBlendCases) {
    int largest = 0;
    // Widths under, at and past a group of four, so both the groups and the tail are drawn.
    for (int w : {1, 3, 4, 5, 7, 13}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(w) + " wide");
      // The canvas is one pixel larger than the picture on each side. The comparison below covers
      // that border too, so a blit that strays by a pixel fails.
      const int h = 3, cw = w + 2, chh = h + 2;
      const Px32 src = spread(w, h, 11u + w), under = spread(cw, chh, 97u + w);
      Surface s = surface(w, h, src), d = surface(cw, chh, under);
      set_mods(s.get(), c.sdl, c.tint);
      // SDL writes the clipped rectangle back into this one, which is why each blit gets a new
      // one.
      SDL_Rect at{1, 1, w, h};
      ASSERT_EQ(SDL_BlitSurface(s.get(), nullptr, d.get(), &at), 0) << SDL_GetError();

      // Both drawings start from the same pixels under them; blending reads those, so the results
      // could not be compared otherwise.
      Px32 got = under;
      Pixels px = pixels_over(got, cw, chh);
      soft::blit(px, picture(w, h, src), 0, 0, w, h, 1, 1, c.tint, c.mode);
      EXPECT_TRUE(within(got, pixels_of(d.get()), cw, sdl_tolerance(c, true), &largest));
    }
    // Recorded once for each case, over all its widths. The test report then shows how near the
    // limit a passing case came.
    RecordProperty(std::string("largest difference, ") + c.name, largest);
  }
}

TEST_F(SoftCanvas, CopiedFillMatchesSdlFillRect) {
  const int w = 9, h = 6;
  const Px32 under = spread(w, h, 5);
  // In order: a box inside, one hanging over the left and top, one hanging over the right and
  // bottom, the whole canvas, one of no width, and one starting at column 10 of 9. The last two
  // must leave the canvas as it was; {-2, -1, 6, 4} must fill columns 0 to 3 of rows 0 to 2.
  const SDL_Rect boxes[] = {{1, 1, 5, 3}, {-2, -1, 6, 4}, {4, 2, 20, 20}, {0, 0, w, h}, {3, 3, 0, 2}, {10, 1, 3, 3}};
  for (const SDL_Rect& b : boxes) {
    for (std::uint32_t colour : {0x00000000u, 0x7F10E0A0u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" + std::to_string(b.h) +
                   " colour " + hex(colour));
      Surface d = surface(w, h, under);
      SDL_Rect r = b;
      SDL_FillRect(d.get(), &r, colour);
      Px32 got = under;
      Pixels px = pixels_over(got, w, h);
      soft::fill(px, b.x, b.y, b.w, b.h, colour, Mode::copy);
      // No difference is allowed: a copied fill writes the colour as it stands, alpha included, so
      // nothing is rounded.
      EXPECT_TRUE(within(got, pixels_of(d.get()), w, 0));
    }
  }
}

// The fill is held against two references. The engine's own stretch of a single pixel over the
// same box must agree exactly, which lets callers use either; SDL's stretch of that pixel may be
// one level off.
TEST_F(SoftCanvas, BlendedFillMatchesAOnePixelPictureStretchedOverTheBox) {
  int largest = 0;
  for (Mode m : {Mode::blend, Mode::add}) {
    for (std::uint32_t a : kEdgeAlphas) {
      for (int bw : {1, 3, 4, 6, 9}) {
        SCOPED_TRACE(std::string(m == Mode::blend ? "blend" : "add") + " alpha " + std::to_string(a) + ", " +
                     std::to_string(bw) + " wide");
        const int w = bw + 3, h = 5;
        // The shift puts the alpha above a fixed colour of red 200, green 240 and blue 15, so high
        // and low channels are blended at each edge alpha.
        const std::uint32_t colour = a << 24 | 0xC8F00Fu;
        const Px32 under = spread(w, h, 40u + a + bw);
        Px32 filled = under, stretched = under;
        Pixels pf = pixels_over(filled, w, h), ps = pixels_over(stretched, w, h);
        soft::fill(pf, 1, 1, bw, 3, colour, m);
        const Picture dot = picture(1, 1, {colour});
        // The last argument turns smoothing off. The empty braces are the tint: the colour and its
        // alpha are already in the one pixel.
        soft::blit_scaled(ps, dot, 0, 0, 1, 1, 1, 1, bw, 3, false, false, {}, m, false);
        EXPECT_TRUE(within(filled, stretched, w, 0));

        Surface s = surface(1, 1, {colour}), d = surface(w, h, under);
        SDL_SetSurfaceBlendMode(s.get(), m == Mode::blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD);
        SDL_Rect box{1, 1, bw, 3};
        ASSERT_EQ(SDL_BlitScaled(s.get(), nullptr, d.get(), &box), 0) << SDL_GetError();
        // Only this comparison feeds `largest`. The one above has no tolerance, so it would have
        // nothing to tell.
        EXPECT_TRUE(within(filled, pixels_of(d.get()), w, 1, &largest));
      }
    }
  }
  RecordProperty("largest difference", largest);
}

// ---- Runs -----------------------------------------------------------------------------------

// A row drawn in letters: '.' clear, '#' solid, '+' half see-through, 'a' alpha 1, 'z' alpha 254.
std::uint32_t letter_pixel(char c, int x) {
  // 'z' is what remains when no other letter matches, so any unknown letter also becomes alpha
  // 254.
  const std::uint32_t a = c == '.' ? 0 : c == '#' ? 255 : c == '+' ? 128 : c == 'a' ? 1 : 254;
  // The colours change along the row while the alpha follows the letter. Runs must depend on alpha
  // alone, so a row of one letter has to stay one run in spite of its many colours.
  return pack(a, 37u * x & 0xFF, 200, 91u * x & 0xFF);
}

Picture letters(const std::vector<std::string>& rows) {
  // The first row sets the width. There must be at least one row, and the others must be as long
  // as the first, since the loop below reads w letters from each.
  const int w = static_cast<int>(rows[0].size()), h = static_cast<int>(rows.size());
  Px32 px;
  for (const std::string& r : rows)
    for (int x = 0; x < w; ++x) px.push_back(letter_pixel(r[x], x));
  return picture(w, h, px);
}

std::string runs_of_row(const Picture& p, int y) {
  std::string out;
  // The runs of row y are those from row_runs[y] up to, but not including, row_runs[y + 1]. A row
  // of eight clear, eight solid and eight half see-through pixels reads "C8 S8 M8".
  for (std::uint32_t k = p.row_runs[y]; k < p.row_runs[y + 1]; ++k) {
    const soft::Run& r = p.runs[k];
    if (!out.empty()) out += ' ';
    out += r.kind == soft::kClear ? 'C' : r.kind == soft::kSolid ? 'S' : 'M';
    out += std::to_string(r.len);
  }
  return out;
}

// The runs of each row cover it once, left to right, one run for each change of kind, and a
// clear or solid run holds only clear or solid pixels.
::testing::AssertionResult runs_cover_rows(const Picture& p) {
  // There is one entry more than there are rows, so that the last row has an end as well. This is
  // checked first because the reads of row_runs further down rely on it.
  if (p.row_runs.size() != static_cast<size_t>(p.h) + 1) return ::testing::AssertionFailure() << "row_runs has " << p.row_runs.size() << " entries";
  if (p.row_runs.front() != 0 || p.row_runs.back() != p.runs.size()) return ::testing::AssertionFailure() << "row_runs does not span the runs";
  for (int y = 0; y < p.h; ++y) {
    if (p.row_runs[y] > p.row_runs[y + 1]) return ::testing::AssertionFailure() << "row " << y << " ends before it starts";
    int x = 0;
    for (std::uint32_t k = p.row_runs[y]; k < p.row_runs[y + 1]; ++k) {
      const soft::Run& r = p.runs[k];
      if (r.x != x || r.len == 0) return ::testing::AssertionFailure() << "row " << y << ": run at " << r.x << " (" << r.len << " long), wanted one at " << x;
      // Only runs within the row are compared. A row may well begin with the kind that ended the
      // row above, as runs do not carry over from row to row.
      if (k > p.row_runs[y] && p.runs[k - 1].kind == r.kind) return ::testing::AssertionFailure() << "row " << y << ": two runs of one kind side by side at " << x;
      for (int i = r.x; i < r.x + r.len; ++i) {
        const std::uint32_t a = p.px[static_cast<size_t>(y) * p.w + i] >> 24;
        // The check goes one way only. A mixed run may hold clear and solid pixels, since
        // stretches too short for a run of their own are joined to it; a clear or solid run must
        // be pure, because drawing may skip or copy it without looking at each alpha.
        if ((r.kind == soft::kClear && a != 0) || (r.kind == soft::kSolid && a != 255))
          return ::testing::AssertionFailure() << "row " << y << ": pixel " << i << " with alpha " << a << " in a clear or solid run";
      }
      x += r.len;
    }
    // The run starts were checked on the way, so what is left is a row whose runs stop short of
    // its right edge or go past it.
    if (x != p.w) return ::testing::AssertionFailure() << "row " << y << " covered to " << x << " of " << p.w;
  }
  return ::testing::AssertionSuccess();
}

TEST_F(SoftCanvas, RunsFollowTheRowsStretchesWithShortOnesSeenThrough) {
  struct Case {
    const char* row;
    const char* runs;
  };
  // Eight pixels is the shortest clear or solid stretch that gets its own run beside others, while
  // a mixed run may be of any length: "C8 M1 C8" keeps a single see-through pixel apart. In
  // ".#.#.#.#" each stretch is one pixel long, so the whole row becomes one mixed run of 8.
  const Case cases[] = {
      {"........########++++++++", "C8 S8 M8"},
      {".......#########", "M7 S9"},         // a clear stretch under 8 is blended
      {"++++###++++", "M11"},                 // and a short solid one joins the blended pixels round it
      {"#######.......########", "M14 S8"},   // two short stretches side by side make one
      {".#.#.#.#", "M8"},
      {"........+........", "C8 M1 C8"},
      {"##########.....##########", "S10 M5 S10"},
      {"++++........++++", "M4 C8 M4"},
      {"zzzz##########aaaa", "M4 S10 M4"},  // alphas 254 and 1 are see-through
      {"aaaazzzz", "M8"},
      {"....", "C4"},  // a row that is one stretch keeps its kind however short
      {"###", "S3"},
      {"........", "C8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    const Picture p = letters({c.row});
    ASSERT_TRUE(runs_cover_rows(p));
    EXPECT_EQ(runs_of_row(p, 0), c.runs);
  }

  // Several rows in one picture: each row's runs start where the last row's ended.
  const Picture p = letters({"........########", "################", "++++++++........", "................", "#######........."});
  // The structure is checked before the text is compared, since runs_of_row() trusts row_runs and
  // would read out of range if it were wrong.
  ASSERT_TRUE(runs_cover_rows(p));
  const char* want[] = {"C8 S8", "S16", "M8 C8", "C16", "M7 C9"};
  for (int y = 0; y < p.h; ++y) EXPECT_EQ(runs_of_row(p, y), want[y]) << "row " << y;
  EXPECT_FALSE(p.uniform);
  // A picture is uniform when all its pixels are equal, see-through or not. One level of blue in
  // the last pixel is enough to end that, and a picture without pixels does not count as uniform.
  EXPECT_TRUE(picture(5, 2, Px32(10, 0x80102030u)).uniform);
  EXPECT_FALSE(picture(0, 0, {}).uniform);
  EXPECT_FALSE(picture(5, 2, [] { Px32 px(10, 0x80102030u); px[9] = 0x80102031u; return px; }()).uniform);
}

// Rows of random stretches, clear, solid and see-through, long and short.
Picture stretches(int w, int h, std::uint32_t seed) {
  Dice d{seed};
  Px32 px;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w;) {
      // Lengths go from 1 to 12, on both sides of the eight pixels a clear or solid run needs. The
      // same kind can come up twice in a row, which makes longer stretches.
      const int kind = d.below(3), len = 1 + d.below(12);
      // The inner loop moves x along as well and stops at the row's end. The last stretch is cut
      // there, so each row gets exactly w pixels.
      for (int i = 0; i < len && x < w; ++i, ++x) {
        // The third kind draws 1 to 254, leaving out 0 and 255, so a see-through stretch holds no
        // pixel that is really clear or solid.
        const std::uint32_t a = kind == 0 ? 0 : kind == 1 ? 255 : 1 + d.below(254);
        px.push_back(a << 24 | (d.next() & 0xFFFFFFu));
      }
    }
  }
  return picture(w, h, px);
}

TEST_F(SoftCanvas, DrawingThroughTheRunsMatchesDrawingEveryPixel) {
  const int w = 40, h = 8;
  const Picture runs = stretches(41, 6, 3);
  ASSERT_TRUE(runs_cover_rows(runs));
  // The same pixels without runs give the engine nothing to go by but each pixel's alpha. That
  // makes this copy the reference for the drawing that uses the runs.
  Picture plain = runs;
  plain.runs.clear();
  plain.row_runs.clear();
  const Px32 under = spread(w, h, 8);
  struct Part {
    int sx, sy, sw, sh, dx, dy;
  };
  // The whole picture; a part starting inside runs, cut by the left edge; one cut by the right.
  const Part parts[] = {{0, 0, 41, 6, 2, 1}, {5, 1, 23, 4, -3, 2}, {13, 0, 28, 6, 20, 0}};
  const Tint tints[] = {{}, {200, 99, 31, 255}, {255, 255, 255, 128}, {77, 255, 180, 60}};
  for (Mode m : {Mode::blend, Mode::add, Mode::copy})
    for (const Tint& t : tints)
      for (const Part& p : parts) {
        SCOPED_TRACE("mode " + std::to_string(int(m)) + ", tint " + hex(pack(t.a, t.r, t.g, t.b)) + ", part at " +
                     std::to_string(p.sx));
        Px32 a = under, b = under;
        Pixels pa = pixels_over(a, w, h), pb = pixels_over(b, w, h);
        // The clip leaves columns 1 to 37, so each part is cut. The second lands at column -3: its
        // first four columns are lost and drawing must start at picture column 9, wherever in a
        // run that falls. The third lands at 20 and must stop after picture column 30.
        pa.set_clip(1, 0, 37, 8);
        pb.set_clip(1, 0, 37, 8);
        soft::blit(pa, runs, p.sx, p.sy, p.sw, p.sh, p.dx, p.dy, t, m);
        soft::blit(pb, plain, p.sx, p.sy, p.sw, p.sh, p.dx, p.dy, t, m);
        EXPECT_TRUE(within(a, b, w, 0));
        // Two drawings that both did nothing would agree as well; this makes sure something was
        // drawn.
        EXPECT_NE(a, under);
      }
}

TEST_F(SoftCanvas, APartReachingPastThePictureDrawsWhatIsInIt) {
  const int w = 20, h = 16;
  const Picture pic = stretches(9, 7, 14);
  const Px32 under = spread(w, h, 23);
  struct Case {
    const char* name;
    int sx, sy, sw, sh, dx, dy;       // the part asked for
    int ix, iy, iw, ih, idx, idy;     // the part of it inside the picture, and where it lands
  };
  // The first row shows the sum. Eight columns from -3 reach up to column 5, so five are inside,
  // and the three missing ones move the target from 4 to 7. Six rows from -2 leave four and move
  // it from 5 to 7. What is cut off must shift the drawing, not squeeze it.
  const Case cases[] = {
      {"before the left and top", -3, -2, 8, 6, 4, 5, 0, 0, 5, 4, 7, 7},
      {"past the right and bottom", 5, 4, 10, 10, 2, 1, 5, 4, 4, 3, 2, 1},
      {"round the whole picture", -1, -1, 11, 9, 3, 3, 0, 0, 9, 7, 4, 4},
  };
  for (Mode m : {Mode::blend, Mode::add, Mode::copy})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(int(m)));
      Px32 a = under, b = under;
      Pixels pa = pixels_over(a, w, h), pb = pixels_over(b, w, h);
      soft::blit(pa, pic, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, {}, m);
      soft::blit(pb, pic, c.ix, c.iy, c.iw, c.ih, c.idx, c.idy, {}, m);
      EXPECT_TRUE(within(a, b, w, 0));
      EXPECT_NE(a, under);
    }
  // A part wholly outside the picture draws nothing.
  Px32 a = under;
  Pixels pa = pixels_over(a, w, h);
  // These three just miss the 9 x 7 picture: they ask for columns 9 to 12, columns -5 to -1 and
  // rows 7 to 10. A bound that is one off would draw a line of pixels.
  soft::blit(pa, pic, 9, 0, 4, 4, 0, 0, {}, Mode::copy);
  soft::blit(pa, pic, -5, 0, 5, 4, 0, 0, {}, Mode::copy);
  soft::blit(pa, pic, 0, 7, 4, 4, 0, 0, {}, Mode::copy);
  EXPECT_EQ(a, under);
}

// ---- Stretching -----------------------------------------------------------------------------

struct Stretch {
  int sw, sh, dw, dh;
};
// Between them these enlarge, shrink, keep the size, and do one thing across and the other down. A
// source one pixel wide or high has no neighbour to mix with, so the stretch has to make do with
// that pixel.
const Stretch kStretches[] = {{5, 4, 13, 9}, {7, 7, 3, 4}, {2, 2, 9, 9}, {1, 1, 5, 3},
                              {16, 3, 5, 11}, {4, 4, 4, 4}, {3, 5, 8, 2}, {2, 1, 3, 1}};

std::string size_name(const Stretch& s) {
  return std::to_string(s.sw) + "x" + std::to_string(s.sh) + " to " + std::to_string(s.dw) + "x" + std::to_string(s.dh);
}

Px32 mirrored(const Px32& px, int w, int h, bool fx, bool fy) {
  Px32 out(px.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = px[size_t(fy ? h - 1 - y : y) * w + (fx ? w - 1 - x : x)];
  return out;
}

// The picture must be z.sw x z.sh, as all of it is used. Copying onto zeros leaves the stretched
// pixels themselves, with nothing blended in.
Px32 stretched(const Picture& p, const Stretch& z, bool fx, bool fy, bool smooth) {
  Px32 out(size_t(z.dw) * z.dh, 0);
  Pixels px = pixels_over(out, z.dw, z.dh);
  soft::blit_scaled(px, p, 0, 0, z.sw, z.sh, 0, 0, z.dw, z.dh, fx, fy, {}, Mode::copy, smooth);
  return out;
}

TEST_F(SoftCanvas, SmoothStretchMatchesSdlsLinearStretch) {
  int largest = 0;
  for (const Stretch& z : kStretches) {
    SCOPED_TRACE(size_name(z));
    const Px32 src = spread(z.sw, z.sh, 21u + z.dw);
    Surface s = surface(z.sw, z.sh, src), d = surface(z.dw, z.dh, Px32(size_t(z.dw) * z.dh, 0));
    // This function of SDL only stretches, without blend mode or mods, so the smoothing is
    // compared on its own here. Blending after the stretch has its own test below.
    ASSERT_EQ(SDL_SoftStretchLinear(s.get(), nullptr, d.get(), nullptr), 0) << SDL_GetError();
    Px32 got(size_t(z.dw) * z.dh, 0);
    Pixels px = pixels_over(got, z.dw, z.dh);
    soft::blit_scaled(px, picture(z.sw, z.sh, src), 0, 0, z.sw, z.sh, 0, 0, z.dw, z.dh, false, false, {}, Mode::copy, true);
    EXPECT_TRUE(within(got, pixels_of(d.get()), z.dw, 1, &largest));
  }
  {
    // A part of a picture stretched into a box inside a larger one.
    SCOPED_TRACE("part");
    const Px32 src = spread(10, 8, 4), under = spread(13, 9, 6);
    Surface s = surface(10, 8, src), d = surface(13, 9, under);
    // The part, columns 2 to 6 of 10 and rows 3 to 6 of 8, has other pixels on all sides. The box
    // leaves a border one pixel wide in the 13 x 9 target, which must stay as it was.
    SDL_Rect from{2, 3, 5, 4}, to{1, 1, 11, 7};
    ASSERT_EQ(SDL_SoftStretchLinear(s.get(), &from, d.get(), &to), 0) << SDL_GetError();
    Px32 got = under;
    Pixels px = pixels_over(got, 13, 9);
    soft::blit_scaled(px, picture(10, 8, src), 2, 3, 5, 4, 1, 1, 11, 7, false, false, {}, Mode::copy, true);
    EXPECT_TRUE(within(got, pixels_of(d.get()), 13, 1, &largest));
  }
  RecordProperty("largest difference", largest);
}

// What SDL's software renderer draws for a picture stretched with `mode`, mods and scaling.
Px32 sdl_rendered(const Px32& src, const Stretch& z, const Px32& under, int uw, int uh, SDL_Rect to, const BlendCase& c,
                  SDL_ScaleMode scale, int flip = 0) {
  Surface out = surface(uw, uh, under);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out.get());
  // The empty result has a different size from any drawing, so within() fails and the test does
  // not go on with a null renderer.
  if (!r) return {};
  Surface s = surface(z.sw, z.sh, src);
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s.get());
  SDL_SetTextureBlendMode(t, c.sdl);
  SDL_SetTextureColorMod(t, Uint8(c.tint.r), Uint8(c.tint.g), Uint8(c.tint.b));
  SDL_SetTextureAlphaMod(t, Uint8(c.tint.a));
  SDL_SetTextureScaleMode(t, scale);
  SDL_RenderCopyEx(r, t, nullptr, &to, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  // The renderer queues its drawing. Without the flush the pixels read below could still be the
  // ones from before the copy.
  SDL_RenderFlush(r);
  Px32 px = pixels_of(out.get());
  // The texture belongs to the renderer and goes first: destroying the renderer frees its
  // textures, and freeing this one afterwards would touch freed memory. The surface the renderer
  // draws into outlives both, as it is freed when the function returns.
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  return px;
}

TEST_F(SoftCanvas, SmoothStretchBlendsAsSdlsRendererDoes) {
  int largest = 0;
  for (const BlendCase& c : kBlendCases) {
    for (const Stretch& z : kStretches) {
      SCOPED_TRACE(std::string(c.name) + ", " + size_name(z));
      const int uw = z.dw + 2, uh = z.dh + 2;
      const Px32 src = spread(z.sw, z.sh, 61u + z.dw), under = spread(uw, uh, 3u + z.sh);
      const Px32 sdl = sdl_rendered(src, z, under, uw, uh, {1, 1, z.dw, z.dh}, c, SDL_ScaleModeLinear);
      Px32 got = under;
      Pixels px = pixels_over(got, uw, uh);
      soft::blit_scaled(px, picture(z.sw, z.sh, src), 0, 0, z.sw, z.sh, 1, 1, z.dw, z.dh, false, false, c.tint, c.mode, true);
      // The size counts as equal here even for a real stretch. SDL's renderer stretches first and
      // then blends the result at its own size, so an untinted blend goes through the blitter that
      // may be 2 levels off.
      EXPECT_TRUE(within(got, sdl, uw, sdl_tolerance(c, true), &largest));
    }
  }
  RecordProperty("largest difference", largest);
}

TEST_F(SoftCanvas, NearestStretchMatchesSdlsScaledBlit) {
  int largest = 0;
  for (const BlendCase& c : kBlendCases) {
    for (const Stretch& z : kStretches) {
      SCOPED_TRACE(std::string(c.name) + ", " + size_name(z));
      const Px32 src = spread(z.sw, z.sh, 31u + z.dw), under = spread(z.dw + 2, z.dh + 2, 7u + z.sw);
      Surface s = surface(z.sw, z.sh, src), d = surface(z.dw + 2, z.dh + 2, under);
      set_mods(s.get(), c.sdl, c.tint);
      SDL_Rect to{1, 1, z.dw, z.dh};
      ASSERT_EQ(SDL_BlitScaled(s.get(), nullptr, d.get(), &to), 0) << SDL_GetError();
      Px32 got = under;
      Pixels px = pixels_over(got, z.dw + 2, z.dh + 2);
      soft::blit_scaled(px, picture(z.sw, z.sh, src), 0, 0, z.sw, z.sh, 1, 1, z.dw, z.dh, false, false, c.tint, c.mode, false);
      // The same source pixels are picked: a copy is exact.
      const int tol = c.mode == Mode::copy ? 0 : sdl_tolerance(c, z.sw == z.dw && z.sh == z.dh);
      // Only 4x4 to 4x4 keeps its size among the stretches, so it alone gets 2 levels for the
      // untinted blend. The others are stretched and blended in one step, where 1 is enough.
      EXPECT_TRUE(within(got, pixels_of(d.get()), z.dw + 2, tol, &largest));
    }
  }
  RecordProperty("largest difference", largest);
}

// A mirrored stretch is the mirror image of the stretch, as SDL's software renderer draws it.
void expect_mirror_images(bool smooth) {
  for (const Stretch& z : kStretches) {
    const Px32 src = spread(z.sw, z.sh, 50u + z.dh);
    const Picture p = picture(z.sw, z.sh, src);
    // The stretch is made upright once and mirrored afterwards by plain indexing. This only equals
    // a mirrored stretch if the engine picks its sample points evenly from both ends.
    const Px32 upright = stretched(p, z, false, false, smooth);
    // The two low bits of f are the flips: 1 is sideways, 2 is upside down, 3 is both. 0 would be
    // the upright picture itself.
    for (int f = 1; f < 4; ++f) {
      const bool fx = f & 1, fy = f & 2;
      SCOPED_TRACE(size_name(z) + (fx ? " flip_x" : "") + (fy ? " flip_y" : ""));
      const Px32 got = stretched(p, z, fx, fy, smooth);
      EXPECT_TRUE(within(got, mirrored(upright, z.dw, z.dh, fx, fy), z.dw, 0));
      const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
      const Px32 sdl = sdl_rendered(src, z, Px32(size_t(z.dw) * z.dh, 0), z.dw, z.dh, {0, 0, z.dw, z.dh}, kCopy,
                                    smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest, flip);
      // Picking the nearest pixel involves no sums, so it must match SDL exactly; smoothing may
      // round one level differently.
      EXPECT_TRUE(within(got, sdl, z.dw, smooth ? 1 : 0));
    }
  }
}

TEST_F(SoftCanvas, SmoothMirroringGivesTheMirrorImage) { expect_mirror_images(true); }

TEST_F(SoftCanvas, NearestMirroringGivesTheMirrorImage) {
  expect_mirror_images(false);
}

TEST_F(SoftCanvas, ResampleIsTheStretchDrawnOntoNothing) {
  const Picture src = picture(9, 7, spread(9, 7, 12));
  struct Case {
    int sx, sy, sw, sh, dw, dh;
    bool fx, fy;
    Tint t;
  };
  const Case cases[] = {{0, 0, 9, 7, 20, 15, false, false, {}},
                        {2, 1, 5, 4, 3, 9, true, false, {200, 99, 31, 255}},
                        {1, 2, 8, 5, 8, 5, false, true, {255, 255, 255, 128}},
                        {0, 0, 9, 7, 4, 4, true, true, {77, 255, 180, 60}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.sw) + "x" + std::to_string(c.sh) + " to " + std::to_string(c.dw) + "x" + std::to_string(c.dh));
    // The result must be the same as a smooth copying stretch onto zeros. The cases mix parts,
    // flips and tints, so that none of these is lost on the way to blit_scaled's arguments.
    const Picture r = soft::resample(src, c.sx, c.sy, c.sw, c.sh, c.dw, c.dh, c.fx, c.fy, c.t);
    ASSERT_EQ(r.w, c.dw);
    ASSERT_EQ(r.h, c.dh);
    Px32 want(size_t(c.dw) * c.dh, 0);
    Pixels px = pixels_over(want, c.dw, c.dh);
    soft::blit_scaled(px, src, c.sx, c.sy, c.sw, c.sh, 0, 0, c.dw, c.dh, c.fx, c.fy, c.t, Mode::copy, true);
    EXPECT_TRUE(within(r.px, want, c.dw, 0));
    // It comes with its runs, as if indexed afresh.
    const Picture fresh = picture(c.dw, c.dh, want);
    EXPECT_TRUE(runs_cover_rows(r));
    // Runs left over from the source, or missing ones, would make later blits of the result skip
    // or copy the wrong pixels, so they are compared with runs indexed from the expected pixels.
    EXPECT_EQ(r.row_runs, fresh.row_runs);
    ASSERT_EQ(r.runs.size(), fresh.runs.size());
    for (size_t k = 0; k < r.runs.size(); ++k)
      EXPECT_TRUE(r.runs[k].x == fresh.runs[k].x && r.runs[k].len == fresh.runs[k].len && r.runs[k].kind == fresh.runs[k].kind) << "run " << k;
  }
  // A part not inside the picture gives nothing.
  for (const Case& c : {Case{-1, 0, 4, 4, 8, 8, false, false, {}}, Case{6, 0, 4, 4, 8, 8, false, false, {}},
                        Case{0, 0, 9, 7, 0, 5, false, false, {}}}) {
    // Unlike blit(), which draws the piece that lies inside, this refuses a part that reaches out
    // at all: one starts at column -1, and one ends at 6 + 4 = 10 in a picture 9 wide. A target
    // without width gives the same empty picture.
    const Picture r = soft::resample(src, c.sx, c.sy, c.sw, c.sh, c.dw, c.dh, c.fx, c.fy, c.t);
    EXPECT_TRUE(r.px.empty() && r.w == 0 && r.h == 0);
  }
}

// ---- Clipping -------------------------------------------------------------------------------

TEST_F(SoftCanvas, ClipIsKeptInsideThePixels) {
  struct Case {
    int x, y, w, h;
    int x0, y0, x1, y1;
  };
  // The right and bottom ends are exclusive: x 6 and width 15 end at 21. A box wholly past the 30
  // x 20 pixels shrinks to an empty clip at their far corner, and a negative width counts as none,
  // so the end does not come before the start.
  const Case cases[] = {{6, 4, 15, 10, 6, 4, 21, 14}, {-5, -5, 100, 100, 0, 0, 30, 20}, {25, 15, 10, 10, 25, 15, 30, 20},
                        {40, 30, 5, 5, 30, 20, 30, 20}, {5, 5, -3, 4, 5, 5, 5, 9}};
  for (const Case& c : cases) {
    // Setting a clip only works out numbers, so no pixels are needed here.
    Pixels p{nullptr, 30, 20, 30};
    p.set_clip(c.x, c.y, c.w, c.h);
    EXPECT_EQ((std::vector<int>{p.clip_x0, p.clip_y0, p.clip_x1, p.clip_y1}), (std::vector<int>{c.x0, c.y0, c.x1, c.y1}))
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST_F(SoftCanvas, NothingIsDrawnOutsideTheClip) {
  const int w = 30, h = 20, pitch = 33;  // three pixels past each row that are not the picture's
  const std::uint32_t sentinel = 0x12345678u;
  const Picture pic = picture(12, 9, spread(12, 9, 77));
  // These corners span a triangle that reaches well past the canvas on three sides, so its inner
  // loops have to be cut by the clip. After the position come red, green, blue and alpha, then the
  // place in the picture.
  const Corner far0{-10, -10, 255, 0, 0, 255, 0, 0}, far1{45, 3, 0, 255, 0, 200, 12, 0}, far2{4, 40, 0, 0, 255, 255, 0, 9};
  struct Op {
    const char* name;
    std::function<void(Pixels&)> draw;
  };
  const Op ops[] = {
      {"blit blend", [&](Pixels& p) { soft::blit(p, pic, 0, 0, 12, 9, -3, -2, {}, Mode::blend); }},
      {"blit add", [&](Pixels& p) { soft::blit(p, pic, 0, 0, 12, 9, 15, 10, {255, 255, 255, 200}, Mode::add); }},
      {"blit copy, part before the picture", [&](Pixels& p) { soft::blit(p, pic, -2, -1, 14, 10, 2, 9, {9, 99, 199, 255}, Mode::copy); }},
      {"blit copy", [&](Pixels& p) { soft::blit(p, pic, 0, 0, 12, 9, 5, 3, {}, Mode::copy); }},
      {"blit_scaled smooth, mirrored", [&](Pixels& p) { soft::blit_scaled(p, pic, 0, 0, 12, 9, -5, -5, 20, 15, true, true, {}, Mode::blend, true); }},
      {"blit_scaled nearest add", [&](Pixels& p) { soft::blit_scaled(p, pic, 2, 2, 8, 6, 10, 8, 25, 18, false, false, {}, Mode::add, false); }},
      {"blit_scaled copy over all", [&](Pixels& p) { soft::blit_scaled(p, pic, 0, 0, 12, 9, -10, -10, 50, 40, false, true, {}, Mode::copy, true); }},
      {"fill copy over all", [&](Pixels& p) { soft::fill(p, -1, -1, 40, 40, 0x80FFFFFFu, Mode::copy); }},
      {"fill blend", [&](Pixels& p) { soft::fill(p, 3, 2, 8, 8, 0x80FF0000u, Mode::blend); }},
      {"fill add", [&](Pixels& p) { soft::fill(p, 18, 12, 20, 20, 0x4000FF00u, Mode::add); }},
      {"triangle flat", [&](Pixels& p) {
         // The corners are copied before they are given one colour, because the shaded and
         // textured triangles below use the same three with their own colours.
         Corner a = far0, b = far1, c = far2;
         for (Corner* k : {&a, &b, &c}) { k->r = 200; k->g = 10; k->b = 10; k->a = 255; }
         soft::triangle(p, a, b, c, nullptr, Mode::blend);
       }},
      {"triangle shaded", [&](Pixels& p) { soft::triangle(p, far0, far1, far2, nullptr, Mode::add); }},
      {"triangle textured", [&](Pixels& p) { soft::triangle(p, far0, far1, far2, &pic, Mode::copy); }},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(op.name);
    // Both canvases start full of the sentinel, padding included, so any write of another value
    // shows.
    Px32 px(size_t(pitch) * h, sentinel), whole = px;
    Pixels p{px.data(), w, h, pitch}, all{whole.data(), w, h, pitch};
    // The clip covers columns 6 to 20 and rows 4 to 13. The same operation is then drawn once with
    // it and once without.
    p.set_clip(6, 4, 15, 10);
    all.clip_all();
    op.draw(p);
    op.draw(all);
    // Outside the clip nothing changes; inside it, what the unclipped drawing drew there.
    int inside_changed = 0, outside_changed = 0, inside_wrong = 0, first_x = 0, first_y = 0;
    // The columns run to the pitch, not to the width, so the three padding pixels of each row are
    // checked too. They count as outside and must not change even when the clip is open.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < pitch; ++x) {
        const bool inside = x >= 6 && x < 21 && y >= 4 && y < 14;
        const size_t i = size_t(y) * pitch + x;
        if (inside) {
          inside_changed += px[i] != sentinel;
          // The count goes up for each wrong pixel, but only the first is described, which keeps a
          // wholly wrong drawing from flooding the log.
          if (px[i] != whole[i] && inside_wrong++ == 0)
            ADD_FAILURE() << "(" << x << ", " << y << ") is " << hex(px[i]) << " clipped, " << hex(whole[i]) << " unclipped";
        } else if (px[i] != sentinel && outside_changed++ == 0) {
          first_x = x;
          first_y = y;
        }
      }
    EXPECT_EQ(outside_changed, 0) << "drawn outside the clip, first at (" << first_x << ", " << first_y << ")";
    EXPECT_EQ(inside_wrong, 0);
    // An operation that draws nothing would pass both checks above, so each one has to leave a
    // mark inside the clip.
    EXPECT_GT(inside_changed, 0) << "nothing drawn inside the clip";
  }
}

// ---- Triangles ------------------------------------------------------------------------------

struct Pt {
  double x, y;
};

Corner corner(Pt p, float r = 255, float g = 255, float b = 255, float a = 255, float u = 0, float v = 0) {
  // Positions are worked out in double and narrowed here. Corners shared by two triangles come
  // from equal values and so narrow to equal floats, which is needed for their edges to meet
  // exactly.
  return Corner{float(p.x), float(p.y), r, g, b, a, u, v};
}

// Where a point lies against a convex polygon (corners in order): 1 inside, -1 outside, 0 on
// (or within a hair of) an edge.
int side_of(const std::vector<Pt>& poly, double x, double y) {
  bool pos = false, neg = false, edge = false;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Pt a = poly[i], b = poly[(i + 1) % poly.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    // The cross product divided by the edge's length is the distance from the edge's line in
    // pixels, with a sign for the side. That makes the hair's breadth below the same for long and
    // short edges; an edge without length would divide by zero.
    const double c = ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / len;
    if (std::fabs(c) < 1e-4) edge = true;
    else if (c > 0) pos = true;
    else neg = true;
  }
  // Inside, all distances have the same sign, whichever way round the corners go. Mixed signs mean
  // outside, and this is asked before `edge` so that a point on the extension of an edge, beyond
  // its end, is not taken for one on the polygon.
  if (pos && neg) return -1;
  return edge ? 0 : 1;
}

TEST_F(SoftCanvas, TrianglesSharingEdgesCoverEachPixelOnce) {
  struct Case {
    const char* name;
    std::vector<Pt> poly;  // convex, corners in order
    bool fan;              // cut into triangles round its centre, else along one diagonal
  };
  auto turned = [](double cx, double cy, double half, double deg) {
    std::vector<Pt> out;
    for (int k = 0; k < 4; ++k) {
      // A square's corners lie half * sqrt(2) from its centre on the diagonals, hence the 45.
      // Without a turn, the first corner is at (cx + half, cy + half).
      const double t = (deg + 45 + 90 * k) * M_PI / 180;
      out.push_back({cx + half * std::sqrt(2.0) * std::cos(t), cy + half * std::sqrt(2.0) * std::sin(t)});
    }
    return out;
  };
  std::vector<Pt> hexagon;
  for (int k = 0; k < 6; ++k) hexagon.push_back({16 + 11 * std::cos(k * M_PI / 3 + 0.2), 14 + 11 * std::sin(k * M_PI / 3 + 0.2)});
  const Case cases[] = {
      {"square on pixel corners", {{2, 2}, {12, 2}, {12, 9}, {2, 9}}, false},
      {"square on pixel centres, its diagonal through centres", {{2.5, 2.5}, {12.5, 2.5}, {12.5, 12.5}, {2.5, 12.5}}, false},
      {"box at odd fractions", {{1.3, 2.7}, {23.6, 2.7}, {23.6, 10.2}, {1.3, 10.2}}, false},
      {"turned 30 degrees", turned(15, 14, 8, 30), false},
      {"turned 45 degrees", turned(15, 14, 8.5, 45), false},
      {"diamond on pixel centres, cut across a row of centres", {{10.5, 2.5}, {18.5, 10.5}, {10.5, 18.5}, {2.5, 10.5}}, false},
      {"turned 100 degrees, odd centre", turned(14.3, 13.7, 9.1, 100), false},
      {"skewed", {{3, 1}, {25, 4}, {27, 26}, {5, 22}}, false},
      {"thin sliver", {{1, 1}, {30, 3}, {30, 4}, {1, 2}}, false},
      {"hexagon fan", hexagon, true},
      {"square fan on pixel centres", {{2.5, 2.5}, {20.5, 2.5}, {20.5, 20.5}, {2.5, 20.5}}, true},
  };
  const int w = 34, h = 30;
  const float a = 8;  // each cover adds 8 levels
  for (const Case& c : cases) {
    for (int cut = 0; cut < (c.fan ? 1 : 2); ++cut) {
      SCOPED_TRACE(std::string(c.name) + (cut ? ", other diagonal" : ""));
      // The ground is opaque black and each triangle adds white at alpha 8, so a pixel's red tells
      // how often it was covered: 8 is once, 16 twice and 0 not at all.
      Px32 px(size_t(w) * h, 0xFF000000u);
      Pixels p = pixels_over(px, w, h);
      const auto& q = c.poly;
      const size_t n = q.size();
      if (c.fan) {
        // The centre is the mean of the corners. All triangles of the fan get this same point, so
        // the pixels round it test many edges that meet in one place.
        Pt mid{0, 0};
        for (const Pt& k : q) { mid.x += k.x / n; mid.y += k.y / n; }
        for (size_t i = 0; i < n; ++i)
          soft::triangle(p, corner(mid, 255, 255, 255, a), corner(q[i], 255, 255, 255, a), corner(q[(i + 1) % n], 255, 255, 255, a), nullptr, Mode::add);
      } else {
        // With cut 0 the triangles are corners 0, 1, 2 and 0, 3, 2. With cut 1 they are 1, 2, 3
        // and 1, 0, 3, which splits the same shape along its other diagonal.
        const size_t o = cut;  // cut along q[o]..q[o + 2]
        soft::triangle(p, corner(q[o], 255, 255, 255, a), corner(q[o + 1], 255, 255, 255, a), corner(q[o + 2], 255, 255, 255, a), nullptr, Mode::add);
        // The second turns the other way round: either winding draws.
        soft::triangle(p, corner(q[o], 255, 255, 255, a), corner(q[(o + 3) % 4], 255, 255, 255, a), corner(q[o + 2], 255, 255, 255, a), nullptr, Mode::add);
      }
      int faults = 0;
      for (int y = 0; y < h && faults < 5; ++y)
        for (int x = 0; x < w && faults < 5; ++x) {
          const int level = int((px[size_t(y) * w + x] >> 16) & 0xFF);
          const int covers = level / 8, where = side_of(q, x + 0.5, y + 0.5);
          // A centre on the outer edge may be drawn or not, as it would belong to whichever
          // neighbour lies there, but not twice. A centre on the inner diagonal is inside the
          // polygon and must be covered exactly once: a gap gives 0 and an overlap 2.
          const bool ok = level % 8 == 0 && (where > 0 ? covers == 1 : where < 0 ? covers == 0 : covers <= 1);
          if (!ok) {
            ++faults;
            ADD_FAILURE() << "pixel (" << x << ", " << y << ") covered " << level / 8.0 << " times, its centre "
                          << (where > 0 ? "inside" : where < 0 ? "outside" : "on the edge");
          }
        }
    }
  }
}

// A picture whose every texel is different.
Picture numbered(int w, int h) {
  Px32 px;
  // Red counts the column and green the row, in steps of 20, so a wrong texel can be read off the
  // reported colour. pack() does not mask, so the picture may be at most 13 texels either way
  // before a channel passes 255.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(pack(255, 10 + 20 * x, 10 + 20 * y, 77));
  return picture(w, h, px);
}

TEST_F(SoftCanvas, TexturedTrianglesTakeTheTexelUnderEachPixelsCentre) {
  const int tw = 6, th = 5;
  const Picture tex = numbered(tw, th);
  struct Case {
    const char* name;
    Pt origin;      // where texel (0, 0)'s corner lands
    double scale;   // pixels a texel
    double deg;     // turned by
    Tint tint;
  };
  const Case cases[] = {
      {"twice the size", {3, 4}, 2, 0, {}},
      {"turned a quarter", {30, 2}, 2, 90, {}},
      {"turned 30 degrees", {12, 1}, 2.7, 30, {}},
      {"tinted", {3, 4}, 2, 0, {255, 128, 64, 200}},
      {"smaller, turned 200 degrees", {25, 22}, 1.3, 200, {}},
  };
  const int w = 36, h = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double ca = std::cos(c.deg * M_PI / 180), sa = std::sin(c.deg * M_PI / 180);
    // Picture (u, v) to canvas, and back.
    auto to_canvas = [&](double u, double v) {
      return Pt{c.origin.x + c.scale * (u * ca - v * sa), c.origin.y + c.scale * (u * sa + v * ca)};
    };
    // The inverse: take off the origin, undo the scale, then turn back. At twice the size with the
    // origin at (3, 4), the centre of pixel (5, 4) is (5.5, 4.5), which gives (1.25, 0.25) and so
    // texel (1, 0).
    auto to_picture = [&](double x, double y) {
      const double ex = (x - c.origin.x) / c.scale, ey = (y - c.origin.y) / c.scale;
      return Pt{ex * ca + ey * sa, -ex * sa + ey * ca};
    };
    // Places in the picture are counted in texels, not from 0 to 1, so the far corner is (6, 5).
    const Pt uv[4] = {{0, 0}, {double(tw), 0}, {double(tw), double(th)}, {0, double(th)}};
    Corner k[4];
    for (int i = 0; i < 4; ++i)
      k[i] = corner(to_canvas(uv[i].x, uv[i].y), float(c.tint.r), float(c.tint.g), float(c.tint.b), float(c.tint.a), float(uv[i].x), float(uv[i].y));
    Px32 px(size_t(w) * h, 0);
    Pixels p = pixels_over(px, w, h);
    soft::triangle(p, k[0], k[1], k[2], &tex, Mode::copy);
    soft::triangle(p, k[0], k[2], k[3], &tex, Mode::copy);
    int drawn = 0, checked = 0, faults = 0;
    for (int y = 0; y < h && faults < 5; ++y)
      for (int x = 0; x < w && faults < 5; ++x) {
        const std::uint32_t got = px[size_t(y) * w + x];
        // The canvas starts at 0, and each texel keeps an alpha above 0 even when tinted, so 0 can
        // only mean that no triangle drew here.
        if (got == 0) continue;
        ++drawn;
        const Pt t = to_picture(x + 0.5, y + 0.5);
        // Centres within a hair of a texel's edge may go either way.
        const double fu = t.x - std::floor(t.x), fv = t.y - std::floor(t.y);
        if (fu < 1e-3 || fu > 1 - 1e-3 || fv < 1e-3 || fv > 1 - 1e-3) continue;
        const int tx = std::clamp(int(std::floor(t.x)), 0, tw - 1), ty = std::clamp(int(std::floor(t.y)), 0, th - 1);
        // The texel must come through unmixed: it is only tinted, with the same tint at all four
        // corners, and compared without tolerance.
        const std::uint32_t want = soft::tinted(tex.px[size_t(ty) * tw + tx], c.tint);
        ++checked;
        if (got != want) {
          ++faults;
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << hex(got) << ", wanted texel (" << tx << ", " << ty << ") " << hex(want);
        }
      }
    // Nearly every pixel of the picture's area was drawn and checked.
    const double area = tw * th * c.scale * c.scale;
    // The number of pixels may differ from the area by up to the outline's length. At twice the
    // size that is 120 pixels, give or take 44.
    EXPECT_NEAR(drawn, area, 2 * (tw + th) * c.scale);
    // Skipping centres close to a texel's edge must not hollow out the test, so more than three
    // quarters of the drawn pixels have to be compared.
    EXPECT_GT(checked, drawn * 3 / 4);
  }
}

TEST_F(SoftCanvas, TriangleColoursFollowTheCorners) {
  // Red grows to the right, green down, blue is what is left, alpha falls towards the bottom.
  const int w = 34, h = 24;
  Px32 px(size_t(w) * h, 0);
  Pixels p = pixels_over(px, w, h);
  soft::triangle(p, Corner{2, 2, 0, 0, 255, 255}, Corner{30, 2, 255, 0, 0, 255}, Corner{2, 20, 0, 255, 0, 128}, nullptr, Mode::copy);
  int drawn = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t got = px[size_t(y) * w + x];
      // Alpha is at least about 128 all over this triangle, so a zero pixel was not drawn.
      if (got == 0) continue;
      ++drawn;
      const double fx = (x + 0.5 - 2) / 28, fy = (y + 0.5 - 2) / 18;
      // The right angle is at (2, 2), with sides of 28 and 18. Pixel (15, 10) has fx = 13.5 / 28
      // and fy = 8.5 / 18, which gives red 123, green 120, blue 12 and alpha 195 after rounding.
      const double r = 255 * fx, g = 255 * fy, b = 255 - r - g, a = 255 - 127 * fy;
      const std::uint32_t want = pack(std::uint32_t(std::lround(std::clamp(a, 0.0, 255.0))), std::uint32_t(std::lround(std::clamp(r, 0.0, 255.0))),
                                      std::uint32_t(std::lround(std::clamp(g, 0.0, 255.0))), std::uint32_t(std::lround(std::clamp(b, 0.0, 255.0))));
      EXPECT_LE(channel_diff(got, want), 1) << "pixel (" << x << ", " << y << ") is " << hex(got) << ", wanted " << hex(want);
    }
  // Half of the 28 x 18 box is 252 pixels; the sloping edge may take or leave some.
  EXPECT_NEAR(drawn, 28 * 18 / 2, 28);
}

// ---- Versions -------------------------------------------------------------------------------

soft::VersionKey key(const Picture& base, int sx, int dw = 6, Tint t = {}) {
  soft::VersionKey k;
  k.base = &base;
  k.sx = sx;
  k.sw = 4;
  k.sh = 4;
  k.dw = dw;
  k.dh = 6;
  k.tint = t;
  return k;
}

// Being all one colour, it gives versions of the same size in bytes for any sx, which the tests
// that count bytes depend on.
Picture solid_picture() { return picture(8, 4, Px32(32, 0xFF336699u)); }

// Asks for a version twice in one frame, so it is made.
const Picture* made(soft::Versions& v, const soft::VersionKey& k) {
  // The 100 frames asked for here are far more than these tests let a key wait, so it is the
  // second ask in the same frame that makes the version. The result is null when it cannot be made
  // or kept.
  v.get(k, 100);
  return v.get(k, 100);
}

TEST_F(SoftCanvas, VersionsAreMadeForWhatIsDrawnTwiceInAFrameOrSteadily) {
  const Picture base = picture(8, 4, spread(8, 4, 2));
  soft::Versions v;
  const int steady = 3;

  // Once in a frame: drawn directly. Twice: made, and it is the stretch itself.
  const auto twice = key(base, 0);
  EXPECT_EQ(v.get(twice, steady), nullptr);
  const Picture* got = v.get(twice, steady);
  ASSERT_NE(got, nullptr);
  EXPECT_EQ(v.made(), 1);
  const Picture want = soft::resample(base, 0, 0, 4, 4, 6, 6, false, false, {});
  EXPECT_EQ(got->px, want.px);
  EXPECT_FALSE(got->row_runs.empty());
  v.next_frame();
  // The same address shows that the version itself was kept over the change of frame. This single
  // ask would not have been enough to make a new one.
  EXPECT_EQ(v.get(twice, steady), got);  // kept, not made again
  EXPECT_EQ(v.made(), 1);

  // Once a frame for `steady` frames in a row.
  const auto daily = key(base, 1);
  // With `steady` at 3, the asks of the first two frames give nothing and the ask in the third
  // makes the version.
  for (int f = 1; f < steady; ++f) {
    EXPECT_EQ(v.get(daily, steady), nullptr) << "frame " << f;
    v.next_frame();
  }
  EXPECT_NE(v.get(daily, steady), nullptr);
  EXPECT_EQ(v.made(), 2);

  // A frame missed starts the count again.
  const auto gappy = key(base, 2);
  v.get(gappy, steady);
  v.next_frame();
  v.get(gappy, steady);
  v.next_frame();
  // A second change of frame without an ask between them is the missed frame. If the count went on
  // across it, the next ask would be the third and would make the version too early.
  v.next_frame();
  for (int f = 1; f < steady; ++f) {
    EXPECT_EQ(v.get(gappy, steady), nullptr) << "frame " << f << " after the gap";
    v.next_frame();
  }
  EXPECT_NE(v.get(gappy, steady), nullptr);
  EXPECT_EQ(v.made(), 3);

  // A tint that changes every frame (a pulse) makes none.
  for (int f = 0; f < 20; ++f) {
    // The tint is part of the key, so each frame asks for a different version, once, and none
    // gathers enough asks.
    EXPECT_EQ(v.get(key(base, 3, 6, {255, 255, 255, std::uint32_t(100 + f)}), steady), nullptr);
    v.next_frame();
  }
  // Nor does a part that is not inside the picture.
  const auto outside = key(base, 6);
  // Columns 6 to 9 are not all inside a picture 8 wide, so even the second ask in a frame, which
  // makes any valid version, gives null and keeps nothing.
  EXPECT_EQ(v.get(outside, steady), nullptr);
  EXPECT_EQ(v.get(outside, steady), nullptr);
  EXPECT_EQ(v.made(), 3);
  EXPECT_EQ(v.count(), 3u);
}

TEST_F(SoftCanvas, AVersionDrawnPlainlyLooksLikeThePictureDrawnStretchedAndTinted) {
  const Picture base = stretches(11, 9, 5);
  const int w = 24, h = 20;
  const Px32 under = spread(w, h, 17);
  const Tint tints[] = {{}, {200, 99, 31, 255}, {255, 255, 255, 128}, {77, 255, 180, 60}};
  for (Mode m : {Mode::blend, Mode::add})
    for (const Tint& t : tints)
      for (int f = 0; f < 4; ++f) {
        SCOPED_TRACE("mode " + std::to_string(int(m)) + ", tint " + hex(pack(t.a, t.r, t.g, t.b)) + ", flips " + std::to_string(f));
        soft::VersionKey k;
        k.base = &base;
        k.sx = 1;
        k.sy = 2;
        k.sw = 9;
        k.sh = 6;
        k.dw = 19;
        k.dh = 14;
        k.flip_x = f & 1;
        k.flip_y = f & 2;
        k.tint = t;
        // Each case starts with an empty store, so a version left from another tint or flip cannot
        // be handed out by mistake.
        soft::Versions v;
        v.get(k, 100);
        const Picture* version = v.get(k, 100);
        ASSERT_NE(version, nullptr);
        Px32 a = under, b = under;
        Pixels pa = pixels_over(a, w, h), pb = pixels_over(b, w, h);
        // The version already holds the stretch, the flips and the tint, so it is drawn with an
        // empty tint; giving the tint again would apply it twice.
        soft::blit(pa, *version, 0, 0, k.dw, k.dh, 3, 2, {}, m);
        soft::blit_scaled(pb, base, k.sx, k.sy, k.sw, k.sh, 3, 2, k.dw, k.dh, k.flip_x, k.flip_y, t, m, true);
        EXPECT_TRUE(within(a, b, w, 0));
      }
}

TEST_F(SoftCanvas, FindingAVersionNeitherMakesOneNorCountsAsAnAsk) {
  const Picture base = solid_picture();
  soft::Versions v;
  const auto k = key(base, 0);
  // Two asks through get() in one frame would make the version. Two finds leave the count at zero,
  // as the null from the get() after them shows.
  EXPECT_EQ(v.find(k), nullptr);
  EXPECT_EQ(v.find(k), nullptr);
  EXPECT_EQ(v.get(k, 100), nullptr);  // the first ask this frame
  EXPECT_EQ(v.made(), 0);
  const Picture* kept = v.get(k, 100);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(v.find(k), kept);
  EXPECT_EQ(v.made(), 1);
}

TEST_F(SoftCanvas, VersionsKeepToTheByteCapLettingTheLeastRecentlyDrawnGo) {
  const Picture base = solid_picture();
  // The size is measured rather than worked out, so the caps below hold exactly four versions
  // whatever bytes() counts besides the pixels.
  const std::size_t one = soft::resample(base, 0, 0, 4, 4, 6, 6, false, false, {}).bytes();
  soft::Versions v(4 * one, 64);
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(made(v, key(base, i)), nullptr) << i;
    v.next_frame();
  }
  EXPECT_EQ(v.count(), 4u);
  EXPECT_EQ(v.bytes(), 4 * one);
  // find() does not count as an ask, but it does mark a version as drawn, which moves the first
  // one behind the second in the order of letting go.
  v.find(key(base, 0));  // drawn again: now the least recently drawn is the second
  v.next_frame();
  ASSERT_NE(made(v, key(base, 4)), nullptr);
  EXPECT_EQ(v.count(), 4u);
  EXPECT_EQ(v.bytes(), 4 * one);
  v.next_frame();
  const long before = v.made();
  // A single ask returns a version that is still kept and makes none, so this looks into the store
  // without changing what it holds. The count of versions made is compared below to be sure.
  for (int i : {0, 2, 3, 4}) EXPECT_NE(v.get(key(base, i), 100), nullptr) << "version " << i << " was let go";
  EXPECT_EQ(v.get(key(base, 1), 100), nullptr) << "the least recently drawn version was kept";
  EXPECT_EQ(v.made(), before);

  // A version larger than a quarter of the cap is never kept.
  soft::Versions tight(4 * one - 1, 64);
  // A quarter of 4 * one - 1 is less than one version. In the store above, with a cap of 4 * one,
  // the same version is exactly a quarter and was kept.
  EXPECT_EQ(made(tight, key(base, 0)), nullptr);
  EXPECT_EQ(tight.count(), 0u);
  EXPECT_EQ(tight.bytes(), 0u);
}

TEST_F(SoftCanvas, VersionsKeepToThePerPictureCap) {
  const Picture p = solid_picture(), q = solid_picture();
  // There is far more room in bytes than needed, so only the limit of two versions a picture can
  // push anything out.
  soft::Versions v(std::size_t{1} << 20, 2);
  ASSERT_NE(made(v, key(q, 0)), nullptr);
  v.next_frame();
  ASSERT_NE(made(v, key(p, 0)), nullptr);
  v.next_frame();
  ASSERT_NE(made(v, key(p, 1)), nullptr);
  v.next_frame();
  // This makes p's second version the one drawn longest ago among p's own. q's is older still, but
  // it belongs to another picture and must not be chosen.
  v.get(key(p, 0), 100);
  v.next_frame();
  ASSERT_NE(made(v, key(p, 2)), nullptr);  // p's third: its least recently drawn goes
  EXPECT_EQ(v.count(), 3u);
  v.next_frame();
  const long before = v.made();
  EXPECT_NE(v.get(key(q, 0), 100), nullptr) << "another picture's version was let go";
  EXPECT_NE(v.get(key(p, 0), 100), nullptr);
  EXPECT_NE(v.get(key(p, 2), 100), nullptr);
  EXPECT_EQ(v.get(key(p, 1), 100), nullptr);
  EXPECT_EQ(v.made(), before);
}

TEST_F(SoftCanvas, VersionsNotDrawnForAWhileAreLetGo) {
  const Picture base = solid_picture();
  soft::Versions v;
  const auto idle = key(base, 0), busy = key(base, 1);
  ASSERT_NE(made(v, idle), nullptr);
  const Picture* kept = made(v, busy);
  ASSERT_NE(kept, nullptr);
  const std::size_t one = kept->bytes();
  int let_go_at = 0, times = 0;
  for (int f = 1; f <= int(soft::Versions::kUnusedFrames) + 100; ++f) {
    // next_frame() tells whether it let any version go. Only the idle one may cause that, and only
    // once.
    if (v.next_frame()) {
      ++times;
      if (!let_go_at) let_go_at = f;
    }
    // Asking each frame is what keeps this one: returning a kept version counts as drawing it. The
    // same address shows that it was not dropped and made again.
    EXPECT_EQ(v.get(busy, 100), kept) << "frame " << f;
  }
  EXPECT_EQ(times, 1);
  EXPECT_GE(let_go_at, int(soft::Versions::kUnusedFrames));
  // Idle versions need not go in the very frame their time is up; up to 63 frames more are
  // accepted.
  EXPECT_LT(let_go_at, int(soft::Versions::kUnusedFrames) + 64);
  EXPECT_EQ(v.count(), 1u);
  EXPECT_EQ(v.bytes(), one);
}

TEST_F(SoftCanvas, ForgettingAPictureDropsItsVersions) {
  const Picture p = solid_picture(), q = solid_picture();
  soft::Versions v;
  ASSERT_NE(made(v, key(p, 0)), nullptr);
  ASSERT_NE(made(v, key(p, 1, 7)), nullptr);
  const Picture* kept = made(v, key(q, 0));
  ASSERT_NE(kept, nullptr);
  // This leaves a count of one for a version that does not exist yet. If forget() missed it, the
  // ask for the same key further down would be the second in this frame and would make the
  // version.
  v.get(key(p, 2), 100);  // asked once this frame
  v.forget(&p);
  EXPECT_EQ(v.count(), 1u);
  EXPECT_EQ(v.bytes(), kept->bytes());
  // Nothing of p is remembered: neither its versions nor how often it was asked for.
  EXPECT_EQ(v.get(key(p, 0), 100), nullptr);
  EXPECT_EQ(v.get(key(p, 2), 100), nullptr);
  // The address must still be the same, so dropping p's versions may not move those of other
  // pictures: callers hold plain pointers to them.
  EXPECT_EQ(v.get(key(q, 0), 100), kept);
  v.clear();
  EXPECT_EQ(v.count(), 0u);
  EXPECT_EQ(v.bytes(), 0u);
}

}  // namespace
