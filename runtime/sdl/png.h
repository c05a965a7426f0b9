// A small PNG writer (RGBA8, stored deflate blocks): enough for screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt::sdl {

// `rgba` holds w * h pixels, 4 bytes each in the order R, G, B, A. False (with a message in
// `error`) when the file cannot be written.
bool write_png(const std::string& path, int w, int h, const std::uint8_t* rgba, std::string& error);
// The bytes of that PNG file.
std::vector<std::uint8_t> encode_png(int w, int h, const std::uint8_t* rgba);
// Reads back a PNG written by encode_png (stored blocks only); false for anything else.
bool decode_stored_png(const std::vector<std::uint8_t>& bytes, int& w, int& h, std::vector<std::uint8_t>& rgba);

}  // namespace rt::sdl
