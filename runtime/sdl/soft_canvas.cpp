/*
 * Draws pictures, boxes and triangles in software into 32-bit pixels with alpha in the top byte.
 * Drawing is clipped first; picture rows, stretched into a scratch row where needed, then go
 * through span(), which tints and mixes them, four pixels at a time with SSE2. The vector code has
 * to round exactly as mix_pixel() does, because the two meet within one row. Picture::index()
 * records runs that let blit() skip clear pixels and copy solid ones, so it must run again when an
 * indexed picture's pixels change. Versions keeps copies made by resample(): find() looks one up,
 * wanted() tells after a miss whether one pays off, make() builds it, and next_frame() ages them.
 */
#include "runtime/sdl/soft_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt::sdl::soft {
namespace {

// Runs shorter than this are blended pixel by pixel with their neighbours rather than split off.
constexpr int kShortRun = 8;

inline std::uint32_t ch(std::uint32_t p, int shift) { return (p >> shift) & 0xFFu; }
// Nothing is masked here: a channel above 255 would spill into the one above it.
inline std::uint32_t pack(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Clips the box (x, y, w, h) to the target's clip; false when nothing is left.
bool clip_box(const Pixels& d, int& x0, int& y0, int& x1, int& y1) {
  // The box comes as corners, x1 and y1 exclusive, and is narrowed in place.
  x0 = std::max(x0, d.clip_x0);
  y0 = std::max(y0, d.clip_y0);
  x1 = std::min(x1, d.clip_x1);
  y1 = std::min(y1, d.clip_y1);
  return x0 < x1 && y0 < y1;
}

#if defined(__SSE2__)
// x / 255 for each 16-bit lane, exact for x up to 255 * 255.
inline __m128i div255(__m128i x) {
  // 65025 (255 * 255) gives (65025 + 1 + 254) >> 8 = 255, and 254 gives 255 >> 8 = 0. The largest
  // sum, 65280, still fits an unsigned 16-bit lane.
  return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Two pixels, each channel in a 16-bit lane (B, G, R, A, B, G, R, A), drawn over two others:
// the same arithmetic as mix_pixel, for every alpha at once.
template <Mode kMode>
inline __m128i mix2(__m128i d, __m128i s) {
  // Spreads each pixel's alpha over its own four lanes.
  const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
  const __m128i alpha_lanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  if (kMode == Mode::add) {
    // The source's colour times its alpha; the alpha lanes add nothing.
    const __m128i part = div255(_mm_mullo_epi16(s, _mm_andnot_si128(alpha_lanes, a)));
    return _mm_add_epi16(d, part);  // saturated when packed
  }
  // The colour lanes are multiplied by the source's alpha, the alpha lane by 255, which leaves it
  // whole. Alpha 128 over a solid pixel thus gives 128 + 127 * 255 / 255 = 255.
  const __m128i ms = _mm_or_si128(_mm_andnot_si128(alpha_lanes, a), _mm_and_si128(alpha_lanes, _mm_set1_epi16(255)));
  const __m128i md = _mm_sub_epi16(_mm_set1_epi16(255), a);
  return _mm_add_epi16(div255(_mm_mullo_epi16(s, ms)), div255(_mm_mullo_epi16(d, md)));
}

// Four pixels at a time; returns how many were drawn (a multiple of four).
template <bool kTint, Mode kMode>
int span4(std::uint32_t* d, const std::uint32_t* s, int n, Tint t) {
  const __m128i zero = _mm_setzero_si128();
  // _mm_set_epi16 takes the highest lane first, so this order matches the B, G, R, A lanes that
  // unpacking gives.
  const __m128i tint = _mm_set_epi16(short(t.a), short(t.r), short(t.g), short(t.b), short(t.a), short(t.r), short(t.g), short(t.b));
  int i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // With four clear source pixels the target stays as it is in both modes, so it is neither read
    // nor written.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sv, 24), zero)) == 0xFFFF) continue;  // all clear
    const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
    if (kTint) {
      slo = div255(_mm_mullo_epi16(slo, tint));
      shi = div255(_mm_mullo_epi16(shi, tint));
    }
    const __m128i lo = mix2<kMode>(_mm_unpacklo_epi8(dv, zero), slo);
    const __m128i hi = mix2<kMode>(_mm_unpackhi_epi8(dv, zero), shi);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
  }
  return i;
}
#endif

// Draws `n` source pixels (already in their place) over `d`.
template <bool kTint>
void span(std::uint32_t* d, const std::uint32_t* s, int n, Tint t, Mode m) {
  if (m == Mode::copy) {
    // Copying takes clear pixels along too, so they replace what was there; source and target must
    // not overlap.
    if (!kTint) { std::memcpy(d, s, static_cast<size_t>(n) * 4); return; }
    for (int i = 0; i < n; ++i) d[i] = tinted(s[i], t);
    return;
  }
#if defined(__SSE2__)
  // The mode is settled once for the span, which keeps the choice out of the inner loop. Up to
  // three pixels are left for the loop below.
  const int done = m == Mode::add ? span4<kTint, Mode::add>(d, s, n, t) : span4<kTint, Mode::blend>(d, s, n, t);
  d += done;
  s += done;
  n -= done;
#endif
  for (int i = 0; i < n; ++i) {
    const std::uint32_t p = kTint ? tinted(s[i], t) : s[i];
    if ((p >> 24) == 0) continue;
    d[i] = mix_pixel(d[i], p, m);
  }
}

// Solid source pixels: copied where nothing changes their alpha, otherwise tinted and blended.
void solid_span(std::uint32_t* d, const std::uint32_t* s, int n, Tint t, Mode m) {
  // Adding needs the target's value even under a solid pixel, so it goes on to span().
  if (m != Mode::add && t.plain()) { std::memcpy(d, s, static_cast<size_t>(n) * 4); return; }
  // Under a tint of full alpha a solid pixel stays solid (255 * 255 / 255), so the target need not
  // be read.
  if (m != Mode::add && t.a == 255) {
    for (int i = 0; i < n; ++i) d[i] = tinted(s[i], t);
    return;
  }
  if (t.plain()) span<false>(d, s, n, t, m);
  else span<true>(d, s, n, t, m);
}

}  // namespace

// Keeps 0 <= clip_x0 <= clip_x1 <= w, and the same for y; the drawing functions rely on it when
// they index pixels. The right edge is worked out from the unclamped x: in a width of 100, x = -10
// with cw = 30 gives [0, 20). A negative size gives an empty clip.
void Pixels::set_clip(int x, int y, int cw, int ch_) {
  clip_x0 = std::clamp(x, 0, w);
  clip_y0 = std::clamp(y, 0, h);
  clip_x1 = std::clamp(x + std::max(cw, 0), clip_x0, w);
  clip_y1 = std::clamp(y + std::max(ch_, 0), clip_y0, h);
}

// Each channel is rounded down: 200 under a tint of 128 becomes 25600 / 255 = 100, and 255 leaves
// a channel unchanged.
std::uint32_t tinted(std::uint32_t s, Tint t) {
  return pack(ch(s, 24) * t.a / 255, ch(s, 16) * t.r / 255, ch(s, 8) * t.g / 255, ch(s, 0) * t.b / 255);
}

// The source's colour is not yet multiplied by its alpha; that happens here. This is the reference
// for the rounding that mix2() and fill() follow.
std::uint32_t mix_pixel(std::uint32_t d, std::uint32_t s, Mode m) {
  const std::uint32_t sa = s >> 24;
  if (m == Mode::copy) return s;
  if (sa == 0) return d;
  std::uint32_t sr = ch(s, 16), sg = ch(s, 8), sb = ch(s, 0);
  if (m == Mode::blend && sa == 255) return 0xFF000000u | (s & 0xFFFFFFu);
  if (sa < 255) {
    sr = sr * sa / 255;
    sg = sg * sa / 255;
    sb = sb * sa / 255;
  }
  const std::uint32_t dr = ch(d, 16), dg = ch(d, 8), db = ch(d, 0), da = ch(d, 24);
  if (m == Mode::add)
    return pack(da, std::min(255u, dr + sr), std::min(255u, dg + sg), std::min(255u, db + sb));
  const std::uint32_t inv = 255 - sa;
  // The two shares are at most sa and 255 - sa, so a sum cannot pass 255 and needs no clamping
  // before pack(). White at alpha 128 over solid black gives 128 + 127 * 0 / 255 = 128 in each
  // colour.
  return pack(sa + inv * da / 255, sr + inv * dr / 255, sg + inv * dg / 255, sb + inv * db / 255);
}

// Splits each row into runs that cover it from column 0 to w without gaps. A run's place and
// length are held in 16 bits, so a row may be at most 65535 pixels wide.
void Picture::index() {
  runs.clear();
  // One entry more than there are rows: row y owns runs row_runs[y] up to row_runs[y + 1], and the
  // last row needs an end as well.
  row_runs.assign(static_cast<size_t>(std::max(h, 0)) + 1, 0);
  uniform = !px.empty() && std::all_of(px.begin(), px.end(), [&](std::uint32_t p) { return p == px[0]; });
  std::vector<Run> raw;
  for (int y = 0; y < h; ++y) {
    row_runs[y] = static_cast<std::uint32_t>(runs.size());
    raw.clear();
    const std::uint32_t* row = px.data() + static_cast<size_t>(y) * w;
    for (int x = 0; x < w;) {
      const std::uint32_t a = row[x] >> 24;
      const std::uint8_t kind = a == 0 ? kClear : a == 255 ? kSolid : kMixed;
      int e = x + 1;
      while (e < w) {
        const std::uint32_t b = row[e] >> 24;
        if ((b == 0 ? kClear : b == 255 ? kSolid : kMixed) != kind) break;
        ++e;
      }
      raw.push_back(Run{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(e - x), kind});
      x = e;
    }
    // Short clear or solid stretches go with the blended pixels around them.
    for (Run& r : raw)
      if (r.kind != kMixed && r.len < kShortRun && raw.size() > 1) r.kind = kMixed;
    // Relabelled runs join their mixed neighbours. A row of 20 solid, 3 clear and 5 mixed pixels
    // ends as 20 solid and 8 mixed; the clear ones are still skipped one by one when drawn.
    for (const Run& r : raw) {
      // The size test keeps a row's first run from being joined to the last run of the row above.
      if (runs.size() > row_runs[y] && runs.back().kind == r.kind) runs.back().len = static_cast<std::uint16_t>(runs.back().len + r.len);
      else runs.push_back(r);
    }
  }
  if (h > 0) row_runs[h] = static_cast<std::uint32_t>(runs.size());
}

// Draws at the picture's own size. A part reaching outside the picture is trimmed rather than
// refused: sx = -5, sw = 20, dx = 10 becomes sx = 0, sw = 15, dx = 15, so the remaining pixels
// keep their place.
void blit(Pixels& dst, const Picture& src, int sx, int sy, int sw, int sh, int dx, int dy, Tint t, Mode m) {
  // Keep the part inside the picture, moving its place with it.
  if (sx < 0) { dx -= sx; sw += sx; sx = 0; }
  if (sy < 0) { dy -= sy; sh += sy; sy = 0; }
  sw = std::min(sw, src.w - sx);
  sh = std::min(sh, src.h - sy);
  // A tint of zero alpha shows nothing when blending or adding, but a copy still has to write its
  // clear pixels.
  if (sw <= 0 || sh <= 0 || (t.a == 0 && m != Mode::copy)) return;
  int x0 = dx, y0 = dy, x1 = dx + sw, y1 = dy + sh;
  if (!clip_box(dst, x0, y0, x1, y1)) return;
  // Picture columns drawn: [c0, c1).
  const int c0 = sx + (x0 - dx), c1 = sx + (x1 - dx);
  const bool plain = t.plain();
  for (int y = y0; y < y1; ++y) {
    const int row = sy + (y - dy);
    const std::uint32_t* s = src.pixels() + static_cast<size_t>(row) * src.w;
    std::uint32_t* d = dst.px + static_cast<size_t>(y) * dst.pitch + (dx - sx);  // indexed by picture column
    // The runs are no help to a copy, since clear pixels overwrite the target too.
    if (m == Mode::copy) {
      if (plain) span<false>(d + c0, s + c0, c1 - c0, t, m);
      else span<true>(d + c0, s + c0, c1 - c0, t, m);
      continue;
    }
    if (src.row_runs.empty()) {  // no runs kept: every pixel is looked at
      if (plain) span<false>(d + c0, s + c0, c1 - c0, t, m);
      else span<true>(d + c0, s + c0, c1 - c0, t, m);
      continue;
    }
    for (std::uint32_t k = src.row_runs[row]; k < src.row_runs[row + 1]; ++k) {
      const Run& r = src.runs[k];
      // The stretch of the run that falls within the visible columns; it may be empty.
      const int a = std::max<int>(r.x, c0), b = std::min<int>(r.x + r.len, c1);
      if (a >= b || r.kind == kClear) continue;
      if (r.kind == kSolid) solid_span(d + a, s + a, b - a, t, m);
      else if (plain) span<false>(d + a, s + a, b - a, t, m);
      else span<true>(d + a, s + a, b - a, t, m);
    }
  }
}

namespace {

// The source column or row under the centre of each of `to` target pixels, as SDL's scaling
// blitters step through it (nearest); mirrored, the stretch is mirrored after, as SDL does.
struct Steps {
  // Source pixels per target pixel, in 16.16 fixed point.
  std::uint64_t inc = 0;
  int from = 0, to = 0;
  bool flip = false;
  int at(int i) const {
    if (flip) i = to - 1 - i;
    // Stretching 2 pixels to 4 gives inc = 32768, and the targets 0 to 3 take the source pixels 0,
    // 0, 1, 1.
    const int k = static_cast<int>((inc / 2 + inc * static_cast<std::uint64_t>(i)) >> 16);
    return std::min(k, from - 1);
  }
};

Steps steps(int from, int to, bool flip) {
  Steps s;
  // `to` must not be zero; blit_scaled() turns empty sizes away before it comes here.
  s.inc = (static_cast<std::uint64_t>(from) << 16) / static_cast<std::uint64_t>(to);
  s.from = from;
  s.to = to;
  s.flip = flip;
  return s;
}

// Smooth stretching, as SDL's linear stretch does it: each target pixel's centre mapped onto the
// source, the two source pixels either side weighed in 128ths, rows first, then columns; past
// the first or last centre the edge pixel alone.
struct Tap {
  int at = 0;      // the first source pixel
  int next = 0;    // the second: 0 or 1 further on
  int weight = 0;  // of the second, in 128ths
};

// Keeps at + next within the source, so stretched_row() can read both pixels unchecked. With a
// single source pixel, each target pixel takes that one alone.
std::vector<Tap> taps(int from, int to) {
  std::vector<Tap> out(static_cast<size_t>(to));
  const std::int64_t step = (std::int64_t{from} << 16) / to;
  // Half a step in, less half a source pixel, so positions count from the first source pixel's
  // centre. For 2 pixels stretched to 4 they are -16384, 16384, 49152 and 81920: the first pixel
  // alone, weights 32 and 96 of the second, then the last pixel alone.
  std::int64_t pos = (step + 1) / 2 - 0x8000;
  for (int i = 0; i < to; ++i, pos += step) {
    Tap& t = out[i];
    if (pos < 0) {
      t = Tap{0, 0, 0};
    } else if ((pos >> 16) > from - 2) {
      t = Tap{from - 1, 0, 0};
    } else {
      t = Tap{static_cast<int>(pos >> 16), 1, static_cast<int>((pos >> 9) & 127)};
    }
  }
  return out;
}

// Row `y` of the part (sx, sy, sw, sh) stretched to dw x dh, columns [c0, c1) of it, into `out`.
void stretched_row(const Picture& src, int sx, int sy, const std::vector<Tap>& cols, const Tap& row, int c0, int c1,
                   std::uint32_t* out) {
  const std::uint32_t* r0 = src.pixels() + static_cast<size_t>(sy + row.at) * src.w + sx;
  // With next at 0 this is the same row again, so the edge row needs no case of its own.
  const std::uint32_t* r1 = r0 + static_cast<size_t>(row.next) * src.w;
  const std::uint32_t wv1 = static_cast<std::uint32_t>(row.weight), wv0 = 128 - wv1;
  for (int x = c0; x < c1; ++x) {
    const Tap& c = cols[x];
    const std::uint32_t a0 = r0[c.at], b0 = r1[c.at], a1 = r0[c.at + c.next], b1 = r1[c.at + c.next];
    const std::uint32_t wh1 = static_cast<std::uint32_t>(c.weight), wh0 = 128 - wh1;
    std::uint32_t v = 0;
    for (int sh = 0; sh < 32; sh += 8) {
      const std::uint32_t left = ((a0 >> sh) & 0xFFu) * wv0 + ((b0 >> sh) & 0xFFu) * wv1;
      const std::uint32_t right = ((a1 >> sh) & 0xFFu) * wv0 + ((b1 >> sh) & 0xFFu) * wv1;
      // Each pair of weights adds up to 128, so the shift by 14 divides by 128 * 128, and equal
      // neighbours come out unchanged. Alpha is weighed like the colours, which are not multiplied
      // by it first.
      v |= ((left * wh0 + right * wh1) >> 14) << sh;
    }
    out[x - c0] = v;
  }
}

// Stretching refuses a part that leaves the picture, where blit() trims it; trimming would change
// the scale.
bool part_fits(const Picture& src, int sx, int sy, int sw, int sh) {
  return sx >= 0 && sy >= 0 && sw > 0 && sh > 0 && sx + sw <= src.w && sy + sh <= src.h;
}

}  // namespace

// The steps are worked out for the whole dw x dh and the clip merely selects from them, so a
// picture partly out of view is not shifted or rescaled.
void blit_scaled(Pixels& dst, const Picture& src, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh,
                 bool flip_x, bool flip_y, Tint t, Mode m, bool smooth) {
  if (!part_fits(src, sx, sy, sw, sh) || dw <= 0 || dh <= 0) return;
  if (t.a == 0 && m != Mode::copy) return;
  int x0 = dx, y0 = dy, x1 = dx + dw, y1 = dy + dh;
  if (!clip_box(dst, x0, y0, x1, y1)) return;
  const bool plain = t.plain();
  // Kept between calls to save allocating for each picture, and one per thread so that threads do
  // not share it. Old contents do no harm: each element is written before span() reads it.
  thread_local std::vector<std::uint32_t> row;
  row.resize(static_cast<size_t>(x1 - x0));
  if (smooth) {
    // Stretched first, mirrored after, as SDL turns a stretched copy.
    const std::vector<Tap> cols = taps(sw, dw), rows = taps(sh, dh);
    thread_local std::vector<std::uint32_t> full;
    for (int y = y0; y < y1; ++y) {
      const int j = flip_y ? dh - 1 - (y - dy) : y - dy;
      std::uint32_t* d = dst.px + static_cast<size_t>(y) * dst.pitch + x0;
      if (!flip_x) {
        stretched_row(src, sx, sy, cols, rows[j], x0 - dx, x1 - dx, row.data());
      } else {
        // The unmirrored columns that end up in view. With dw = 10 and columns 2 to 4 visible,
        // these are 5 to 7, and reversing them puts 7, 6, 5 in place.
        const int c0 = dw - (x1 - dx), c1 = dw - (x0 - dx);
        full.resize(static_cast<size_t>(c1 - c0));
        stretched_row(src, sx, sy, cols, rows[j], c0, c1, full.data());
        std::reverse_copy(full.begin(), full.end(), row.begin());
      }
      if (plain) span<false>(d, row.data(), x1 - x0, t, m);
      else span<true>(d, row.data(), x1 - x0, t, m);
    }
    return;
  }
  const Steps cols = steps(sw, dw, flip_x), rows = steps(sh, dh, flip_y);
  for (int y = y0; y < y1; ++y) {
    const std::uint32_t* s = src.pixels() + static_cast<size_t>(sy + rows.at(y - dy)) * src.w + sx;
    for (int x = x0; x < x1; ++x) row[x - x0] = s[cols.at(x - dx)];
    std::uint32_t* d = dst.px + static_cast<size_t>(y) * dst.pitch + x0;
    if (plain) span<false>(d, row.data(), x1 - x0, t, m);
    else span<true>(d, row.data(), x1 - x0, t, m);
  }
}

// Gives an empty picture when the part or size cannot be used, which make() checks for. The
// stretch is the smooth one, so the result stands in for a blit_scaled() call with `smooth` set.
Picture resample(const Picture& src, int sx, int sy, int sw, int sh, int dw, int dh, bool flip_x, bool flip_y, Tint t) {
  Picture out;
  if (!part_fits(src, sx, sy, sw, sh) || dw <= 0 || dh <= 0) return out;
  out.w = dw;
  out.h = dh;
  out.px.assign(static_cast<size_t>(dw) * dh, 0u);
  Pixels to{out.px.data(), dw, dh, dw};
  to.clip_all();
  // Copying puts the tint into the pixels, alpha included, instead of mixing them with the zeroed
  // buffer.
  blit_scaled(to, src, sx, sy, sw, sh, 0, 0, dw, dh, flip_x, flip_y, t, Mode::copy, true);
  // The copy gets runs of its own, so blit() can draw it without looking at its clear pixels.
  out.index();
  return out;
}

void fill(Pixels& dst, int x, int y, int w, int h, std::uint32_t argb, Mode m) {
  int x0 = x, y0 = y, x1 = x + w, y1 = y + h;
  if (w <= 0 || h <= 0 || !clip_box(dst, x0, y0, x1, y1)) return;
  const std::uint32_t a = argb >> 24;
  // Clear colour changes nothing when mixed, but in copy mode it clears the box.
  if (m != Mode::copy && a == 0) return;
  if (m == Mode::copy || (m == Mode::blend && a == 255)) {
    const std::uint32_t v = m == Mode::copy ? argb : (argb | 0xFF000000u);
    for (int yy = y0; yy < y1; ++yy) std::fill_n(dst.px + static_cast<size_t>(yy) * dst.pitch + x0, x1 - x0, v);
    return;
  }
  // The source's share of each channel is the same for every pixel.
  const std::uint32_t sr = ch(argb, 16) * a / 255, sg = ch(argb, 8) * a / 255, sb = ch(argb, 0) * a / 255, inv = 255 - a;
  for (int yy = y0; yy < y1; ++yy) {
    std::uint32_t* d = dst.px + static_cast<size_t>(yy) * dst.pitch;
    int xx = x0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    if (m == Mode::add) {
      // The alpha byte is zero, so adding leaves the target's alpha alone; the saturating add
      // stops the colours at 255.
      const __m128i add = _mm_set1_epi32(static_cast<int>(pack(0, sr, sg, sb)));
      for (; xx + 4 <= x1; xx += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + xx);
        _mm_storeu_si128(p, _mm_adds_epu8(_mm_loadu_si128(p), add));
      }
    } else {
      // The source's share is divided by 255 once, ahead of the loop, and rounded down like the
      // target's share, so these pixels match the ones the loop below draws.
      const __m128i part = _mm_set_epi16(short(a), short(sr), short(sg), short(sb), short(a), short(sr), short(sg), short(sb));
      const __m128i keep = _mm_set1_epi16(short(inv));
      for (; xx + 4 <= x1; xx += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + xx);
        const __m128i dv = _mm_loadu_si128(p);
        const __m128i lo = _mm_add_epi16(part, div255(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), keep)));
        const __m128i hi = _mm_add_epi16(part, div255(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), keep)));
        _mm_storeu_si128(p, _mm_packus_epi16(lo, hi));
      }
    }
#endif
    // Finishes the up to three pixels left over, or does the whole row without SSE2.
    for (; xx < x1; ++xx) {
      const std::uint32_t p = d[xx];
      d[xx] = m == Mode::add
                  ? pack(ch(p, 24), std::min(255u, ch(p, 16) + sr), std::min(255u, ch(p, 8) + sg), std::min(255u, ch(p, 0) + sb))
                  : pack(a + inv * ch(p, 24) / 255, sr + inv * ch(p, 16) / 255, sg + inv * ch(p, 8) / 255, sb + inv * ch(p, 0) / 255);
    }
  }
}

// Takes the corners in either turning direction. Colours run from 0 to 255 and u, v count in
// texels of `tex`; without a picture the corner colours are drawn themselves.
void triangle(Pixels& dst, const Corner& c0, const Corner& c1, const Corner& c2, const Picture* tex, Mode m) {
  const double area = double(c1.x - c0.x) * (c2.y - c0.y) - double(c2.x - c0.x) * (c1.y - c0.y);
  // Twice the signed area, and the divisor for the planes below. Written as a negated test so that
  // corners that are not numbers are turned away too, along with flat triangles.
  if (!(std::fabs(area) > 1e-9)) return;
  if (tex && (tex->w <= 0 || tex->h <= 0)) return;
  // Each value across the triangle is a plane: v(x, y) = v0 + dx * (x - x0) + dy * (y - y0).
  struct Plane { double at0, dx, dy; };
  // Solves for the change per pixel in x and y. With corners (0, 0), (10, 0), (0, 10) and values
  // 0, 10, 0 the area is 100, dx is 10 * 10 / 100 = 1 and dy is 0.
  auto plane = [&](float v0, float v1, float v2) {
    return Plane{v0, ((v1 - v0) * double(c2.y - c0.y) - (v2 - v0) * double(c1.y - c0.y)) / area,
                 ((v2 - v0) * double(c1.x - c0.x) - (v1 - v0) * double(c2.x - c0.x)) / area};
  };
  const Plane pr = plane(c0.r, c1.r, c2.r), pg = plane(c0.g, c1.g, c2.g), pb = plane(c0.b, c1.b, c2.b), pa = plane(c0.a, c1.a, c2.a);
  const Plane pu = plane(c0.u, c1.u, c2.u), pv = plane(c0.v, c1.v, c2.v);
  const double ymin = std::min({c0.y, c1.y, c2.y}), ymax = std::max({c0.y, c1.y, c2.y});
  // A row belongs to the triangle when its centre lies in [ymin, ymax). From 0.2 to 3.5 that is
  // rows 0 to 2: the centre of row 3 is exactly 3.5 and is left to a triangle below.
  int y0 = static_cast<int>(std::ceil(ymin - 0.5)), y1 = static_cast<int>(std::ceil(ymax - 0.5));
  y0 = std::max(y0, dst.clip_y0);
  y1 = std::min(y1, dst.clip_y1);
  // The edges with their ends in a fixed order, so two triangles sharing an edge cut each row
  // at the very same place and neither leaves a gap nor draws a pixel twice.
  struct Edge { double xa, ya, xb, yb; };
  auto edge = [](const Corner& p, const Corner& q) {
    if (p.y < q.y || (p.y == q.y && p.x < q.x)) return Edge{p.x, p.y, q.x, q.y};
    return Edge{q.x, q.y, p.x, p.y};
  };
  const Edge edges[3] = {edge(c0, c1), edge(c1, c2), edge(c2, c0)};
  // Stepping across a row in floats can overshoot the corner values slightly, so colours are held
  // in range before they are rounded.
  auto clamp8 = [](float c) { return static_cast<std::uint32_t>(std::clamp(c, 0.0f, 255.0f) + 0.5f); };
  const bool one_colour = c0.r == c1.r && c1.r == c2.r && c0.g == c1.g && c1.g == c2.g && c0.b == c1.b && c1.b == c2.b &&
                          c0.a == c1.a && c1.a == c2.a;
  const Tint flat_tint{clamp8(c0.r), clamp8(c0.g), clamp8(c0.b), clamp8(c0.a)};
  const std::uint32_t flat = pack(flat_tint.a, flat_tint.r, flat_tint.g, flat_tint.b);
  // The texel under a pixel's centre, held inside the picture.
  auto texel = [tex](float u, float v) {
    const int tx = std::clamp(static_cast<int>(std::floor(u)), 0, tex->w - 1);
    const int ty = std::clamp(static_cast<int>(std::floor(v)), 0, tex->h - 1);
    return tex->pixels()[static_cast<size_t>(ty) * tex->w + tx];
  };
  for (int y = y0; y < y1; ++y) {
    const double yc = y + 0.5;
    double xs[2];
    int n = 0;
    for (const Edge& e : edges) {
      // Level edges are skipped, which also avoids dividing by zero. Taking an edge's upper end
      // and leaving out its lower one counts a corner lying on a row's centre once where two edges
      // pass through it.
      if (e.ya == e.yb || yc < e.ya || yc >= e.yb || n == 2) continue;
      xs[n++] = e.xa + (yc - e.ya) * (e.xb - e.xa) / (e.yb - e.ya);
    }
    if (n < 2) continue;
    if (xs[0] > xs[1]) std::swap(xs[0], xs[1]);
    // Columns follow the same rule as rows: the left cut is included when it falls on a centre,
    // the right one is not.
    int x0 = std::max(static_cast<int>(std::ceil(xs[0] - 0.5)), dst.clip_x0);
    int x1 = std::min(static_cast<int>(std::ceil(xs[1] - 0.5)), dst.clip_x1);
    if (x0 >= x1) continue;
    // Measured from the first column left after clipping, so a clipped triangle keeps its picture
    // and colours in place.
    const double fx = x0 + 0.5 - c0.x, fy = yc - c0.y;
    float u = float(pu.at0 + pu.dx * fx + pu.dy * fy), v = float(pv.at0 + pv.dx * fx + pv.dy * fy);
    const float du = float(pu.dx), dv = float(pv.dx);
    std::uint32_t* d = dst.px + static_cast<size_t>(y) * dst.pitch;
    if (one_colour) {
      // One colour over the whole triangle (a turned or skewed picture, a plain shape).
      if (!tex) {
        for (int x = x0; x < x1; ++x) d[x] = mix_pixel(d[x], flat, m);
        continue;
      }
      for (int x = x0; x < x1; ++x, u += du, v += dv) {
        const std::uint32_t p = texel(u, v);
        // Clear texels are passed over before tinting; a copy has to write them.
        if ((p >> 24) == 0 && m != Mode::copy) continue;
        d[x] = mix_pixel(d[x], flat_tint.plain() ? p : tinted(p, flat_tint), m);
      }
      continue;
    }
    float r = float(pr.at0 + pr.dx * fx + pr.dy * fy), g = float(pg.at0 + pg.dx * fx + pg.dy * fy);
    float b = float(pb.at0 + pb.dx * fx + pb.dy * fy), a = float(pa.at0 + pa.dx * fx + pa.dy * fy);
    const float dr = float(pr.dx), dg = float(pg.dx), db = float(pb.dx), da = float(pa.dx);
    for (int x = x0; x < x1; ++x, u += du, v += dv, r += dr, g += dg, b += db, a += da) {
      const Tint t{clamp8(r), clamp8(g), clamp8(b), clamp8(a)};
      std::uint32_t s;
      if (tex) {
        const std::uint32_t p = texel(u, v);
        if ((p >> 24) == 0 && m != Mode::copy) continue;
        s = tinted(p, t);
      } else {
        s = pack(t.a, t.r, t.g, t.b);
      }
      // Here the tint's own alpha can reach zero partway across, so the finished pixel is tested
      // again.
      if (m == Mode::copy || (s >> 24) != 0) d[x] = mix_pixel(d[x], s, m);
    }
  }
}

}  // namespace rt::sdl::soft

namespace rt::sdl::soft {

// The casts through 32 bits keep a negative coordinate from spreading its sign over the other
// half. The tint is moved up by two bits to leave room for the two flips.
std::size_t VersionKeyHash::operator()(const VersionKey& k) const {
  std::size_t h = std::hash<const void*>()(k.base);
  const std::uint64_t parts[] = {std::uint64_t(std::uint32_t(k.sx)) << 32 | std::uint32_t(k.sy),
                                 std::uint64_t(std::uint32_t(k.sw)) << 32 | std::uint32_t(k.sh),
                                 std::uint64_t(std::uint32_t(k.dw)) << 32 | std::uint32_t(k.dh),
                                 std::uint64_t(pack(k.tint.a, k.tint.r, k.tint.g, k.tint.b)) << 2 | (k.flip_x ? 2u : 0u) | (k.flip_y ? 1u : 0u)};
  for (std::uint64_t p : parts) h ^= std::hash<std::uint64_t>()(p) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

const Picture* Versions::find(const VersionKey& key) {
  auto it = kept_.find(key);
  if (it == kept_.end()) return nullptr;
  // Marks the version as drawn this frame, which is what keeps make() and next_frame() from
  // choosing it as unused.
  it->second.used = frame_;
  return &it->second.pic;
}

// Says whether a version is worth making: the key was asked for twice within a frame, or in
// `steady` frames running. With steady = 3, asking in frames 10, 11 and 12 gives true in 12;
// missing frame 11 starts the streak over at 1. Asking counts, so it should happen once per draw.
bool Versions::wanted(const VersionKey& key, int steady) {
  if (!key.base) return false;
  Asked& asked = asked_[key];
  if (asked.frame == frame_) {
    ++asked.times;
  } else {
    asked.streak = asked.frame + 1 == frame_ ? asked.streak + 1 : 1;
    asked.frame = frame_;
    asked.times = 1;
  }
  return asked.times >= 2 || asked.streak >= steady;
}

// Call it after find() has returned nullptr: making a key that is already kept would count its
// bytes twice. The returned pointer lasts until that version is dropped, which a later make() may
// do.
const Picture* Versions::make(const VersionKey& key) {
  // One too large to keep is not made at all (and drawn directly each time).
  if (!key.base || static_cast<std::size_t>(key.dw) * static_cast<std::size_t>(key.dh) * 4 > max_bytes_ / 4) return nullptr;
  Picture v = resample(*key.base, key.sx, key.sy, key.sw, key.sh, key.dw, key.dh, key.flip_x, key.flip_y, key.tint);
  // Measured again on the finished picture by bytes(), the figure the budget is kept in.
  if (v.px.empty() || v.bytes() > max_bytes_ / 4) return nullptr;
  // The version drawn longest ago, among those of one base or, given nullptr, among all; end()
  // when there is none, which drop() accepts.
  auto oldest_of = [&](const Picture* base) {
    auto oldest = kept_.end();
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if ((!base || it->first.base == base) && (oldest == kept_.end() || it->second.used < oldest->second.used)) oldest = it;
    return oldest;
  };
  // The base's own limit comes first, so a picture drawn at ever new sizes pushes out its own
  // versions; then the oldest of any base go until the new one fits.
  if (per_base_[key.base] >= per_picture_) drop(oldest_of(key.base));
  while (bytes_ + v.bytes() > max_bytes_ && !kept_.empty()) drop(oldest_of(nullptr));
  bytes_ += v.bytes();
  ++per_base_[key.base];
  ++made_;
  // find() answers for this key from now on, so its request count is no longer needed.
  asked_.erase(key);
  auto& kept = kept_[key];
  kept.pic = std::move(v);
  kept.used = frame_;
  return &kept.pic;
}

// Keeps bytes_ and per_base_ in step with kept_. The entry itself goes last, because the lines
// before it still read its key and size.
void Versions::drop(std::unordered_map<VersionKey, Kept, VersionKeyHash>::iterator it) {
  if (it == kept_.end()) return;
  bytes_ -= it->second.pic.bytes();
  if (--per_base_[it->first.base] <= 0) per_base_.erase(it->first.base);
  kept_.erase(it);
}

// Advances the clock that find(), wanted() and make() stamp entries with. Clearing out waits for
// each 64th frame; the result tells whether any version was let go.
bool Versions::next_frame() {
  ++frame_;
  if (frame_ % 64 != 0) return false;
  // At frame 128, requests last made in frame 125 or earlier are forgotten; their streaks are
  // broken anyway.
  for (auto it = asked_.begin(); it != asked_.end();) it = it->second.frame + 2 < frame_ ? asked_.erase(it) : std::next(it);
  // Versions no longer drawn are let go.
  bool dropped = false;
  for (auto it = kept_.begin(); it != kept_.end();) {
    if (it->second.used + kUnusedFrames < frame_) {
      // Moved on before drop() erases the entry, which would leave the iterator invalid.
      auto gone = it++;
      drop(gone);
      dropped = true;
    } else {
      ++it;
    }
  }
  return dropped;
}

// Versions are keyed by the base's address, so this is needed before a picture goes away or its
// pixels change; otherwise find() would go on returning copies of the old picture.
void Versions::forget(const Picture* base) {
  for (auto it = kept_.begin(); it != kept_.end();) {
    if (it->first.base == base) {
      auto gone = it++;
      drop(gone);
    } else {
      ++it;
    }
  }
  for (auto it = asked_.begin(); it != asked_.end();) it = it->first.base == base ? asked_.erase(it) : std::next(it);
}

// Pointers from find() and make() are invalid after this. The frame count runs on, so later stamps
// still compare correctly.
void Versions::clear() {
  kept_.clear();
  asked_.clear();
  per_base_.clear();
  bytes_ = 0;
}

}  // namespace rt::sdl::soft
