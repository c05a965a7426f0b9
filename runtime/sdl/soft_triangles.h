// Drawing in software what pixman does not draw: triangles with a colour at each corner (SDL's
// geometry), plain or over a picture's texels, each pixel taking the texel under its centre.
// Used for the ribbons and strips, for glyphs in several colours, and for pictures on free
// corners that are no affine map of a box.
#pragma once

#include <cstdint>

#include "runtime/sdl/soft_compose.h"

namespace rt::sdl::soft {

// Texels for a triangle: premultiplied 0xAARRGGBB (a picture's), or `alpha_only` a white picture
// of which only the alpha counts (a font's atlas), w a row, `pitch` apart.
struct Texels {
  const std::uint32_t* px = nullptr;
  int w = 0, h = 0, pitch = 0;
  bool alpha_only = false;
};

// A corner: its place, its colour and alpha (0..255), and where it lies on the texels.
struct Corner {
  float x = 0, y = 0;
  float r = 255, g = 255, b = 255, a = 255;
  float u = 0, v = 0;
};

// A triangle, its colours (and texels, where given) following its corners across it. Two
// triangles sharing an edge cut each row at the very same place: neither leaves a gap nor
// draws a pixel twice.
void triangle(Target& dst, const Corner& c0, const Corner& c1, const Corner& c2, const Texels* tex, Mode m);

// One premultiplied pixel `s` drawn over `d`.
std::uint32_t mix_pixel(std::uint32_t d, std::uint32_t s, Mode m);

}  // namespace rt::sdl::soft
