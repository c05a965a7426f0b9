#include "runtime/sdl/png.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace rt::sdl {
namespace {

const std::array<std::uint32_t, 256>& crc_table() {
  static const std::array<std::uint32_t, 256> t = [] {
    std::array<std::uint32_t, 256> out{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      out[n] = c;
    }
    return out;
  }();
  return t;
}

std::uint32_t crc(const std::uint8_t* p, size_t n, std::uint32_t c = 0xFFFFFFFFu) {
  const auto& t = crc_table();
  for (size_t i = 0; i < n; ++i) c = t[(c ^ p[i]) & 0xFF] ^ (c >> 8);
  return c;
}

void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(static_cast<std::uint8_t>(x >> 24));
  v.push_back(static_cast<std::uint8_t>(x >> 16));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
  v.push_back(static_cast<std::uint8_t>(x));
}

std::uint32_t get32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, crc(out.data() + start, out.size() - start) ^ 0xFFFFFFFFu);
}

}  // namespace

std::vector<std::uint8_t> encode_png(int w, int h, const std::uint8_t* rgba) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<size_t>(h) * (static_cast<size_t>(w) * 4 + 1));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);  // no filter
    const std::uint8_t* row = rgba + static_cast<size_t>(y) * w * 4;
    raw.insert(raw.end(), row, row + static_cast<size_t>(w) * 4);
  }
  std::vector<std::uint8_t> z = {0x78, 0x01};
  size_t pos = 0;
  do {
    size_t n = std::min<size_t>(65535, raw.size() - pos);
    bool last = pos + n >= raw.size();
    z.push_back(last ? 1 : 0);
    z.push_back(static_cast<std::uint8_t>(n & 0xFF));
    z.push_back(static_cast<std::uint8_t>(n >> 8));
    z.push_back(static_cast<std::uint8_t>(~n & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~n >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<long>(pos), raw.begin() + static_cast<long>(pos + n));
    pos += n;
  } while (pos < raw.size());
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, (b << 16) | a);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr;
  put32(ihdr, static_cast<std::uint32_t>(w));
  put32(ihdr, static_cast<std::uint32_t>(h));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
  chunk(out, "IHDR", ihdr);
  chunk(out, "IDAT", z);
  chunk(out, "IEND", {});
  return out;
}

bool write_png(const std::string& path, int w, int h, const std::uint8_t* rgba, std::string& error) {
  std::vector<std::uint8_t> bytes = encode_png(w, h, rgba);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write '" + path + "': " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  ok = std::fclose(f) == 0 && ok;
  if (!ok) error = "cannot write '" + path + "'";
  return ok;
}

bool decode_stored_png(const std::vector<std::uint8_t>& bytes, int& w, int& h, std::vector<std::uint8_t>& rgba) {
  if (bytes.size() < 8 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0) return false;
  size_t p = 8;
  std::vector<std::uint8_t> z;
  w = h = 0;
  while (p + 12 <= bytes.size()) {
    std::uint32_t len = get32(&bytes[p]);
    if (p + 12 + len > bytes.size()) return false;
    std::string type(reinterpret_cast<const char*>(&bytes[p + 4]), 4);
    const std::uint8_t* d = &bytes[p + 8];
    if ((crc(&bytes[p + 4], len + 4) ^ 0xFFFFFFFFu) != get32(d + len)) return false;
    if (type == "IHDR") {
      if (len != 13 || d[8] != 8 || d[9] != 6) return false;
      w = static_cast<int>(get32(d));
      h = static_cast<int>(get32(d + 4));
    } else if (type == "IDAT") {
      z.insert(z.end(), d, d + len);
    }
    p += 12 + len;
  }
  if (w <= 0 || h <= 0 || z.size() < 2) return false;
  std::vector<std::uint8_t> raw;
  size_t q = 2;
  for (;;) {
    if (q + 5 > z.size()) return false;
    bool last = z[q] & 1;
    if ((z[q] >> 1) != 0) return false;  // only stored blocks
    size_t n = z[q + 1] | (z[q + 2] << 8);
    q += 5;
    if (q + n > z.size()) return false;
    raw.insert(raw.end(), z.begin() + static_cast<long>(q), z.begin() + static_cast<long>(q + n));
    q += n;
    if (last) break;
  }
  size_t stride = static_cast<size_t>(w) * 4 + 1;
  if (raw.size() != stride * static_cast<size_t>(h)) return false;
  rgba.clear();
  for (int y = 0; y < h; ++y) {
    if (raw[static_cast<size_t>(y) * stride] != 0) return false;
    rgba.insert(rgba.end(), raw.begin() + static_cast<long>(y * stride + 1), raw.begin() + static_cast<long>((y + 1) * stride));
  }
  return true;
}

}  // namespace rt::sdl
