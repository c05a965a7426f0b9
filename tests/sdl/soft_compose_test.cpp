// Drawing in software: pixman's compositing against SDL's own blitters and software renderer
// (blending, adding, copying, tints, filled boxes, smooth and nearest stretching, mirroring),
// clipping, turned pictures, and the game's own triangles that meet without gaps or overlaps.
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

#include "runtime/sdl/soft_compose.h"
#include "runtime/sdl/soft_triangles.h"
#include "tests/sdl/sdl_fixture.h"

namespace {

namespace soft = rt::sdl::soft;
using soft::Box;
using soft::Corner;
using soft::Mode;
using soft::Picture;
using soft::Tint;
using Px32 = std::vector<std::uint32_t>;

// A fixed pseudo-random sequence, so every run draws the same pixels.
struct Dice {
  std::uint32_t s;
  std::uint32_t next() {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  }
  std::uint32_t byte() { return next() & 0xFFu; }
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
};

// The alphas where rounding and the special cases live.
constexpr std::uint32_t kEdgeAlphas[] = {0, 1, 127, 128, 254, 255};

// w x h pixels of mixed colours; their alphas step through the edge alphas (and two random ones),
// or (`opaque`) all 255.
Px32 spread(int w, int h, std::uint32_t seed, bool opaque = false) {
  Dice d{seed};
  Px32 px(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < px.size(); ++i) {
    const std::uint32_t k = static_cast<std::uint32_t>(i + seed) % 8;
    const std::uint32_t a = opaque ? 255 : k < 6 ? kEdgeAlphas[k] : d.byte();
    px[i] = a << 24 | d.byte() << 16 | d.byte() << 8 | d.byte();
  }
  return px;
}

// Opaque pixels under the drawing (an x8r8g8b8 output's are all opaque).
Px32 ground(int w, int h, std::uint32_t seed) {
  Px32 px = spread(w, h, seed);
  for (auto& p : px) p |= 0xFF000000u;
  return px;
}

std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

Px32 premultiplied(Px32 px) {
  for (auto& p : px) p = soft::premultiplied(p);
  return px;
}

// pixman's view of pixels drawn on, with its clip at the whole.
struct Canvas {
  Px32 px;
  int w, h;
  soft::Image image;
  soft::Target t;
  Canvas(Px32 start, int w_, int h_, int pitch = 0) : px(std::move(start)), w(w_), h(h_) {
    const int p = pitch ? pitch : w;
    image = soft::image_of(px.data(), w, h, p);
    t = soft::Target{px.data(), w, h, p, image.get()};
    t.clip_all();
  }
};

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

Surface surface(int w, int h, const Px32& px) {
  Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888), &SDL_FreeSurface);
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch, px.data() + static_cast<size_t>(y) * w, size_t(w) * 4);
  return s;
}

Px32 pixels_of(SDL_Surface* s) {
  Px32 px(static_cast<size_t>(s->w) * s->h);
  for (int y = 0; y < s->h; ++y)
    std::memcpy(px.data() + static_cast<size_t>(y) * s->w, static_cast<Uint8*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
  return px;
}

int channel_diff(std::uint32_t p, std::uint32_t q, bool with_alpha) {
  int worst = 0;
  for (int sh = 0; sh < (with_alpha ? 32 : 24); sh += 8) worst = std::max(worst, std::abs(int((p >> sh) & 0xFF) - int((q >> sh) & 0xFF)));
  return worst;
}

std::string hex(std::uint32_t v) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "%08X", v);
  return buf;
}

// Every pixel of `got` within `tol` levels a channel of `want` (pictures `w` wide; the alphas
// compared only `with_alpha`); names the worst pixel otherwise. `largest` gathers the largest
// difference seen.
::testing::AssertionResult within(const Px32& got, const Px32& want, int w, int tol, int* largest = nullptr, bool with_alpha = false) {
  if (got.size() != want.size()) return ::testing::AssertionFailure() << got.size() << " pixels, wanted " << want.size();
  int worst = 0;
  size_t at = 0;
  for (size_t i = 0; i < got.size(); ++i) {
    const int d = channel_diff(got[i], want[i], with_alpha);
    if (d > worst) { worst = d; at = i; }
  }
  if (largest) *largest = std::max(*largest, worst);
  if (worst <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << at % w << ", " << at / w << ") is " << hex(got[at]) << ", wanted "
                                       << hex(want[at]) << " (" << worst << " levels off)";
}

class SoftCompose : public ::testing::Test {
 protected:
  void SetUp() override { sdltest::start_sdl(); }
};

// ---- Blending against SDL's blitters -------------------------------------------------------

struct BlendCase {
  const char* name;
  SDL_BlendMode sdl;
  Mode mode;
  Tint tint;
};

const BlendCase kBlendCases[] = {
    {"blend", SDL_BLENDMODE_BLEND, Mode::blend, {}},
    {"blend, colour mod", SDL_BLENDMODE_BLEND, Mode::blend, {200, 99, 31, 255}},
    {"blend, alpha mod", SDL_BLENDMODE_BLEND, Mode::blend, {255, 255, 255, 128}},
    {"blend, both mods", SDL_BLENDMODE_BLEND, Mode::blend, {77, 255, 180, 60}},
    {"blend, red mod of a see-through picture", SDL_BLENDMODE_BLEND, Mode::blend, {255, 0, 0, 255}},
    {"add", SDL_BLENDMODE_ADD, Mode::add, {}},
    {"add, colour mod", SDL_BLENDMODE_ADD, Mode::add, {200, 99, 31, 255}},
    {"add, alpha mod", SDL_BLENDMODE_ADD, Mode::add, {255, 255, 255, 1}},
    {"add, both mods", SDL_BLENDMODE_ADD, Mode::add, {77, 255, 180, 254}},
    {"blend, alpha mod 0", SDL_BLENDMODE_BLEND, Mode::blend, {255, 255, 255, 0}},
};

// How far from SDL a drawing may be: SDL's blitters cut where pixman rounds, in the picture's
// share and in what is left of the one under it (a level each), and the picture is kept
// premultiplied, rounded (a third). Which pixels are taken is SDL's exactly (see the copies).
constexpr int kTolerance = 3;

void set_mods(SDL_Surface* s, SDL_BlendMode mode, Tint t) {
  SDL_SetSurfaceBlendMode(s, mode);
  SDL_SetSurfaceColorMod(s, Uint8(t.r), Uint8(t.g), Uint8(t.b));
  SDL_SetSurfaceAlphaMod(s, Uint8(t.a));
}

// Pictures see-through in places, and opaque ones (copied over what lies under them where the
// tint has no alpha).
TEST_F(SoftCompose, BlitBlendsAsSdlsBlittersDo) {
  EXPECT_TRUE(Picture(3, 2, spread(3, 2, 1, true)).opaque);
  EXPECT_FALSE(Picture(3, 2, spread(3, 2, 1)).opaque);
  for (const BlendCase& c : kBlendCases) {
    int largest = 0;
    for (int w : {1, 3, 4, 5, 7, 13, 40})
    for (bool opaque : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(w) + " wide" + (opaque ? ", opaque" : ""));
      const int h = 3, cw = w + 2, chh = h + 2;
      const Px32 src = spread(w, h, 11u + w, opaque), under = ground(cw, chh, 97u + w);
      Surface s = surface(w, h, src), d = surface(cw, chh, under);
      set_mods(s.get(), c.sdl, c.tint);
      SDL_Rect at{1, 1, w, h};
      ASSERT_EQ(SDL_BlitSurface(s.get(), nullptr, d.get(), &at), 0) << SDL_GetError();
      Canvas got(under, cw, chh);
      soft::blit(got.t, Picture(w, h, src), Box{0, 0, w, h}, Box{1, 1, w, h}, false, false, c.tint, c.mode, true);
      EXPECT_TRUE(within(got.px, pixels_of(d.get()), cw, kTolerance, &largest));
    }
    RecordProperty(std::string("largest difference, ") + c.name, largest);
  }
}

// A tint's colour weighs the picture's colour, not what lies under it: half-transparent white
// tinted red over white is pink, as SDL draws it (a component-alpha mask would leave it white).
TEST_F(SoftCompose, AColouredTintDimsWhatIsUnderByTheTintedAlphaAlone) {
  Canvas got(Px32(4, 0xFFFFFFFFu), 2, 2);
  soft::blit(got.t, Picture(2, 2, Px32(4, 0x80FFFFFFu)), Box{0, 0, 2, 2}, Box{0, 0, 2, 2}, false, false, Tint{255, 0, 0, 255},
             Mode::blend, true);
  EXPECT_LE(channel_diff(got.px[0], 0xFFFF7F7Fu, false), 1) << hex(got.px[0]);
  // And the same tinted and stretched.
  Canvas big(Px32(16, 0xFFFFFFFFu), 4, 4);
  soft::blit(big.t, Picture(2, 2, Px32(4, 0x80FFFFFFu)), Box{0, 0, 2, 2}, Box{0, 0, 4, 4}, false, false, Tint{255, 0, 0, 255},
             Mode::blend, true);
  EXPECT_LE(channel_diff(big.px[5], 0xFFFF7F7Fu, false), 1) << hex(big.px[5]);
}

// A copied box is where SDL's fill puts it, its colour kept premultiplied.
TEST_F(SoftCompose, CopiedFillMatchesSdlFillRect) {
  const int w = 9, h = 6;
  const Px32 under = spread(w, h, 5);
  const SDL_Rect boxes[] = {{1, 1, 5, 3}, {-2, -1, 6, 4}, {4, 2, 20, 20}, {0, 0, w, h}, {3, 3, 0, 2}, {10, 1, 3, 3}};
  for (const SDL_Rect& b : boxes) {
    for (std::uint32_t colour : {0x00000000u, 0x7F10E0A0u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(std::to_string(b.x) + "," + std::to_string(b.y) + " " + std::to_string(b.w) + "x" + std::to_string(b.h) +
                   " colour " + hex(colour));
      Surface d = surface(w, h, under);
      SDL_Rect r = b;
      SDL_FillRect(d.get(), &r, colour);
      Canvas got(under, w, h);
      soft::fill(got.t, b.x, b.y, b.w, b.h, colour, Mode::copy);
      // SDL's box, its colour premultiplied.
      Px32 want = pixels_of(d.get());
      const SDL_Rect all{0, 0, w, h};
      SDL_Rect in{};
      if (SDL_IntersectRect(&b, &all, &in))
        for (int y = in.y; y < in.y + in.h; ++y)
          for (int x = in.x; x < in.x + in.w; ++x) want[size_t(y) * w + x] = soft::premultiplied(want[size_t(y) * w + x]);
      EXPECT_TRUE(within(got.px, want, w, 0, nullptr, true));
    }
  }
}

TEST_F(SoftCompose, BlendedFillMatchesAOnePixelPictureStretchedOverTheBox) {
  int largest = 0;
  for (Mode m : {Mode::blend, Mode::add}) {
    for (std::uint32_t a : kEdgeAlphas) {
      for (int bw : {1, 3, 4, 6, 9}) {
        SCOPED_TRACE(std::string(m == Mode::blend ? "blend" : "add") + " alpha " + std::to_string(a) + ", " + std::to_string(bw) + " wide");
        const int w = bw + 3, h = 5;
        const std::uint32_t colour = a << 24 | 0xC8F00Fu;
        const Px32 under = ground(w, h, 40u + a + bw);
        Canvas got(under, w, h);
        soft::fill(got.t, 1, 1, bw, 3, colour, m);
        Surface s = surface(1, 1, {colour}), d = surface(w, h, under);
        SDL_SetSurfaceBlendMode(s.get(), m == Mode::blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_ADD);
        SDL_Rect box{1, 1, bw, 3};
        ASSERT_EQ(SDL_BlitScaled(s.get(), nullptr, d.get(), &box), 0) << SDL_GetError();
        EXPECT_TRUE(within(got.px, pixels_of(d.get()), w, 2, &largest));
      }
    }
  }
  RecordProperty("largest difference", largest);
}

// A picture of one colour is drawn as a box of it; a clear one draws nothing.
TEST_F(SoftCompose, APictureOfOneColourDrawsAsItsBox) {
  const Picture one(5, 4, Px32(20, 0x80C03010u));
  EXPECT_TRUE(one.uniform);
  EXPECT_FALSE(Picture(5, 4, spread(5, 4, 3)).uniform);
  const Px32 under = ground(12, 9, 8);
  for (Mode m : {Mode::blend, Mode::add}) {
    Canvas a(under, 12, 9), b(under, 12, 9);
    soft::blit(a.t, one, Box{1, 1, 3, 2}, Box{2, 2, 7, 5}, true, false, Tint{200, 100, 50, 200}, m, true);
    soft::fill(b.t, 2, 2, 7, 5, soft::tinted(0x80C03010u, Tint{200, 100, 50, 200}), m);
    EXPECT_EQ(a.px, b.px);
  }
  Canvas c(under, 12, 9);
  soft::blit(c.t, Picture(5, 4, Px32(20, 0u)), Box{0, 0, 5, 4}, Box{0, 0, 12, 9}, false, false, {}, Mode::blend, true);
  EXPECT_EQ(c.px, under);
}

// w x h pixels, clear but for the box `inner` of mixed see-through ones.
Px32 clear_but(int w, int h, const Box& inner, std::uint32_t seed) {
  Px32 px(size_t(w) * h, 0u);
  Dice d{seed};
  for (int y = inner.y; y < inner.y + inner.h; ++y)
    for (int x = inner.x; x < inner.x + inner.w; ++x) px[size_t(y) * w + x] = (1 + d.below(255)) << 24 | (d.next() & 0xFFFFFFu);
  return px;
}

// Only the box of a picture's pixels that are not clear is composed; what it draws is what
// composing the whole draws, stretched, mirrored or not.
TEST_F(SoftCompose, ThePicturesClearMarginCostsNothingAndChangesNothing) {
  const Picture p(20, 16, clear_but(20, 16, Box{7, 5, 6, 6}, 9));
  EXPECT_EQ((std::vector<int>{p.used_x0, p.used_y0, p.used_x1, p.used_y1}), (std::vector<int>{7, 5, 13, 11}));
  // The same pixels in a picture with no clear margin: a copy, composed over nothing, then over the ground.
  const Px32 under = ground(50, 40, 4);
  for (int flip = 0; flip < 4; ++flip)
    for (bool smooth : {true, false})
      for (const Box& to : {Box{3, 2, 20, 16}, Box{1, 1, 47, 37}, Box{10, 9, 9, 7}}) {
        SCOPED_TRACE("flip " + std::to_string(flip) + (smooth ? " smooth" : " nearest") + " to " + std::to_string(to.w));
        Canvas trimmed(under, 50, 40);
        soft::blit(trimmed.t, p, Box{0, 0, 20, 16}, to, flip & 1, flip & 2, {}, Mode::blend, smooth);
        // Drawn in full: into a clear picture by copying (no trimming), then blended as is.
        Picture full(50, 40);
        soft::Target ft = full.target();
        soft::blit(ft, p, Box{0, 0, 20, 16}, to, flip & 1, flip & 2, {}, Mode::copy, smooth);
        Canvas whole(under, 50, 40);
        pixman_image_composite32(PIXMAN_OP_OVER, full.image(), nullptr, whole.image.get(), 0, 0, 0, 0, 0, 0, 50, 40);
        EXPECT_EQ(trimmed.px, whole.px);
        EXPECT_NE(trimmed.px, under);
      }
}

// ---- Stretching -----------------------------------------------------------------------------

struct Stretch {
  int sw, sh, dw, dh;
};
const Stretch kStretches[] = {{5, 4, 13, 9}, {7, 7, 3, 4}, {2, 2, 9, 9}, {1, 1, 5, 3}, {16, 3, 5, 11},
                              {4, 4, 4, 4}, {3, 5, 8, 2}, {2, 1, 3, 1}, {40, 30, 97, 71}, {64, 64, 37, 45}};

std::string size_name(const Stretch& s) {
  return std::to_string(s.sw) + "x" + std::to_string(s.sh) + " to " + std::to_string(s.dw) + "x" + std::to_string(s.dh);
}

Px32 mirrored(const Px32& px, int w, int h, bool fx, bool fy) {
  Px32 out(px.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) out[size_t(y) * w + x] = px[size_t(fy ? h - 1 - y : y) * w + (fx ? w - 1 - x : x)];
  return out;
}

// The part of a picture stretched and copied onto nothing.
Px32 stretched(const Picture& p, const Box& part, const Stretch& z, bool fx, bool fy, bool smooth) {
  Canvas out(Px32(size_t(z.dw) * z.dh, 0), z.dw, z.dh);
  soft::blit(out.t, p, part, Box{0, 0, z.dw, z.dh}, fx, fy, {}, Mode::copy, smooth);
  return out.px;
}

// SDL's linear stretch weighs straight colours, pixman premultiplied ones: for opaque pictures
// they are the same, to the level.
TEST_F(SoftCompose, SmoothStretchMatchesSdlsLinearStretch) {
  int largest = 0;
  for (const Stretch& z : kStretches) {
    SCOPED_TRACE(size_name(z));
    const Px32 src = spread(z.sw, z.sh, 21u + z.dw, true);
    Surface s = surface(z.sw, z.sh, src), d = surface(z.dw, z.dh, Px32(size_t(z.dw) * z.dh, 0));
    ASSERT_EQ(SDL_SoftStretchLinear(s.get(), nullptr, d.get(), nullptr), 0) << SDL_GetError();
    EXPECT_TRUE(within(stretched(Picture(z.sw, z.sh, src), Box{0, 0, z.sw, z.sh}, z, false, false, true), pixels_of(d.get()), z.dw, 1,
                       &largest, true));
  }
  {
    // A part of a picture stretched into a box inside a larger one: the part's edge pixels are
    // held past its edges, as SDL's stretch of a part does, not its neighbours outside it.
    SCOPED_TRACE("part");
    const Px32 src = spread(10, 8, 4, true), under = ground(13, 9, 6);
    Surface s = surface(10, 8, src), d = surface(13, 9, under);
    SDL_Rect from{2, 3, 5, 4}, to{1, 1, 11, 7};
    ASSERT_EQ(SDL_SoftStretchLinear(s.get(), &from, d.get(), &to), 0) << SDL_GetError();
    Canvas got(under, 13, 9);
    soft::blit(got.t, Picture(10, 8, src), Box{2, 3, 5, 4}, Box{1, 1, 11, 7}, false, false, {}, Mode::copy, true);
    EXPECT_TRUE(within(got.px, pixels_of(d.get()), 13, 1, &largest));
  }
  RecordProperty("largest difference", largest);
}

// Where a picture's edge meets the clear, smooth stretching weighs premultiplied colours: the
// edge keeps its colour as it fades, with no dark fringe (SDL's stretch of straight colours
// darkens it towards the clear pixels' black).
TEST_F(SoftCompose, ASmoothlyStretchedEdgeFadesWithoutDarkening) {
  const Picture p(2, 1, Px32{0xFFFFFFFFu, 0x00000000u});
  const Px32 got = stretched(p, Box{0, 0, 2, 1}, Stretch{2, 1, 8, 1}, false, false, true);
  for (std::uint32_t px : got) {
    const std::uint32_t a = px >> 24;
    EXPECT_EQ((px >> 16) & 0xFF, a) << hex(px);  // white, premultiplied: each channel its alpha
  }
  EXPECT_EQ(got[0] >> 24, 255u);
  EXPECT_LT(got[5] >> 24, 128u);
}

// What SDL's software renderer draws for a picture stretched with `mode`, mods and scaling.
Px32 sdl_rendered(const Px32& src, const Stretch& z, const Px32& under, int uw, int uh, SDL_Rect to, const BlendCase& c,
                  SDL_ScaleMode scale, int flip = 0) {
  Surface out = surface(uw, uh, under);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out.get());
  if (!r) return {};
  Surface s = surface(z.sw, z.sh, src);
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s.get());
  SDL_SetTextureBlendMode(t, c.sdl);
  SDL_SetTextureColorMod(t, Uint8(c.tint.r), Uint8(c.tint.g), Uint8(c.tint.b));
  SDL_SetTextureAlphaMod(t, Uint8(c.tint.a));
  SDL_SetTextureScaleMode(t, scale);
  SDL_RenderCopyEx(r, t, nullptr, &to, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  SDL_RenderFlush(r);
  Px32 px = pixels_of(out.get());
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  return px;
}

TEST_F(SoftCompose, SmoothStretchBlendsAsSdlsRendererDoes) {
  int largest = 0;
  for (const BlendCase& c : kBlendCases) {
    for (const Stretch& z : kStretches) {
      SCOPED_TRACE(std::string(c.name) + ", " + size_name(z));
      const int uw = z.dw + 2, uh = z.dh + 2;
      const Px32 src = spread(z.sw, z.sh, 61u + z.dw, true), under = ground(uw, uh, 3u + z.sh);
      const Px32 sdl = sdl_rendered(src, z, under, uw, uh, {1, 1, z.dw, z.dh}, c, SDL_ScaleModeLinear);
      Canvas got(under, uw, uh);
      soft::blit(got.t, Picture(z.sw, z.sh, src), Box{0, 0, z.sw, z.sh}, Box{1, 1, z.dw, z.dh}, false, false, c.tint, c.mode, true);
      EXPECT_TRUE(within(got.px, sdl, uw, kTolerance, &largest));
    }
  }
  RecordProperty("largest difference", largest);
}

TEST_F(SoftCompose, NearestStretchMatchesSdlsScaledBlit) {
  int largest = 0;
  for (const BlendCase& c : kBlendCases) {
    for (const Stretch& z : kStretches) {
      SCOPED_TRACE(std::string(c.name) + ", " + size_name(z));
      const Px32 src = spread(z.sw, z.sh, 31u + z.dw), under = ground(z.dw + 2, z.dh + 2, 7u + z.sw);
      Surface s = surface(z.sw, z.sh, src), d = surface(z.dw + 2, z.dh + 2, under);
      set_mods(s.get(), c.sdl, c.tint);
      SDL_Rect to{1, 1, z.dw, z.dh};
      ASSERT_EQ(SDL_BlitScaled(s.get(), nullptr, d.get(), &to), 0) << SDL_GetError();
      Canvas got(under, z.dw + 2, z.dh + 2);
      soft::blit(got.t, Picture(z.sw, z.sh, src), Box{0, 0, z.sw, z.sh}, Box{1, 1, z.dw, z.dh}, false, false, c.tint, c.mode, false);
      EXPECT_TRUE(within(got.px, pixels_of(d.get()), z.dw + 2, kTolerance, &largest));
    }
    // Copied, the very pixels SDL picks, premultiplied.
    for (const Stretch& z : kStretches) {
      SCOPED_TRACE(std::string("copy, ") + size_name(z));
      const Px32 src = spread(z.sw, z.sh, 33u + z.dh);
      Surface s = surface(z.sw, z.sh, src), d = surface(z.dw, z.dh, Px32(size_t(z.dw) * z.dh, 0));
      set_mods(s.get(), SDL_BLENDMODE_NONE, {});
      ASSERT_EQ(SDL_BlitScaled(s.get(), nullptr, d.get(), nullptr), 0) << SDL_GetError();
      EXPECT_TRUE(within(stretched(Picture(z.sw, z.sh, src), Box{0, 0, z.sw, z.sh}, z, false, false, false), premultiplied(pixels_of(d.get())),
                         z.dw, 0, nullptr, true));
    }
  }
  RecordProperty("largest difference", largest);
}

// A mirrored stretch is the mirror image of the stretch, as SDL's software renderer draws it.
void expect_mirror_images(bool smooth) {
  for (const Stretch& z : kStretches) {
    const Px32 src = spread(z.sw, z.sh, 50u + z.dh, true);
    const Picture p(z.sw, z.sh, src);
    const Box all{0, 0, z.sw, z.sh};
    const Px32 upright = stretched(p, all, z, false, false, smooth);
    for (int f = 1; f < 4; ++f) {
      const bool fx = f & 1, fy = f & 2;
      SCOPED_TRACE(size_name(z) + (fx ? " flip_x" : "") + (fy ? " flip_y" : ""));
      const Px32 got = stretched(p, all, z, fx, fy, smooth);
      EXPECT_TRUE(within(got, mirrored(upright, z.dw, z.dh, fx, fy), z.dw, 0, nullptr, true));
      const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
      const BlendCase copy{"copy", SDL_BLENDMODE_NONE, Mode::copy, {}};
      const Px32 sdl = sdl_rendered(src, z, Px32(size_t(z.dw) * z.dh, 0), z.dw, z.dh, {0, 0, z.dw, z.dh}, copy,
                                    smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest, flip);
      EXPECT_TRUE(within(got, sdl, z.dw, smooth ? 1 : 0));
    }
  }
}

TEST_F(SoftCompose, SmoothMirroringGivesTheMirrorImage) { expect_mirror_images(true); }
TEST_F(SoftCompose, NearestMirroringGivesTheMirrorImage) { expect_mirror_images(false); }

// A picture stretched smoothly to a size it was stretched to lately is drawn from the copy kept
// then: the very pixels drawing it afresh gives, mirrored or not; the copy holds only where its
// pixels are not clear; four sizes are kept, the least recently drawn giving way, and a copy
// not drawn for a second is let go.
TEST_F(SoftCompose, StretchedCopiesDrawWhatTheStretchDraws) {
  const Picture p(30, 20, clear_but(30, 20, Box{6, 4, 15, 11}, 5));
  soft::Stretches kept;
  const Px32 under = ground(80, 60, 3);
  unsigned long long frame = 1;
  for (const Box& to : {Box{2, 3, 61, 44}, Box{-7, 5, 75, 50}, Box{10, 10, 13, 9}})
    for (int flip = 0; flip < 4; ++flip)
      for (const Tint& t : {Tint{}, Tint{90, 200, 255, 180}}) {
        SCOPED_TRACE("to " + std::to_string(to.w) + "x" + std::to_string(to.h) + " flip " + std::to_string(flip));
        Canvas b(under, 80, 60);
        soft::blit(b.t, p, Box{2, 1, 26, 18}, to, flip & 1, flip & 2, t, Mode::blend, true);
        for (int again = 0; again < 3; ++again) {  // asked for, asked again the next frame (made), drawn from
          Canvas a(under, 80, 60);
          soft::blit(a.t, p, Box{2, 1, 26, 18}, to, flip & 1, flip & 2, t, Mode::blend, true, soft::Kept{&kept, frame});
          EXPECT_EQ(a.px, b.px);
          ++frame;
        }
        frame += 2;
        EXPECT_NE(b.px, under);
      }
  EXPECT_EQ(kept.count(), 3u);
  const soft::Stretches::Copy* big = kept.find(Box{2, 1, 26, 18}, 61, 44, frame);
  ASSERT_NE(big, nullptr);
  EXPECT_LT(big->pic.w, 61);  // its clear margin is not kept
  EXPECT_LT(big->pic.h, 44);
  const std::size_t bytes = kept.bytes();
  const unsigned long long oldest = frame;
  kept.get(p, Box{2, 1, 26, 18}, 61, 44, frame);
  EXPECT_EQ(kept.bytes(), bytes);  // drawn again: nothing new made
  kept.find(Box{2, 1, 26, 18}, 13, 9, frame);
  // A size that changes every frame makes no copy; sizes asked for frame after frame, several
  // in a frame, do.
  for (int w : {30, 31, 32, 33, 34}) EXPECT_EQ(kept.get(p, Box{2, 1, 26, 18}, w, 30, ++frame), nullptr);
  EXPECT_EQ(kept.count(), 3u);
  for (int f = 0; f < 2; ++f) {
    ++frame;
    for (int w : {20, 21}) kept.get(p, Box{2, 1, 26, 18}, w, 30, frame);
  }
  EXPECT_EQ(kept.count(), 4u);
  EXPECT_NE(kept.find(Box{2, 1, 26, 18}, 61, 44, oldest), nullptr);  // drawn lately, kept
  EXPECT_EQ(kept.find(Box{2, 1, 26, 18}, 75, 50, frame), nullptr);   // the least recently drawn gave way
  kept.let_go(oldest + soft::Stretches::kUnusedFrames);
  EXPECT_EQ(kept.count(), 4u);
  kept.let_go(frame + soft::Stretches::kUnusedFrames + 1);
  EXPECT_EQ(kept.count(), 0u);
}

// A glyph is its atlas's alpha in the tint's colour: as the white glyph drawn tinted.
TEST_F(SoftCompose, AGlyphIsTheAtlasAlphaInItsColour) {
  const int w = 9, h = 7;
  Px32 sheet = spread(w, h, 70);
  for (auto& p : sheet) p |= 0x00FFFFFFu;  // white, as the font's glyphs are
  Px32 sheet_px = sheet;
  const soft::Image mask = soft::image_of(sheet_px.data(), w, h, w);
  const Px32 under = ground(24, 20, 2);
  int largest = 0;
  for (const BlendCase& c : kBlendCases) {
    for (const Box& to : {Box{2, 3, 6, 5}, Box{1, 1, 15, 11}, Box{4, 2, 4, 3}}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(to.w) + " wide");
      Canvas a(under, 24, 20), b(under, 24, 20);
      soft::mask_blit(a.t, mask.get(), Box{1, 1, 6, 5}, to, c.tint, c.mode);
      soft::blit(b.t, Picture(w, h, sheet), Box{1, 1, 6, 5}, to, false, false, c.tint, c.mode, false);
      EXPECT_TRUE(within(a.px, b.px, 24, 1, &largest));
    }
  }
  RecordProperty("largest difference", largest);
}

// ---- Clipping -------------------------------------------------------------------------------

TEST_F(SoftCompose, ClipIsKeptInsideThePixels) {
  struct Case {
    int x, y, w, h;
    int x0, y0, x1, y1;
  };
  const Case cases[] = {{6, 4, 15, 10, 6, 4, 21, 14}, {-5, -5, 100, 100, 0, 0, 30, 20}, {25, 15, 10, 10, 25, 15, 30, 20},
                        {40, 30, 5, 5, 30, 20, 30, 20}, {5, 5, -3, 4, 5, 5, 5, 9}};
  for (const Case& c : cases) {
    soft::Target p{nullptr, 30, 20, 30};
    p.set_clip(c.x, c.y, c.w, c.h);
    EXPECT_EQ((std::vector<int>{p.clip_x0, p.clip_y0, p.clip_x1, p.clip_y1}), (std::vector<int>{c.x0, c.y0, c.x1, c.y1}))
        << c.x << "," << c.y << " " << c.w << "x" << c.h;
  }
}

TEST_F(SoftCompose, NothingIsDrawnOutsideTheClip) {
  const int w = 30, h = 20, pitch = 33;  // three pixels past each row that are not the picture's
  const std::uint32_t sentinel = 0x12345678u;
  const Picture pic(12, 9, spread(12, 9, 77));
  const Px32 glyphs = spread(12, 9, 78);
  const soft::Image mask = soft::image_of(const_cast<std::uint32_t*>(glyphs.data()), 12, 9, 12);
  const soft::Texels texels{pic.px.data(), pic.w, pic.h, pic.w, false};
  const Corner far0{-10, -10, 255, 0, 0, 255, 0, 0}, far1{45, 3, 0, 255, 0, 200, 12, 0}, far2{4, 40, 0, 0, 255, 255, 0, 9};
  const float turned[8] = {-8, 6, 14, -12, 40, 18, 18, 36};
  struct Op {
    const char* name;
    std::function<void(soft::Target&)> draw;
  };
  const Op ops[] = {
      {"blit blend", [&](soft::Target& p) { soft::blit(p, pic, Box{0, 0, 12, 9}, Box{-3, -2, 12, 9}, false, false, {}, Mode::blend, true); }},
      {"blit add", [&](soft::Target& p) { soft::blit(p, pic, Box{0, 0, 12, 9}, Box{15, 10, 12, 9}, false, false, {255, 255, 255, 200}, Mode::add, true); }},
      {"blit tinted", [&](soft::Target& p) { soft::blit(p, pic, Box{0, 0, 12, 9}, Box{5, 3, 12, 9}, false, false, {9, 99, 199, 255}, Mode::blend, true); }},
      {"blit copy", [&](soft::Target& p) { soft::blit(p, pic, Box{0, 0, 12, 9}, Box{5, 3, 12, 9}, false, false, {}, Mode::copy, true); }},
      {"stretched smooth, mirrored", [&](soft::Target& p) { soft::blit(p, pic, Box{0, 0, 12, 9}, Box{-5, -5, 20, 15}, true, true, {}, Mode::blend, true); }},
      {"stretched nearest add", [&](soft::Target& p) { soft::blit(p, pic, Box{2, 2, 8, 6}, Box{10, 8, 25, 18}, false, false, {}, Mode::add, false); }},
      {"stretched copy over all", [&](soft::Target& p) { soft::blit(p, pic, Box{0, 0, 12, 9}, Box{-10, -10, 50, 40}, false, true, {}, Mode::copy, true); }},
      {"turned", [&](soft::Target& p) { soft::affine(p, pic, 0, 0, 12, 9, turned, {200, 255, 100, 230}, Mode::blend, true); }},
      {"glyph", [&](soft::Target& p) { soft::mask_blit(p, mask.get(), Box{0, 0, 12, 9}, Box{-2, 8, 30, 20}, {255, 0, 0, 255}, Mode::blend); }},
      {"fill copy over all", [&](soft::Target& p) { soft::fill(p, -1, -1, 40, 40, 0x80FFFFFFu, Mode::copy); }},
      {"fill blend", [&](soft::Target& p) { soft::fill(p, 3, 2, 8, 8, 0x80FF0000u, Mode::blend); }},
      {"fill add", [&](soft::Target& p) { soft::fill(p, 18, 12, 20, 20, 0x4000FF00u, Mode::add); }},
      {"triangle flat", [&](soft::Target& p) {
         Corner a = far0, b = far1, c = far2;
         for (Corner* k : {&a, &b, &c}) { k->r = 200; k->g = 10; k->b = 10; k->a = 255; }
         soft::triangle(p, a, b, c, nullptr, Mode::blend);
       }},
      {"triangle shaded", [&](soft::Target& p) { soft::triangle(p, far0, far1, far2, nullptr, Mode::add); }},
      {"triangle textured", [&](soft::Target& p) { soft::triangle(p, far0, far1, far2, &texels, Mode::copy); }},
  };
  for (const Op& op : ops) {
    SCOPED_TRACE(op.name);
    Canvas clipped(Px32(size_t(pitch) * h, sentinel), w, h, pitch), whole(Px32(size_t(pitch) * h, sentinel), w, h, pitch);
    clipped.t.set_clip(6, 4, 15, 10);
    op.draw(clipped.t);
    op.draw(whole.t);
    const Px32& px = clipped.px;
    // Outside the clip nothing changes; inside it, what the unclipped drawing drew there.
    int inside_changed = 0, outside_changed = 0, inside_wrong = 0, first_x = 0, first_y = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < pitch; ++x) {
        const bool inside = x >= 6 && x < 21 && y >= 4 && y < 14;
        const size_t i = size_t(y) * pitch + x;
        if (inside) {
          inside_changed += px[i] != sentinel;
          if (px[i] != whole.px[i] && inside_wrong++ == 0)
            ADD_FAILURE() << "(" << x << ", " << y << ") is " << hex(px[i]) << " clipped, " << hex(whole.px[i]) << " unclipped";
        } else if (px[i] != sentinel && outside_changed++ == 0) {
          first_x = x;
          first_y = y;
        }
      }
    EXPECT_EQ(outside_changed, 0) << "drawn outside the clip, first at (" << first_x << ", " << first_y << ")";
    EXPECT_EQ(inside_wrong, 0);
    EXPECT_GT(inside_changed, 0) << "nothing drawn inside the clip";
  }
}

// ---- Triangles ------------------------------------------------------------------------------

struct Pt {
  double x, y;
};

Corner corner(Pt p, float r = 255, float g = 255, float b = 255, float a = 255, float u = 0, float v = 0) {
  return Corner{float(p.x), float(p.y), r, g, b, a, u, v};
}

// Where a point lies against a convex polygon (corners in order): 1 inside, -1 outside, 0 on
// (or within a hair of) an edge.
int side_of(const std::vector<Pt>& poly, double x, double y) {
  bool pos = false, neg = false, edge = false;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Pt a = poly[i], b = poly[(i + 1) % poly.size()];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    const double c = ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / len;
    if (std::fabs(c) < 1e-4) edge = true;
    else if (c > 0) pos = true;
    else neg = true;
  }
  if (pos && neg) return -1;
  return edge ? 0 : 1;
}

TEST_F(SoftCompose, TrianglesSharingEdgesCoverEachPixelOnce) {
  struct Case {
    const char* name;
    std::vector<Pt> poly;  // convex, corners in order
    bool fan;              // cut into triangles round its centre, else along one diagonal
  };
  auto turned = [](double cx, double cy, double half, double deg) {
    std::vector<Pt> out;
    for (int k = 0; k < 4; ++k) {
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
      Canvas cv(Px32(size_t(w) * h, 0xFF000000u), w, h);
      soft::Target& p = cv.t;
      Px32& px = cv.px;
      const auto& q = c.poly;
      const size_t n = q.size();
      if (c.fan) {
        Pt mid{0, 0};
        for (const Pt& k : q) { mid.x += k.x / n; mid.y += k.y / n; }
        for (size_t i = 0; i < n; ++i)
          soft::triangle(p, corner(mid, 255, 255, 255, a), corner(q[i], 255, 255, 255, a), corner(q[(i + 1) % n], 255, 255, 255, a), nullptr, Mode::add);
      } else {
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
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px.push_back(pack(255, 10 + 20 * x, 10 + 20 * y, 77));
  return Picture(w, h, px);
}

// A picture on the corners of a box turned, stretched and tinted, drawn as two textured triangles
// or (`affine`) as pixman's affine map of it, takes the texel under each pixel's centre.
void expect_texels_under_centres(bool affine) {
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
    auto to_picture = [&](double x, double y) {
      const double ex = (x - c.origin.x) / c.scale, ey = (y - c.origin.y) / c.scale;
      return Pt{ex * ca + ey * sa, -ex * sa + ey * ca};
    };
    const Pt uv[4] = {{0, 0}, {double(tw), 0}, {double(tw), double(th)}, {0, double(th)}};
    Corner k[4];
    for (int i = 0; i < 4; ++i)
      k[i] = corner(to_canvas(uv[i].x, uv[i].y), float(c.tint.r), float(c.tint.g), float(c.tint.b), float(c.tint.a), float(uv[i].x), float(uv[i].y));
    Canvas cv(Px32(size_t(w) * h, 0), w, h);
    Px32& px = cv.px;
    const soft::Texels texels{tex.px.data(), tw, th, tw, false};
    if (affine) {
      const float o[8] = {k[0].x, k[0].y, k[1].x, k[1].y, k[2].x, k[2].y, k[3].x, k[3].y};
      ASSERT_TRUE(soft::parallelogram(o));
      soft::affine(cv.t, tex, 0, 0, tw, th, o, c.tint, Mode::copy, false);
    } else {
      soft::triangle(cv.t, k[0], k[1], k[2], &texels, Mode::copy);
      soft::triangle(cv.t, k[0], k[2], k[3], &texels, Mode::copy);
    }
    int drawn = 0, checked = 0, faults = 0;
    for (int y = 0; y < h && faults < 5; ++y)
      for (int x = 0; x < w && faults < 5; ++x) {
        const std::uint32_t got = px[size_t(y) * w + x];
        if (got == 0) continue;
        ++drawn;
        const Pt t = to_picture(x + 0.5, y + 0.5);
        // Centres within a hair of a texel's edge may go either way.
        const double fu = t.x - std::floor(t.x), fv = t.y - std::floor(t.y);
        if (fu < 1e-3 || fu > 1 - 1e-3 || fv < 1e-3 || fv > 1 - 1e-3) continue;
        const int tx = std::clamp(int(std::floor(t.x)), 0, tw - 1), ty = std::clamp(int(std::floor(t.y)), 0, th - 1);
        // The texel (opaque) tinted as SDL tints, premultiplied.
        const std::uint32_t want = soft::premultiplied(soft::tinted(tex.px[size_t(ty) * tw + tx], c.tint));
        ++checked;
        if (channel_diff(got, want, true) > 1) {
          ++faults;
          ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << hex(got) << ", wanted texel (" << tx << ", " << ty << ") " << hex(want);
        }
      }
    // Nearly every pixel of the picture's area was drawn and checked.
    const double area = tw * th * c.scale * c.scale;
    EXPECT_NEAR(drawn, area, 2 * (tw + th) * c.scale);
    EXPECT_GT(checked, drawn * 3 / 4);
  }
}

TEST_F(SoftCompose, TexturedTrianglesTakeTheTexelUnderEachPixelsCentre) { expect_texels_under_centres(false); }
TEST_F(SoftCompose, TurnedPicturesTakeTheTexelUnderEachPixelsCentre) { expect_texels_under_centres(true); }

// Only an affine map of a box is drawn by pixman; other free corners are two triangles.
TEST_F(SoftCompose, ParallelogramsAreTheAffineMapsOfABox) {
  const float box[8] = {2, 3, 12, 3, 12, 9, 2, 9}, turned[8] = {10, 0, 20, 10, 10, 20, 0, 10}, sheared[8] = {5, 0, 15, 0, 10, 8, 0, 8};
  const float mirrored[8] = {12, 3, 2, 3, 2, 9, 12, 9}, trapezoid[8] = {4, 0, 8, 0, 12, 8, 0, 8}, kite[8] = {5, 0, 10, 5, 5, 20, 0, 5};
  EXPECT_TRUE(soft::parallelogram(box));
  EXPECT_TRUE(soft::parallelogram(turned));
  EXPECT_TRUE(soft::parallelogram(sheared));
  EXPECT_TRUE(soft::parallelogram(mirrored));
  EXPECT_FALSE(soft::parallelogram(trapezoid));
  EXPECT_FALSE(soft::parallelogram(kite));
}

TEST_F(SoftCompose, TriangleColoursFollowTheCorners) {
  // Red grows to the right, green down, blue is what is left, alpha falls towards the bottom.
  const int w = 34, h = 24;
  Canvas cv(Px32(size_t(w) * h, 0), w, h);
  Px32& px = cv.px;
  soft::triangle(cv.t, Corner{2, 2, 0, 0, 255, 255}, Corner{30, 2, 255, 0, 0, 255}, Corner{2, 20, 0, 255, 0, 128}, nullptr, Mode::copy);
  int drawn = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t got = px[size_t(y) * w + x];
      if (got == 0) continue;
      ++drawn;
      const double fx = (x + 0.5 - 2) / 28, fy = (y + 0.5 - 2) / 18;
      const double r = 255 * fx, g = 255 * fy, b = 255 - r - g, a = 255 - 127 * fy;
      const std::uint32_t want = pack(std::uint32_t(std::lround(std::clamp(a, 0.0, 255.0))), std::uint32_t(std::lround(std::clamp(r, 0.0, 255.0))),
                                      std::uint32_t(std::lround(std::clamp(g, 0.0, 255.0))), std::uint32_t(std::lround(std::clamp(b, 0.0, 255.0))));
      EXPECT_LE(channel_diff(got, soft::premultiplied(want), true), 2) << "pixel (" << x << ", " << y << ") is " << hex(got) << ", wanted " << hex(want);
    }
  EXPECT_NEAR(drawn, 28 * 18 / 2, 28);
}

}  // namespace
