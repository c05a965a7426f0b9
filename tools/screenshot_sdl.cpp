// Screenshots for the headless runner: the desktop's software renderer drawing into a surface in
// memory (no display needed), written out as PNG.
#include <SDL.h>

#include <vector>

#include "runtime/sdl/png.h"
#include "runtime/sdl/sdl_renderer.h"
#include "tools/screenshot.h"

namespace {

class SurfaceScreenshot : public ScreenshotTarget {
 public:
  // Takes ownership of both handles; the destructor releases them.
  SurfaceScreenshot(SDL_Surface* s, SDL_Renderer* r) : surface_(s), sdl_(r), renderer_(rt::sdl::make_renderer(r, true, s)) {}
  ~SurfaceScreenshot() override {
    // Members are destroyed only after this body ends, so without the reset the wrapper would
    // outlive the SDL renderer and surface it was built on.
    renderer_.reset();
    SDL_DestroyRenderer(sdl_);
    SDL_FreeSurface(surface_);
  }
  // Borrowed: the pointer is good only while this object lives.
  rt::Renderer* renderer() override { return renderer_.get(); }
  bool save(const std::string& png_path, std::string& error) override {
    // SDL queues draw calls, so the surface may lack the latest ones until they are flushed.
    SDL_RenderFlush(sdl_);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(surface_->w) * surface_->h * 4);
    // Reorders packed ARGB into R, G, B, A bytes and drops any row padding, since the output pitch
    // is exactly w * 4.
    if (SDL_ConvertPixels(surface_->w, surface_->h, surface_->format->format, surface_->pixels, surface_->pitch,
                          SDL_PIXELFORMAT_RGBA32, rgba.data(), surface_->w * 4) != 0) {
      error = std::string("cannot read the picture: ") + SDL_GetError();
      return false;
    }
    // Bytes 3, 7, 11 and so on are alpha; forcing them to 255 makes the PNG opaque whatever
    // blending left there.
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return rt::sdl::write_png(png_path, surface_->w, surface_->h, rgba.data(), error);
  }

 private:
  SDL_Surface* surface_;
  SDL_Renderer* sdl_;
  std::unique_ptr<rt::sdl::SdlRenderer> renderer_;
};

}  // namespace

std::unique_ptr<ScreenshotTarget> make_screenshot_target(int window_w, int window_h, std::string& error) {
  // At the limit, 8192 * 8192 * 4 is 268435456 bytes, which still fits an int.
  if (window_w <= 0 || window_h <= 0 || window_w > 8192 || window_h > 8192) {
    error = "the screenshot size must be 1 to 8192 pixels each way";
    return nullptr;
  }
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, window_w, window_h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) {
    error = std::string("cannot make a picture for the screenshot: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  if (!r) {
    error = std::string("cannot draw for the screenshot: ") + SDL_GetError();
    SDL_FreeSurface(s);
    return nullptr;
  }
  return std::make_unique<SurfaceScreenshot>(s, r);
}
