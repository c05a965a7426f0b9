/*
 * Moves RGBA pixels between memory and picture files by way of SDL surfaces. Each surface created
 * is freed on success and failure alike, and the SDL error text is copied into the message before
 * that.
 */
#include "runtime/sdl/png.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace rt::sdl {

bool write_png(const std::string& path, int w, int h, const std::uint8_t* rgba, std::string& error) {
  if (w <= 0 || h <= 0 || !rgba) {
    error = "cannot write '" + path + "': no picture";
    return false;
  }
  // The surface only borrows the pixels; SDL2_image does not write through it.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), w, h, 32, w * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = std::string("cannot write '") + path + "': " + SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) error = std::string("cannot write '") + path + "': " + IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

bool read_png(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgba, std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = std::string("cannot read '") + path + "': " + IMG_GetError();
    return false;
  }
  // The file may hold another pixel layout, such as a palette; converting gives four bytes per
  // pixel in R, G, B, A order.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!s) {
    error = std::string("cannot read '") + path + "': " + SDL_GetError();
    return false;
  }
  w = s->w;
  h = s->h;
  rgba.resize(static_cast<std::size_t>(w) * h * 4);
  // If locking fails, w, h and the size of rgba have already changed, so only the return value
  // tells whether the pixels are valid.
  bool ok = SDL_LockSurface(s) == 0;
  if (ok) {
    for (int y = 0; y < h; ++y) {
      // Surface rows can be padded to pitch bytes, so they are copied one by one into a packed
      // buffer: with w = 10, row 2 starts at byte 80.
      const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
      std::copy(row, row + static_cast<std::size_t>(w) * 4, rgba.begin() + static_cast<long>(y) * w * 4);
    }
    SDL_UnlockSurface(s);
  } else {
    error = std::string("cannot read '") + path + "': " + SDL_GetError();
  }
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace rt::sdl
