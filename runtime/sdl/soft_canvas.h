// Drawing in software, straight into 32-bit pixels (0xAARRGGBB): pictures copied, tinted and
// blended the way SDL's blitters do it, filled boxes and triangles. A picture keeps, row by row,
// the runs of its pixels that are clear (skipped), solid (copied) or see-through (blended), so a
// large picture that is mostly empty costs little to draw.
#pragma once

#include <cstdint>
#include <vector>

namespace rt::sdl::soft {

enum class Mode { blend, add, copy };

// Where drawing goes: w x h pixels, `pitch` pixels a row, nothing drawn outside `clip`.
struct Pixels {
  std::uint32_t* px = nullptr;
  int w = 0, h = 0, pitch = 0;
  int clip_x0 = 0, clip_y0 = 0, clip_x1 = 0, clip_y1 = 0;  // x0 <= x < x1
  void clip_all() { clip_x0 = 0; clip_y0 = 0; clip_x1 = w; clip_y1 = h; }
  void set_clip(int x, int y, int cw, int ch);  // kept inside the pixels
};

struct Run {
  std::uint16_t x = 0, len = 0;
  std::uint8_t kind = 0;  // kClear, kSolid or kMixed
};
constexpr std::uint8_t kClear = 0, kSolid = 1, kMixed = 2;

// A picture ready to draw: its pixels, its runs, and whether every pixel is the same.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint32_t> px;
  const std::uint32_t* outside = nullptr;  // pixels held elsewhere (w a row), in place of `px`
  const std::uint32_t* pixels() const { return outside ? outside : px.data(); }
  std::vector<Run> runs;
  std::vector<std::uint32_t> row_runs;  // h + 1 offsets into `runs`; empty: no runs kept (drawn pixel by pixel)
  bool uniform = false;                 // every pixel is px[0]
  // Builds the runs (and `uniform`) from the pixels.
  void index();
  std::size_t bytes() const { return px.size() * 4 + runs.size() * sizeof(Run) + row_runs.size() * 4; }
};

// A tint: each channel of the source multiplied by r, g, b (0..255) and its alpha by a.
struct Tint {
  std::uint32_t r = 255, g = 255, b = 255, a = 255;
  bool plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

// The part (sx, sy, sw, sh) of a picture, drawn at (dx, dy) in its own size.
void blit(Pixels& dst, const Picture& src, int sx, int sy, int sw, int sh, int dx, int dy, Tint t, Mode m);

// The part (sx, sy, sw, sh) of a picture stretched onto the box (dx, dy, dw, dh): `smooth`, each
// target pixel weighs the source pixels round its centre, as SDL's linear stretch does; else it
// takes the one under its centre. flip_x / flip_y mirror it.
void blit_scaled(Pixels& dst, const Picture& src, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                 bool flip_x, bool flip_y, Tint t, Mode m, bool smooth);

// The same part stretched smoothly, mirrored and tinted into a picture of its own (what
// blit_scaled would draw over nothing, made once), with its runs.
Picture resample(const Picture& src, int sx, int sy, int sw, int sh, int dw, int dh, bool flip_x, bool flip_y, Tint t);

// A box of one colour (0xAARRGGBB with the alpha the box is drawn with).
void fill(Pixels& dst, int x, int y, int w, int h, std::uint32_t argb, Mode m);

// A triangle with a colour at each corner and, where `tex` is given, a picture: each pixel takes
// the texel under its centre (u, v in the picture's pixels) times the corner colours.
struct Corner {
  float x = 0, y = 0;
  float r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};
void triangle(Pixels& dst, const Corner& c0, const Corner& c1, const Corner& c2, const Picture* tex, Mode m);

// One pixel drawn as the blitters draw it: `s` is the source pixel after its tint.
std::uint32_t mix_pixel(std::uint32_t d, std::uint32_t s, Mode m);
// A pixel with a tint applied (channels and alpha multiplied, truncated as SDL does).
std::uint32_t tinted(std::uint32_t s, Tint t);

}  // namespace rt::sdl::soft

#include <cstddef>
#include <unordered_map>

namespace rt::sdl::soft {

// Which version of a picture: its part, the size it is drawn at, its mirroring and its tint.
struct VersionKey {
  const Picture* base = nullptr;
  int sx = 0, sy = 0, sw = 0, sh = 0, dw = 0, dh = 0;
  bool flip_x = false, flip_y = false;
  Tint tint;
  bool operator==(const VersionKey& o) const {
    return base == o.base && sx == o.sx && sy == o.sy && sw == o.sw && sh == o.sh && dw == o.dw && dh == o.dh &&
           flip_x == o.flip_x && flip_y == o.flip_y && tint.r == o.tint.r && tint.g == o.tint.g && tint.b == o.tint.b &&
           tint.a == o.tint.a;
  }
};
struct VersionKeyHash {
  std::size_t operator()(const VersionKey& k) const;
};

// Versions of pictures made once and kept while they are drawn: a picture drawn stretched,
// mirrored or tinted the same way frame after frame is then drawn as a plain copy. A version is
// made only for what is drawn twice in one frame or the same way for `steady` frames in a row,
// so a size or tint that changes every few frames (a pulse, a flicker) makes none and is drawn
// directly. The versions hold at most `max_bytes`, and at most `per_picture` versions of one
// picture; the least recently drawn go first, and any not drawn for five seconds.
class Versions {
 public:
  explicit Versions(std::size_t max_bytes = std::size_t{36} << 20, int per_picture = 64)
      : max_bytes_(max_bytes), per_picture_(per_picture) {}
  // The version, or nullptr: draw the picture directly this time.
  const Picture* get(const VersionKey& key, int steady) {
    if (const Picture* v = find(key)) return v;
    return wanted(key, steady) ? make(key) : nullptr;
  }
  // The version if it is kept (counted as drawn), without making one.
  const Picture* find(const VersionKey& key);
  // Counts this ask for a version that is not kept; true when one should be made now.
  bool wanted(const VersionKey& key, int steady);
  // Makes the version from its picture (whose pixels must be there); nullptr when it is too
  // large to keep.
  const Picture* make(const VersionKey& key);
  // A new frame; now and then it lets go of the versions not drawn for kUnusedFrames (true
  // when it did).
  bool next_frame();
  static constexpr unsigned long long kUnusedFrames = 300;  // five seconds
  void forget(const Picture* base);  // the picture is gone: drop its versions
  void clear();
  std::size_t bytes() const { return bytes_; }
  std::size_t count() const { return kept_.size(); }
  long made() const { return made_; }

 private:
  struct Kept {
    Picture pic;
    unsigned long long used = 0;
  };
  void drop(std::unordered_map<VersionKey, Kept, VersionKeyHash>::iterator it);
  std::size_t max_bytes_;
  int per_picture_;
  std::size_t bytes_ = 0;
  long made_ = 0;
  unsigned long long frame_ = 1;
  std::unordered_map<VersionKey, Kept, VersionKeyHash> kept_;
  struct Asked {
    unsigned long long frame = 0;  // the last frame it was asked for in
    int times = 0;                 // how often in that frame
    int streak = 0;                // in how many frames in a row, to that one
  };
  std::unordered_map<VersionKey, Asked, VersionKeyHash> asked_;
  std::unordered_map<const Picture*, int> per_base_;
};

}  // namespace rt::sdl::soft
