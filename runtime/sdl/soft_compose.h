// Compositing in software with pixman: pictures kept with premultiplied alpha (pixman's
// a8r8g8b8), drawn onto 32-bit pixels (the window's x8r8g8b8 picture, or an off-screen picture)
// blended (pixman's OVER), added (ADD) or copied (SRC), tinted as SDL's colour and alpha mod tint,
// stretched as SDL stretches (smoothly: bilinear, as its linear scaling; or taking the nearest
// pixel, as its scaled blit does, for the glyph sheets and off-screen pictures), and turned
// (an affine transform). Glyphs are drawn in their colour through the font's atlas as a mask.
#pragma once

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace rt::sdl::soft {

enum class Mode { blend, add, copy };

struct ImageFree {
  void operator()(pixman_image_t* i) const { pixman_image_unref(i); }
};
using Image = std::unique_ptr<pixman_image_t, ImageFree>;

// Where drawing goes: w x h pixels, `pitch` pixels a row, nothing drawn outside the clip.
struct Target {
  std::uint32_t* px = nullptr;
  int w = 0, h = 0, pitch = 0;
  pixman_image_t* image = nullptr;  // pixman's view of the pixels (not owned)
  int clip_x0 = 0, clip_y0 = 0, clip_x1 = 0, clip_y1 = 0;  // x0 <= x < x1
  void clip_all() { clip_x0 = 0; clip_y0 = 0; clip_x1 = w; clip_y1 = h; }
  void set_clip(int x, int y, int cw, int ch);  // kept inside the pixels
};

// Pixels of 0xAARRGGBB words, w a row, as pixman's image of `format` (pixels held elsewhere).
Image image_of(std::uint32_t* px, int w, int h, int pitch, pixman_format_code_t format = PIXMAN_a8r8g8b8);

// A picture ready to draw: premultiplied pixels, the box of those that are not clear, whether
// every pixel is opaque, and whether every pixel is the same (`colour`, not premultiplied: it is
// drawn as a filled box).
class Picture {
 public:
  Picture() = default;
  // From painted pixels 0xAARRGGBB (not premultiplied).
  Picture(int w, int h, const std::vector<std::uint32_t>& straight);
  // An empty picture of w x h (every pixel clear) to draw into; `format` x8r8g8b8 for one
  // whose pixels are all opaque.
  Picture(int w, int h, pixman_format_code_t format = PIXMAN_a8r8g8b8);
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  bool uniform = false;
  bool opaque = false;  // every pixel is: what lies under it does not show
  std::uint32_t colour = 0;
  int used_x0 = 0, used_y0 = 0, used_x1 = 0, used_y1 = 0;  // the pixels not clear lie inside
  pixman_image_t* image() const { return image_.get(); }
  Target target();  // drawing into it
  bool empty() const { return px.empty(); }

 private:
  Image image_;
};

// A tint: each channel of the source multiplied by r, g, b (0..255) and its alpha by a, as
// SDL's colour and alpha mod.
struct Tint {
  std::uint32_t r = 255, g = 255, b = 255, a = 255;
  bool plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
  bool white() const { return r == 255 && g == 255 && b == 255; }
};

// A part of a picture (whole pixels) and the box it is drawn on.
struct Box {
  int x = 0, y = 0, w = 0, h = 0;
};

// Smoothly stretched copies of one picture, kept between frames (a cache): a picture drawn at a
// size it was drawn at within the last second is composed from the copy made then, the stretch
// being most of what drawing it costs. A copy is made for a size asked for in the frame before
// too (a size that changes every frame, a pulse, makes none and is stretched straight onto the
// output);
// at most four sizes are kept, the least recently drawn giving way; a copy not drawn for a
// second is let go.
class Stretches {
 public:
  static constexpr int kSizes = 4;
  static constexpr unsigned long long kUnusedFrames = 60;
  // A copy: the part stretched to w x h, unmirrored, kept only where its pixels are not clear,
  // from (x, y) of the stretch on.
  struct Copy {
    Box part;
    int w = 0, h = 0, x = 0, y = 0;
    unsigned long long used = 0;
    Picture pic;
  };
  // The part of `src` stretched to w x h: kept, or made now; nullptr when the size is new.
  const Copy* get(const Picture& src, const Box& part, int w, int h, unsigned long long frame);
  // The same if it is kept (counted as drawn), without making it: nullptr.
  const Copy* find(const Box& part, int w, int h, unsigned long long frame);
  // Lets go of the copies not drawn since `frame` - kUnusedFrames.
  void let_go(unsigned long long frame);
  std::size_t bytes() const;
  std::size_t count() const { return kept_.size(); }

 private:
  std::vector<Copy> kept_;
  struct Asked {
    Box part;
    int w = 0, h = 0;
    unsigned long long frame = 0;
  };
  std::vector<Asked> asked_;  // the sizes lately asked for and not kept, with the last frame asked in
};

// The part of a picture on the box `dst`, stretched to it (smooth: bilinear as SDL's linear
// scaling, the part's edge pixels held past its edge; else the nearest pixel as SDL's scaled
// blit takes it), mirrored after, tinted. Blended or added, only the box where the picture's
// pixels that are not clear land is composed (a large picture mostly clear costs its content).
// With `kept`, a smooth stretch is drawn from (and kept as) the picture's stretched copy of that
// size; blit_copy draws such a copy.
struct Kept {
  Stretches* stretches = nullptr;
  unsigned long long frame = 0;
};
void blit(Target& dst, const Picture& src, const Box& part, const Box& to, bool flip_x, bool flip_y, Tint t, Mode m, bool smooth,
          Kept kept = {});
void blit_copy(Target& dst, const Stretches::Copy& copy, const Box& to, bool flip_x, bool flip_y, Tint t, Mode m);

// The part (sx, sy, sw, sh) of a picture on the parallelogram with corners `o` (top-left,
// top-right, bottom-right, bottom-left; o[0] + o[4] = o[2] + o[6]): an affine map of it,
// nothing drawn outside it.
void affine(Target& dst, const Picture& src, double sx, double sy, double sw, double sh, const float (&o)[8], Tint t, Mode m,
            bool smooth);
// Whether the corners make a parallelogram (an affine map of an upright box).
bool parallelogram(const float (&o)[8]);

// The part of a mask's alpha (a font's atlas: white glyphs on clear) on the box `dst`, stretched
// taking the nearest pixel, in the tint's colour and alpha.
void mask_blit(Target& dst, pixman_image_t* mask, const Box& part, const Box& to, Tint t, Mode m);

// A box of one colour (0xAARRGGBB, not premultiplied, with the alpha it is drawn with; copied,
// it is kept premultiplied, as every picture is).
void fill(Target& dst, int x, int y, int w, int h, std::uint32_t argb, Mode m);

// A pixel 0xAARRGGBB with a tint applied (channels and alpha multiplied, truncated as SDL does).
std::uint32_t tinted(std::uint32_t s, Tint t);
// A pixel 0xAARRGGBB premultiplied by its alpha (each channel cut to whole levels, as SDL's
// blending cuts a picture's share).
std::uint32_t premultiplied(std::uint32_t s);

}  // namespace rt::sdl::soft
