// Two pictures compared pixel by pixel, for proving that a change to the drawing code draws
// the same screens. No SDL here: the program loads the PNGs, this only sees their pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace shotdiff {

// Pixels as RGBA bytes, row after row, no padding.
struct Picture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
};

// The pixels over the tolerance lie within x0..x1, y0..y1 (both ends included).
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const Box&) const = default;
};

struct Result {
  long long total = 0;      // pixels compared
  long long differing = 0;  // pixels with any channel different
  long long over = 0;       // pixels whose largest channel difference is above the tolerance
  int largest = 0;          // the largest channel difference of any pixel
  std::optional<Box> box;   // where the pixels over the tolerance are; none when there are none
};

constexpr int kDefaultTolerance = 2;

// nullopt when the pictures differ in size (or a picture's bytes do not fit its size).
std::optional<Result> compare(const Picture& a, const Picture& b, int tolerance);

// The one line the program prints, key=value pairs that a script can pick apart:
//   pixels=589824 differing=12 over=3 tolerance=2 largest=40 box=10,20..15,22
// (box=none when nothing is over the tolerance).
std::string describe(const Result& r, int tolerance);

// A picture of where `a` and `b` differ: `a` dimmed to grey, pixels that differ within the
// tolerance in yellow, pixels over it in red, and a green frame just outside the box of those
// over it. An empty picture when their sizes differ.
Picture difference_picture(const Picture& a, const Picture& b, int tolerance);

}  // namespace shotdiff
