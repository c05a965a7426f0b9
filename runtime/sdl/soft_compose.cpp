#include "runtime/sdl/soft_compose.h"

#include <algorithm>
#include <cmath>

namespace rt::sdl::soft {
namespace {

inline std::uint32_t ch(std::uint32_t p, int shift) { return (p >> shift) & 0xFFu; }
inline std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

pixman_op_t op_of(Mode m) {
  switch (m) {
    case Mode::add: return PIXMAN_OP_ADD;
    case Mode::copy: return PIXMAN_OP_SRC;
    default: return PIXMAN_OP_OVER;
  }
}

// A colour of 8-bit channels as pixman's 16-bit ones.
pixman_color_t colour16(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return pixman_color_t{static_cast<std::uint16_t>(r * 257), static_cast<std::uint16_t>(g * 257), static_cast<std::uint16_t>(b * 257),
                        static_cast<std::uint16_t>(a * 257)};
}

Image solid(const pixman_color_t& c) { return Image(pixman_image_create_solid_fill(&c)); }

// The box (x, y, w, h) clipped to the target; false when nothing is left.
bool clipped(const Target& d, Box& b) {
  const int x0 = std::max(b.x, d.clip_x0), y0 = std::max(b.y, d.clip_y0);
  const int x1 = std::min(b.x + b.w, d.clip_x1), y1 = std::min(b.y + b.h, d.clip_y1);
  if (x0 >= x1 || y0 >= y1) return false;
  b = Box{x0, y0, x1 - x0, y1 - y0};
  return true;
}

// The source drawn onto the box `out` of the target, sampled from (src_x, src_y) on, tinted: a
// tint of alpha alone (and any tint when adding, channel by channel) is a mask; a coloured tint
// of a blended picture is applied first into a scratch picture, since pixman's component-alpha
// mask would also weigh the destination channel by channel, where SDL's colour mod weighs it by
// the tinted alpha alone.
void compose(Target& d, pixman_image_t* src, int src_x, int src_y, const Box& out, Tint t, Mode m, bool opaque = false,
             pixman_region32_t* only = nullptr) {
  // `only`: the pixels of the box drawn (the rest is left as it is, not even looked at).
  struct Only {
    pixman_image_t* image;
    Only(pixman_image_t* i, pixman_region32_t* r) : image(r ? i : nullptr) {
      if (image) pixman_image_set_clip_region32(image, r);
    }
    ~Only() {
      if (image) pixman_image_set_clip_region32(image, nullptr);
    }
  };
  // An opaque picture blended with a tint of no alpha replaces what lies under it: copied (and
  // tinted) straight over it.
  const pixman_op_t op = m == Mode::blend && opaque && t.a == 255 ? PIXMAN_OP_SRC : op_of(m);
  if (op == PIXMAN_OP_SRC) m = Mode::copy;
  if (t.plain()) {
    const Only in(d.image, only);
    pixman_image_composite32(op, src, nullptr, d.image, src_x, src_y, 0, 0, out.x, out.y, out.w, out.h);
    return;
  }
  if (t.white()) {
    const Image mask = solid(colour16(t.a, 0, 0, 0));
    const Only in(d.image, only);
    pixman_image_composite32(op, src, mask.get(), d.image, src_x, src_y, 0, 0, out.x, out.y, out.w, out.h);
    return;
  }
  const Image mask = solid(colour16(t.a, t.r * t.a / 255, t.g * t.a / 255, t.b * t.a / 255));
  pixman_image_set_component_alpha(mask.get(), 1);
  if (m != Mode::blend) {
    const Only in(d.image, only);
    pixman_image_composite32(op, src, mask.get(), d.image, src_x, src_y, 0, 0, out.x, out.y, out.w, out.h);
    return;
  }
  thread_local std::vector<std::uint32_t> scratch;
  scratch.resize(static_cast<size_t>(out.w) * out.h);  // every pixel drawn from is written first
  const Image tinted = image_of(scratch.data(), out.w, out.h, out.w);
  {
    pixman_region32_t there;
    if (only) {
      pixman_region32_init(&there);
      pixman_region32_copy(&there, only);
      pixman_region32_translate(&there, -out.x, -out.y);
    }
    const Only in(tinted.get(), only ? &there : nullptr);
    pixman_image_composite32(PIXMAN_OP_SRC, src, mask.get(), tinted.get(), src_x, src_y, 0, 0, 0, 0, out.w, out.h);
    if (only) pixman_region32_fini(&there);
  }
  const Only in(d.image, only);
  pixman_image_composite32(PIXMAN_OP_OVER, tinted.get(), nullptr, d.image, 0, 0, 0, 0, out.x, out.y, out.w, out.h);
}

// One axis of a stretch as pixman's 16.16 scale and offset: target pixel i takes its sample where
// SDL's scaling takes it, SDL's own 16.16 step from one to the next, from the middle of the
// first step on (smooth: weighing the two source pixels about it; else the one it falls in),
// mirrored after stretching. pixman maps the middle of pixel i to m * i + t + floor((m + 1) / 2)
// and steps back from there half a pixel for its bilinear filter, one unit for the nearest.
void axis(int from, int to, bool flip, bool smooth, pixman_fixed_t& m, pixman_fixed_t& t) {
  const std::int64_t step = (std::int64_t{from} << 16) / to;
  const std::int64_t first = smooth ? (step + 1) / 2 : step / 2 + 1;  // pixel 0's sample
  const std::int64_t scale = flip ? -step : step;
  const std::int64_t at0 = flip ? step * (to - 1) + first : first;
  m = static_cast<pixman_fixed_t>(scale);
  t = static_cast<pixman_fixed_t>(at0 - ((scale + 1) >> 1));
}

// The part of a picture as an image of its own, its edges its edges (held past them, for a
// smooth stretch, or clear past them, for a turned picture).
Image part_image(const Picture& src, const Box& part, pixman_repeat_t repeat, bool smooth) {
  Image img = image_of(const_cast<std::uint32_t*>(src.px.data()) + static_cast<size_t>(part.y) * src.w + part.x, part.w, part.h, src.w);
  pixman_image_set_repeat(img.get(), repeat);
  pixman_image_set_filter(img.get(), smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr, 0);
  return img;
}

// The target pixels [lo, hi) of a stretch of `from` source pixels onto `to` whose samples may
// fall within a pixel of the source pixels [u0, u1) (mirrored: counted from the far end).
void reach(int from, int to, bool flip, int u0, int u1, int& lo, int& hi) {
  if (flip) {
    const int f0 = from - u1, f1 = from - u0;
    u0 = f0;
    u1 = f1;
  }
  lo = std::max(0, static_cast<int>(std::floor((u0 - 1.0) * to / from)));
  hi = std::min(to, static_cast<int>(std::ceil((u1 + 1.0) * to / from)));
}

}  // namespace

void Target::set_clip(int x, int y, int cw, int ch_) {
  clip_x0 = std::clamp(x, 0, w);
  clip_y0 = std::clamp(y, 0, h);
  clip_x1 = std::clamp(x + std::max(cw, 0), clip_x0, w);
  clip_y1 = std::clamp(y + std::max(ch_, 0), clip_y0, h);
}

Image image_of(std::uint32_t* px, int w, int h, int pitch, pixman_format_code_t format) {
  return Image(pixman_image_create_bits(format, w, h, px, pitch * 4));
}

std::uint32_t tinted(std::uint32_t s, Tint t) {
  return pack(ch(s, 24) * t.a / 255, ch(s, 16) * t.r / 255, ch(s, 8) * t.g / 255, ch(s, 0) * t.b / 255);
}

std::uint32_t premultiplied(std::uint32_t s) {
  const std::uint32_t a = ch(s, 24);
  if (a == 255) return s;
  auto mul = [a](std::uint32_t c) { return c * a / 255; };  // cut, as SDL's blending cuts its share
  return pack(a, mul(ch(s, 16)), mul(ch(s, 8)), mul(ch(s, 0)));
}

Picture::Picture(int w_, int h_, const std::vector<std::uint32_t>& straight) : w(w_), h(h_), px(straight.size()) {
  uniform = !straight.empty() && std::all_of(straight.begin(), straight.end(), [&](std::uint32_t p) { return p == straight[0]; });
  colour = straight.empty() ? 0 : straight[0];
  opaque = !straight.empty() && std::all_of(straight.begin(), straight.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
  used_x0 = w;
  used_y0 = h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const std::uint32_t s = straight[static_cast<size_t>(y) * w + x];
      px[static_cast<size_t>(y) * w + x] = premultiplied(s);
      if ((s >> 24) == 0) continue;
      used_x0 = std::min(used_x0, x);
      used_x1 = std::max(used_x1, x + 1);
      used_y0 = std::min(used_y0, y);
      used_y1 = std::max(used_y1, y + 1);
    }
  image_ = image_of(px.data(), w, h, w);
}

Picture::Picture(int w_, int h_, pixman_format_code_t format)
    : w(w_), h(h_), px(static_cast<size_t>(w_) * h_, 0u), used_x1(w_), used_y1(h_) {
  image_ = image_of(px.data(), w, h, w, format);
}

Target Picture::target() {
  Target t{px.data(), w, h, w, image_.get()};
  t.clip_all();
  return t;
}

const Stretches::Copy* Stretches::find(const Box& part, int w, int h, unsigned long long frame) {
  for (Copy& k : kept_)
    if (k.part.x == part.x && k.part.y == part.y && k.part.w == part.w && k.part.h == part.h && k.w == w && k.h == h) {
      k.used = frame;
      return &k;
    }
  return nullptr;
}

const Stretches::Copy* Stretches::get(const Picture& src, const Box& part, int w, int h, unsigned long long frame) {
  if (const Copy* kept = find(part, w, h, frame)) return kept;
  auto asked = std::find_if(asked_.begin(), asked_.end(), [&](const Asked& a) {
    return a.part.x == part.x && a.part.y == part.y && a.part.w == part.w && a.part.h == part.h && a.w == w && a.h == h;
  });
  if (asked == asked_.end() || asked->frame + 1 < frame) {
    // New, or not asked for in the frame before: remembered (in place of the oldest asked for).
    if (asked == asked_.end()) {
      asked = asked_.size() < 2 * kSizes ? asked_.emplace(asked_.end())
                                         : std::min_element(asked_.begin(), asked_.end(), [](const Asked& a, const Asked& b) { return a.frame < b.frame; });
      asked->part = part;
      asked->w = w;
      asked->h = h;
    }
    asked->frame = frame;
    return nullptr;
  }
  asked_.erase(asked);
  auto it = kept_.size() < kSizes ? kept_.emplace(kept_.end())
                                  : std::min_element(kept_.begin(), kept_.end(), [](const Copy& a, const Copy& b) { return a.used < b.used; });
  it->part = part;
  it->w = w;
  it->h = h;
  it->used = frame;
  // Only where the picture's pixels that are not clear land.
  const int u0 = std::max(src.used_x0, part.x) - part.x, u1 = std::min(src.used_x1, part.x + part.w) - part.x;
  const int v0 = std::max(src.used_y0, part.y) - part.y, v1 = std::min(src.used_y1, part.y + part.h) - part.y;
  int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  if (u0 < u1 && v0 < v1) {
    reach(part.w, w, false, u0, u1, x0, x1);
    reach(part.h, h, false, v0, v1, y0, y1);
  }
  it->x = x0;
  it->y = y0;
  it->pic = Picture(std::max(x1 - x0, 0), std::max(y1 - y0, 0));
  it->pic.opaque = src.opaque;  // opaque pixels weighed together are opaque
  if (!it->pic.empty()) {
    Target to = it->pic.target();
    blit(to, src, part, Box{-x0, -y0, w, h}, false, false, Tint{}, Mode::copy, true);
  }
  return &*it;
}

void Stretches::let_go(unsigned long long frame) {
  std::erase_if(kept_, [&](const Copy& k) { return k.used + kUnusedFrames < frame; });
  std::erase_if(asked_, [&](const Asked& a) { return a.frame + 1 < frame; });
}

std::size_t Stretches::bytes() const {
  std::size_t n = 0;
  for (const Copy& k : kept_) n += k.pic.px.size() * 4;
  return n;
}

void blit_copy(Target& d, const Stretches::Copy& copy, const Box& to, bool flip_x, bool flip_y, Tint t, Mode m) {
  const Picture& p = copy.pic;
  if (p.empty()) return;
  // Where the copy lies in the stretch, mirrored with it.
  const Box at{flip_x ? to.x + to.w - copy.x - p.w : to.x + copy.x, flip_y ? to.y + to.h - copy.y - p.h : to.y + copy.y, p.w, p.h};
  blit(d, p, Box{0, 0, p.w, p.h}, at, flip_x, flip_y, t, m, false);
}

void blit(Target& d, const Picture& src, const Box& part, const Box& to, bool flip_x, bool flip_y, Tint t, Mode m, bool smooth, Kept kept) {
  if (!d.image || src.empty() || part.w <= 0 || part.h <= 0 || to.w <= 0 || to.h <= 0) return;
  if (part.x < 0 || part.y < 0 || part.x + part.w > src.w || part.y + part.h > src.h) return;
  if (t.a == 0 && m != Mode::copy) return;
  if (src.uniform) {
    fill(d, to.x, to.y, to.w, to.h, tinted(src.colour, t), m);
    return;
  }
  Box out = to;
  if (m != Mode::copy) {
    // Only where the picture's pixels that are not clear can land: the rest would draw nothing.
    const int u0 = std::max(src.used_x0, part.x) - part.x, u1 = std::min(src.used_x1, part.x + part.w) - part.x;
    const int v0 = std::max(src.used_y0, part.y) - part.y, v1 = std::min(src.used_y1, part.y + part.h) - part.y;
    if (u0 >= u1 || v0 >= v1) return;
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    reach(part.w, to.w, flip_x, u0, u1, x0, x1);
    reach(part.h, to.h, flip_y, v0, v1, y0, y1);
    out = Box{to.x + x0, to.y + y0, x1 - x0, y1 - y0};
  }
  if (!clipped(d, out)) return;
  if (part.w == to.w && part.h == to.h && !flip_x && !flip_y) {
    compose(d, src.image(), part.x + (out.x - to.x), part.y + (out.y - to.y), out, t, m, src.opaque);
    return;
  }
  if (smooth && kept.stretches)
    if (const Stretches::Copy* copy = kept.stretches->get(src, part, to.w, to.h, kept.frame)) {
      // Its stretched copy, mirrored (taking the very pixel across) and tinted as asked.
      blit_copy(d, *copy, to, flip_x, flip_y, t, m);
      return;
    }
  pixman_transform_t tr;
  pixman_transform_init_identity(&tr);
  if (!smooth) {
    const Image img = part_image(src, part, PIXMAN_REPEAT_PAD, false);
    axis(part.w, to.w, flip_x, false, tr.matrix[0][0], tr.matrix[0][2]);
    axis(part.h, to.h, flip_y, false, tr.matrix[1][1], tr.matrix[1][2]);
    pixman_image_set_transform(img.get(), &tr);
    compose(d, img.get(), out.x - to.x, out.y - to.y, out, t, m, src.opaque);
    return;
  }
  // Stretched smoothly, unmirrored, into a picture of the box drawn, then drawn from there,
  // mirrored as asked: pixman stretches smoothly fast into a plain picture, not through a
  // tint, a mirror or an add.
  const int ux = flip_x ? to.w - (out.x - to.x + out.w) : out.x - to.x;
  const int uy = flip_y ? to.h - (out.y - to.y + out.h) : out.y - to.y;
  thread_local std::vector<std::uint32_t> stretched;
  stretched.resize(static_cast<size_t>(out.w) * out.h);
  const Image img = part_image(src, part, PIXMAN_REPEAT_PAD, true);
  axis(part.w, to.w, false, true, tr.matrix[0][0], tr.matrix[0][2]);
  axis(part.h, to.h, false, true, tr.matrix[1][1], tr.matrix[1][2]);
  pixman_image_set_transform(img.get(), &tr);
  const Image box = image_of(stretched.data(), out.w, out.h, out.w);
  pixman_image_composite32(PIXMAN_OP_SRC, img.get(), nullptr, box.get(), ux, uy, 0, 0, 0, 0, out.w, out.h);
  if (flip_x || flip_y) {
    pixman_transform_t mirror;
    pixman_transform_init_identity(&mirror);
    axis(out.w, out.w, flip_x, false, mirror.matrix[0][0], mirror.matrix[0][2]);
    axis(out.h, out.h, flip_y, false, mirror.matrix[1][1], mirror.matrix[1][2]);
    pixman_image_set_transform(box.get(), &mirror);
  }
  compose(d, box.get(), 0, 0, out, t, m, src.opaque);
}

bool parallelogram(const float (&o)[8]) {
  return std::fabs((o[0] + o[4]) - (o[2] + o[6])) < 1e-3f && std::fabs((o[1] + o[5]) - (o[3] + o[7])) < 1e-3f;
}

void affine(Target& d, const Picture& src, double sx, double sy, double sw, double sh, const float (&o)[8], Tint t, Mode m,
            bool smooth) {
  if (!d.image || src.empty() || sw <= 0 || sh <= 0 || (t.a == 0 && m != Mode::copy)) return;
  // The part on whole pixels, the rest of the map kept exact.
  const int px0 = std::clamp(static_cast<int>(std::floor(sx)), 0, src.w), py0 = std::clamp(static_cast<int>(std::floor(sy)), 0, src.h);
  const int px1 = std::clamp(static_cast<int>(std::ceil(sx + sw)), px0, src.w), py1 = std::clamp(static_cast<int>(std::ceil(sy + sh)), py0, src.h);
  if (px1 <= px0 || py1 <= py0) return;
  // Part (u, v) -> target: o0 + (u - u0) / sw * (o1 - o0) + (v - v0) / sh * (o3 - o0), with the part's own image
  // starting at (px0, py0).
  const double ax = (o[2] - o[0]) / sw, ay = (o[3] - o[1]) / sw, bx = (o[6] - o[0]) / sh, by = (o[7] - o[1]) / sh;
  const double det = ax * by - bx * ay;
  if (std::fabs(det) < 1e-12) return;
  const double u0 = sx - px0, v0 = sy - py0;
  // Inverse: target (x, y) -> part (u, v).
  pixman_f_transform_t f;
  f.m[0][0] = by / det;
  f.m[0][1] = -bx / det;
  f.m[1][0] = -ay / det;
  f.m[1][1] = ax / det;
  f.m[0][2] = u0 - (f.m[0][0] * o[0] + f.m[0][1] * o[1]);
  f.m[1][2] = v0 - (f.m[1][0] * o[0] + f.m[1][1] * o[1]);
  f.m[2][0] = f.m[2][1] = 0;
  f.m[2][2] = 1;
  pixman_transform_t tr;
  if (!pixman_transform_from_pixman_f_transform(&tr, &f)) return;
  const float xs[4] = {o[0], o[2], o[4], o[6]}, ys[4] = {o[1], o[3], o[5], o[7]};
  const int x0 = static_cast<int>(std::floor(*std::min_element(xs, xs + 4))), x1 = static_cast<int>(std::ceil(*std::max_element(xs, xs + 4)));
  const int y0 = static_cast<int>(std::floor(*std::min_element(ys, ys + 4))), y1 = static_cast<int>(std::ceil(*std::max_element(ys, ys + 4)));
  Box out{x0, y0, x1 - x0, y1 - y0};
  if (!clipped(d, out)) return;
  const Image img = part_image(src, Box{px0, py0, px1 - px0, py1 - py0}, PIXMAN_REPEAT_NONE, smooth);
  pixman_image_set_transform(img.get(), &tr);
  // Only the rows' runs across the parallelogram (a pixel more each side), so a thin picture
  // turned across a large box costs its own pixels, not the box's.
  struct Edge { double xa, ya, xb, yb; };
  const Edge edges[4] = {{o[0], o[1], o[2], o[3]}, {o[2], o[3], o[4], o[5]}, {o[4], o[5], o[6], o[7]}, {o[6], o[7], o[0], o[1]}};
  thread_local std::vector<pixman_box32_t> runs;
  runs.clear();
  for (int y = out.y; y < out.y + out.h; ++y) {
    double lo = 1e30, hi = -1e30;
    for (double yc : {y + 0.0, y + 1.0})  // the row's top and bottom
      for (const Edge& e : edges) {
        const double ya = std::min(e.ya, e.yb), yb = std::max(e.ya, e.yb);
        if (yc < ya || yc > yb) continue;
        const double x = e.ya == e.yb ? std::min(e.xa, e.xb) : e.xa + (yc - e.ya) * (e.xb - e.xa) / (e.yb - e.ya);
        const double x2 = e.ya == e.yb ? std::max(e.xa, e.xb) : x;
        lo = std::min(lo, x);
        hi = std::max(hi, x2);
      }
    for (const Edge& e : edges)  // corners inside the row
      if (e.ya >= y && e.ya <= y + 1) {
        lo = std::min(lo, e.xa);
        hi = std::max(hi, e.xa);
      }
    if (lo > hi) continue;
    const int x0r = std::max(out.x, static_cast<int>(std::floor(lo)) - 1), x1r = std::min(out.x + out.w, static_cast<int>(std::ceil(hi)) + 1);
    if (x0r < x1r) runs.push_back(pixman_box32_t{x0r, y, x1r, y + 1});
  }
  if (runs.empty()) return;
  pixman_region32_t only;
  pixman_region32_init_rects(&only, runs.data(), static_cast<int>(runs.size()));
  compose(d, img.get(), out.x, out.y, out, t, m, false, &only);
  pixman_region32_fini(&only);
}

void mask_blit(Target& d, pixman_image_t* mask, const Box& part, const Box& to, Tint t, Mode m) {
  if (!d.image || !mask || part.w <= 0 || part.h <= 0 || to.w <= 0 || to.h <= 0 || t.a == 0) return;
  Box out = to;
  if (!clipped(d, out)) return;
  const Image colour = solid(colour16(t.a, t.r * t.a / 255, t.g * t.a / 255, t.b * t.a / 255));
  if (part.w == to.w && part.h == to.h) {
    pixman_image_composite32(op_of(m), colour.get(), mask, d.image, 0, 0, part.x + (out.x - to.x), part.y + (out.y - to.y), out.x,
                             out.y, out.w, out.h);
    return;
  }
  auto* bits = pixman_image_get_data(mask);
  const int stride = pixman_image_get_stride(mask) / 4;
  const Image glyph = image_of(bits + static_cast<size_t>(part.y) * stride + part.x, part.w, part.h, stride);
  pixman_image_set_repeat(glyph.get(), PIXMAN_REPEAT_PAD);
  pixman_transform_t tr;
  pixman_transform_init_identity(&tr);
  axis(part.w, to.w, false, false, tr.matrix[0][0], tr.matrix[0][2]);
  axis(part.h, to.h, false, false, tr.matrix[1][1], tr.matrix[1][2]);
  pixman_image_set_transform(glyph.get(), &tr);
  pixman_image_composite32(op_of(m), colour.get(), glyph.get(), d.image, 0, 0, out.x - to.x, out.y - to.y, out.x, out.y, out.w, out.h);
}

void fill(Target& d, int x, int y, int w, int h, std::uint32_t argb, Mode m) {
  Box out{x, y, w, h};
  if (!d.image || w <= 0 || h <= 0 || !clipped(d, out)) return;
  const std::uint32_t a = argb >> 24;
  if (m != Mode::copy && a == 0) return;
  const std::uint32_t p = premultiplied(argb);
  const pixman_color_t c = colour16(a, ch(p, 16), ch(p, 8), ch(p, 0));
  const pixman_op_t op = m == Mode::blend && a == 255 ? PIXMAN_OP_SRC : op_of(m);
  const pixman_box32_t box{out.x, out.y, out.x + out.w, out.y + out.h};
  pixman_image_fill_boxes(op, d.image, &c, 1, &box);
}

}  // namespace rt::sdl::soft
