// Text for the desktop renderer: the game's two fonts through SDL2_ttf, with every glyph
// rendered once into a per-font atlas texture. Without any usable font file, text is measured
// with fixed metrics and drawn as boxes.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace rt::sdl {

struct Glyph {
  SDL_Rect src{0, 0, 0, 0};  // in the atlas
  int offset_x = 0;          // where the picture starts relative to the pen
  int advance = 0;
};

// The font files tried for a font, in order: DejaVu Sans where Debian puts it, then any
// DejaVu or Liberation font found under the usual font folders.
std::vector<std::string> font_candidates(bool bold);

// Decodes UTF-8 (bad bytes become U+FFFD).
std::vector<std::uint32_t> utf8_decode(std::string_view s);

class FontCache {
 public:
  // A font's atlas: room for some 300 glyphs at the game's sizes, many times what its texts use.
  static constexpr int kSheetW = 1024, kSheetH = 512;

  explicit FontCache(SDL_Renderer* r);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  bool has_font(int font);                 // false: drawn as boxes
  double line_height(int font);
  double width(int font, std::string_view line);
  // The glyph, rendered into the atlas on first use; nullptr when it has no picture.
  const Glyph* glyph(int font, std::uint32_t cp);
  double advance(int font, std::uint32_t cp);
  SDL_Texture* atlas(int font);           // uploads pending glyphs; may be nullptr
  // The atlas picture in memory (ARGB8888), for drawing in software; may be nullptr.
  SDL_Surface* sheet(int font) { return load(font).sheet; }
  void textures_lost();                   // the atlases are rebuilt on next use
  long textures_made() const { return textures_made_; }
  const std::string& font_path(int font) { load(font); return slots_[slot(font)].path; }
  // Looks only at these files from now on (for tests of missing fonts); fonts load again.
  void use_files(std::vector<std::string> files);

 private:
  struct Slot {
    bool tried = false;
    TTF_Font* ttf = nullptr;
    std::string path;
    int size = 0;
    double line_h = 0;
    SDL_Surface* sheet = nullptr;  // the atlas picture in memory
    SDL_Texture* tex = nullptr;
    bool dirty = false;
    bool full_reported = false;
    int pen_x = 0, pen_y = 0, shelf_h = 0;
    std::map<std::uint32_t, Glyph> glyphs;
  };
  static int slot(int font) { return font == 1 ? 1 : 0; }
  Slot& load(int font);

  SDL_Renderer* r_;
  std::array<Slot, 2> slots_;
  long textures_made_ = 0;
  bool reported_ = false;
  bool custom_files_ = false;
  std::vector<std::string> files_;
};

}  // namespace rt::sdl
