// vumbly-shotdiff A.png B.png [--tolerance N] [--out DIFF.png]
//
// Compares two screenshots of one size pixel by pixel and prints one line (see describe() in
// shotdiff.h). Exit 0 when no pixel is over the tolerance, 1 when some are, 2 on bad input.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "tools/screenshots/shotdiff.h"

namespace {

// Exit codes: a script can tell pictures that differ from a comparison that never took place.
constexpr int kSame = 0, kDifferent = 1, kBadInput = 2;

int bad_input(const std::string& message) {
  std::cerr << "vumbly-shotdiff: " << message << "\n";
  return kBadInput;
}

int usage(const std::string& message) {
  return bad_input(message + "\nusage: vumbly-shotdiff A.png B.png [--tolerance N] [--out DIFF.png]");
}

// Converts whatever format the file holds to RGBA32, whose bytes lie in memory as R, G, B, A on
// any machine, which is the layout Picture expects.
std::optional<shotdiff::Picture> load(const std::string& path, std::string& error) {
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    error = "cannot read " + path + ": " + IMG_GetError();
    return std::nullopt;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  // Freed before the check below, so a failed conversion doesn't leak it.
  SDL_FreeSurface(loaded);
  if (!rgba) {
    error = "cannot convert " + path + ": " + SDL_GetError();
    return std::nullopt;
  }
  shotdiff::Picture p{rgba->w, rgba->h, {}};
  p.rgba.resize(static_cast<size_t>(p.w) * p.h * 4);
  SDL_LockSurface(rgba);
  // Copied row by row because a surface's pitch may be larger than w * 4, while Picture has no
  // padding between rows.
  for (int y = 0; y < p.h; ++y)
    std::memcpy(&p.rgba[static_cast<size_t>(y) * p.w * 4], static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(p.w) * 4);
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return p;
}

bool save(const shotdiff::Picture& p, const std::string& path, std::string& error) {
  // The surface borrows the picture's bytes rather than copying them, so `p` must outlive it, and
  // SDL_FreeSurface leaves them alone. The cast is needed because SDL takes a non-const pointer;
  // saving only reads.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.rgba.data()), p.w, p.h, 32, p.w * 4,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = std::string("cannot make the difference picture: ") + SDL_GetError();
    return false;
  }
  const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
  if (!ok) error = "cannot write " + path + ": " + IMG_GetError();
  SDL_FreeSurface(s);
  return ok;
}

// Accepts only a whole decimal number from 0 to 255, the range of a channel difference. "12x"
// fails because parsing stops at the x, and "" because nothing is read; a huge number is clamped
// by strtol and fails the upper bound. `out` changes only on success.
bool parse_tolerance(const char* text, int& out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < 0 || v > 255) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string files[2], out;
  int nfiles = 0, tolerance = shotdiff::kDefaultTolerance;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--tolerance") {
      // The bounds test comes first so that ++i never steps past the last argument.
      if (i + 1 >= argc || !parse_tolerance(argv[++i], tolerance)) return usage("--tolerance needs a number 0 to 255");
    } else if (a == "--out") {
      if (i + 1 >= argc) return usage("--out needs a file");
      out = argv[++i];
    } else if (a == "--help" || a == "-h") {
      std::cout << "usage: vumbly-shotdiff A.png B.png [--tolerance N] [--out DIFF.png]\n";
      return kSame;
    } else if (a.starts_with("--")) {
      // Options are matched before file names, so a picture whose name starts with "--" has to be
      // given as "./--name".
      return usage("unknown option " + a);
    } else if (nfiles < 2) {
      files[nfiles++] = a;
    } else {
      return usage("more than two pictures given");
    }
  }
  if (nfiles != 2) return usage("two pictures are needed");

  IMG_Init(IMG_INIT_PNG);
  std::string error;
  const std::optional<shotdiff::Picture> a = load(files[0], error);
  if (!a) return bad_input(error);
  const std::optional<shotdiff::Picture> b = load(files[1], error);
  if (!b) return bad_input(error);

  // load() sizes the bytes to fit w and h, so a difference in size is the only reason left for an
  // empty result.
  const std::optional<shotdiff::Result> r = shotdiff::compare(*a, *b, tolerance);
  if (!r)
    return bad_input("the pictures differ in size: " + files[0] + " is " + std::to_string(a->w) + "x" +
                     std::to_string(a->h) + ", " + files[1] + " is " + std::to_string(b->w) + "x" + std::to_string(b->h));
  // Printed before the picture is written, so the result still appears when saving fails and the
  // exit code is 2.
  std::cout << shotdiff::describe(*r, tolerance) << "\n";
  if (!out.empty() && !save(shotdiff::difference_picture(*a, *b, tolerance), out, error)) return bad_input(error);
  // Differences within the tolerance count as the same: differing=12 over=0 exits 0.
  return r->over > 0 ? kDifferent : kSame;
}
