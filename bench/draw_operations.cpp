// The software renderer's operations one by one, each over the whole 576 x 1024 output through the
// engine's drawing interface, as the game calls it: a half-transparent picture blended, tinted
// (one tint throughout, or a new one each frame, as a flicker), stretched twice its size smoothly
// (at one size, or a size changing every frame, as a pulse), an off-screen picture stretched
// twice its size taking the nearest pixel, a picture added, a half-transparent box filled, a
// picture turned by 30 degrees, and a strip of 40 triangles with a colour at each corner. "frame"
// is a frame with nothing drawn (the clear), which every other case holds too.
//
// Each case reports "op_ms" (its frame less the empty frame's) and "op_in_copies", that in
// alpha-blended full-screen copies through SDL's own blitter timed in the same run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "bench/software_output.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/sdl/sdl_renderer.h"

namespace {

using bench::kH;
using bench::kW;

// A picture of w x h in many colours, every pixel half transparent.
int half_transparent(const char* name, int w, int h) {
  rt::SpriteInfo s;
  s.name = name;
  s.width = w;
  s.height = h;
  s.paint = [w, h](int) {
    rt::Image img(w, h);
    for (int i = 0; i < w * h; ++i) {
      const std::uint32_t r = (i * 7) & 255, g = (i * 13) & 255, b = (i >> 3) & 255;
      img.pixels[static_cast<size_t>(i)] = 0x80000000u | (b << 16) | (g << 8) | r;
    }
    return img;
  };
  return rt::sprite_add(s);
}

rt::FrameSetup frame_setup() {
  rt::FrameSetup fs;
  fs.clear_colour = rt::rgb(32, 64, 96);
  return fs;
}

// Milliseconds of one frame drawing `op`, the mean over the case's iterations.
double frame_ms(benchmark::State& state, rt::sdl::SdlRenderer& r, SDL_Renderer* sdl, const std::function<void(int)>& op) {
  const rt::FrameSetup fs = frame_setup();
  for (int i = 0; i < 3; ++i) {  // paints the pictures
    r.begin_frame(fs);
    op(i);
    r.begin_gui();
    r.end_frame();
  }
  int n = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) {
    r.begin_frame(fs);
    op(n++);
    r.begin_gui();
    r.end_frame();
    SDL_RenderFlush(sdl);
  }
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / std::max(1, n);
}

void BM_Operation(benchmark::State& state, int which) {
  bench::start_sdl();
  bench::Output out;
  const auto renderer = rt::sdl::make_renderer(out.sdl, true, out.surface);
  rt::sdl::SdlRenderer& r = *renderer;
  static const int full = half_transparent("bench_full", kW, kH);
  static const int half = half_transparent("bench_half", kW / 2, kH / 2);
  int surface = 0;
  std::function<void(int)> op;
  switch (which) {
    case 0: op = [](int) {}; break;
    case 1: op = [&](int) { r.sprite(full, 0, 0, 0, 1, 1, 0, rt::c_white, 1); }; break;
    case 2: op = [&](int) { r.sprite(full, 0, 0, 0, 1, 1, 0, rt::rgb(200, 150, 100), 0.8); }; break;
    case 3: op = [&](int i) { r.sprite(full, 0, 0, 0, 1, 1, 0, rt::rgb(200, 150 + i % 7, 100), 0.8); }; break;
    case 4: op = [&](int) { r.sprite(half, 0, 0, 0, 2, 2, 0, rt::c_white, 1); }; break;
    case 5: op = [&](int i) { r.sprite(half, 0, 0, 0, 2 + 0.002 * (i % 9), 2 + 0.002 * (i % 9), 0, rt::c_white, 1); }; break;
    case 6:
      surface = r.surface_create(kW / 2, kH / 2);
      if (r.surface_set_target(surface)) {
        r.sprite(half, 0, 0, 0, 1, 1, 0, rt::c_white, 1);
        r.surface_reset_target();
      }
      op = [&](int) { r.surface_draw(surface, 0, 0, 2, 2, rt::c_white, 0.5); };
      break;
    case 7:
      op = [&](int) {
        r.set_blend(rt::Blend::add);
        r.sprite(full, 0, 0, 0, 1, 1, 0, rt::c_white, 1);
        r.set_blend(rt::Blend::normal);
      };
      break;
    case 8: op = [&](int) { r.rectangle(0, 0, kW - 1, kH - 1, rt::rgb(255, 128, 64), 0.5, false); }; break;
    case 9: op = [&](int) { r.sprite(half, 0, kW / 2.0, kH / 2.0, 1.6, 1.6, 30, rt::c_white, 1); }; break;
    case 10:
      op = [&](int) {
        std::vector<rt::Vertex> strip;
        for (int k = 0; k <= 20; ++k) {
          const double y = kH * k / 20.0;
          strip.push_back({0, y, rt::rgb(255, 10 * k, 0), 0.3 + 0.02 * k});
          strip.push_back({double(kW), y, rt::rgb(0, 10 * k, 255), 0.7 - 0.02 * k});
        }
        r.triangle_strip(strip);
      };
      break;
    default: break;
  }
  static double empty_ms = 0;
  const double ms = frame_ms(state, r, out.sdl, op);
  if (which == 0) empty_ms = ms;
  const double copy = bench::copy_ms(out.sdl);
  state.counters["op_ms"] = ms - empty_ms;
  state.counters["copy_ms"] = copy;
  if (copy > 0) state.counters["op_in_copies"] = (ms - empty_ms) / copy;
  if (surface) r.surface_free(surface);
}
BENCHMARK_CAPTURE(BM_Operation, frame, 0)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_Operation, blend, 1)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_Operation, tinted_blend, 2)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_Operation, tinted_blend_flickering, 3)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_Operation, bilinear_stretch_2x, 4)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_Operation, bilinear_stretch_2x_pulsing, 5)->Unit(benchmark::kMillisecond)->Iterations(100);
BENCHMARK_CAPTURE(BM_Operation, nearest_stretch_2x, 6)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_Operation, add, 7)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_Operation, fill, 8)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_Operation, turned_picture, 9)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK_CAPTURE(BM_Operation, triangles, 10)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
