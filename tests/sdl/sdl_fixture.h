// Shared pieces of the desktop backend tests: SDL with its dummy drivers, and the software
// renderer drawing into a surface in memory, read back pixel by pixel.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "runtime/colour.h"
#include "runtime/sdl/sdl_renderer.h"
#include "runtime/sdl/software_renderer.h"

namespace sdltest {

// Starts SDL's video and audio with the dummy drivers once for the whole test program.
inline void start_sdl() {
  static bool started = [] {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  }();
  ASSERT_TRUE(started) << SDL_GetError();
}

struct Px {
  int r, g, b;
};

// A picture in memory the desktop renderer draws on: in software, straight into its pixels, or
// (`through_sdl`) through SDL's renderer calls, as it draws with a GPU.
class Canvas {
 public:
  Canvas(int w, int h, bool through_sdl = false) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl_ = SDL_CreateSoftwareRenderer(surface_);
    renderer_ = rt::sdl::make_renderer(sdl_, true, through_sdl ? nullptr : surface_);
  }
  ~Canvas() {
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }
  rt::sdl::SdlRenderer& r() { return *renderer_; }
  // The software renderer (a canvas drawn in software).
  rt::sdl::SoftwareRenderer& soft() { return dynamic_cast<rt::sdl::SoftwareRenderer&>(*renderer_); }
  Px at(int x, int y) {
    SDL_RenderFlush(sdl_);
    auto* row = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch;
    Uint32 v = reinterpret_cast<Uint32*>(row)[x];
    return Px{int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
  }
  SDL_Surface* surface() { return surface_; }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* sdl_;
  std::unique_ptr<rt::sdl::SdlRenderer> renderer_;
};

inline ::testing::AssertionResult near(Px p, int r, int g, int b, int tol = 6) {
  if (std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.r << ", " << p.g << ", " << p.b << "), wanted (" << r << ", " << g << ", " << b << ")";
}

}  // namespace sdltest
