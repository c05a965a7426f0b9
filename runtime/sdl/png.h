// PNG files through SDL2_image: screenshots out, and pictures read back by the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt::sdl {

// `rgba` holds w * h pixels, 4 bytes each in the order R, G, B, A. False (with a message in
// `error`) when the file cannot be written.
bool write_png(const std::string& path, int w, int h, const std::uint8_t* rgba, std::string& error);
// Reads a picture file into w * h RGBA pixels; false (with a message in `error`) when it cannot.
bool read_png(const std::string& path, int& w, int& h, std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace rt::sdl
