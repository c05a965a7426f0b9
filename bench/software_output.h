// What the drawing benchmarks share: SDL with its dummy drivers, a 576 x 1024 ARGB8888 surface in
// memory drawn on by the software renderer (what screenshots use, and the desktop's way without
// a GPU), and the time of one alpha-blended full-screen copy through SDL's own blitter, the unit
// their figures are given in so that they hold from one machine to another.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "runtime/log.h"

namespace bench {

constexpr int kW = 576, kH = 1024;

inline void start_sdl() {
  rt::debug_log_set_quiet(true);
  SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// The software renderer's output: a 576 x 1024 ARGB8888 surface in memory.
struct Output {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  Output() = default;
  Output(const Output&) = delete;
  Output& operator=(const Output&) = delete;
  ~Output() {
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }
};

// Milliseconds of one alpha-blended copy of a half-transparent 576 x 1024 picture over the whole
// of the output, the mean of many. The renderer is put back to drawing straight on its output
// first, whatever the game's drawing left set.
inline double copy_ms(SDL_Renderer* sdl) {
  SDL_SetRenderTarget(sdl, nullptr);
  SDL_RenderSetViewport(sdl, nullptr);
  SDL_RenderSetClipRect(sdl, nullptr);
  SDL_RenderSetScale(sdl, 1, 1);
  SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
  if (!tex) return 0;
  std::vector<std::uint32_t> pixels(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      pixels[static_cast<size_t>(y) * kW + x] = 0x80000000u | (std::uint32_t(x & 0xFF) << 16) | (std::uint32_t(y & 0xFF) << 8) | 0x60u;
  SDL_UpdateTexture(tex, nullptr, pixels.data(), kW * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  auto copy = [&] {
    SDL_RenderCopy(sdl, tex, nullptr, nullptr);
    SDL_RenderFlush(sdl);
  };
  for (int i = 0; i < 5; ++i) copy();
  constexpr int kCopies = 100;
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < kCopies; ++i) copy();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / kCopies;
  SDL_DestroyTexture(tex);
  return ms;
}

}  // namespace bench
