/*
 * Finds font files, measures text and renders glyphs as they are first asked for into an in-memory
 * sheet per font, which becomes a texture when drawing needs one. The font queries go through
 * load(), which opens a slot's font on first use and again when the wanted pixel size changes, so
 * callers need no set-up call. glyph() packs new pictures into the sheet and marks it dirty, and
 * atlas() uploads a dirty sheet; a text's glyphs therefore have to be asked for before the atlas()
 * call it is drawn with. Losing the textures costs an upload and no rendering, because the sheets
 * and glyph tables stay in memory.
 */
#include "runtime/sdl/sdl_text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "runtime/assets.h"
#include "runtime/log.h"

namespace rt::sdl {
namespace {

const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kDejaVuBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A failed start is not remembered here, so the next slot that has to load tries again.
bool ttf_ready() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    debug_log(std::string("text: cannot start the font library: ") + TTF_GetError());
    return false;
  }
  return true;
}

}  // namespace

// The fixed path goes in without a check that it exists; load() passes over entries that are not
// regular files.
std::vector<std::string> font_candidates(bool bold) {
  std::vector<std::string> out;
  const char* dejavu = bold ? kDejaVuBold : kDejaVu;
  out.emplace_back(dejavu);
  std::vector<std::string> found;
  for (const char* root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    std::error_code ec;
    std::filesystem::recursive_directory_iterator it(root, std::filesystem::directory_options::skip_permission_denied, ec), end;
    // The error_code forms make a missing or unreadable folder end the walk of that root instead
    // of throwing.
    for (; !ec && it != end; it.increment(ec)) {
      const auto& p = it->path();
      if (p.extension() != ".ttf") continue;
      std::string name = p.filename().string();
      if (name.rfind("DejaVu", 0) == 0 || name.rfind("Liberation", 0) == 0) found.push_back(p.string());
    }
  }
  // Prefer sans faces of the wanted weight.
  auto rank = [bold](const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    // Lower is better, and a face without "Sans" costs more than the other two faults together.
    // With bold wanted, LiberationSans-Regular scores 2 and LiberationSerif-Bold scores 4, so the
    // sans face is tried first.
    int r = 0;
    if (name.find("Sans") == std::string::npos) r += 4;
    if ((name.find("Bold") != std::string::npos) != bold) r += 2;
    if (name.find("Oblique") != std::string::npos || name.find("Italic") != std::string::npos) r += 1;
    return r;
  };
  std::sort(found.begin(), found.end(), [&](const std::string& a, const std::string& b) {
    int ra = rank(a), rb = rank(b);
    // Equal ranks fall back to the path, so the choice does not depend on the order the folders
    // are listed in.
    return ra != rb ? ra < rb : a < b;
  });
  // The usual file already heads the list and must not come twice when the search finds it too.
  for (auto& f : found)
    if (f != dejavu) out.push_back(f);
  return out;
}

// A bad sequence uses up a single byte, so decoding picks up again at the very next one and a
// valid character after the damage is still read.
std::vector<std::uint32_t> utf8_decode(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { out.push_back(c); ++i; continue; }
    // n is the number of bytes that follow the lead byte: 0xC3 gives 1, 0xE2 gives 2. A stray
    // continuation byte such as 0xA9 fits no pattern and gives -1.
    int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // i + n is the index of the sequence's last byte, so this also catches text cut off in the
    // middle of a character.
    if (n < 0 || i + static_cast<size_t>(n) >= s.size()) { out.push_back(0xFFFD); ++i; continue; }
    // The mask keeps the lead byte's payload: for C3 A9, n is 1, 0xC3 & 0x1F is 3, and the loop
    // makes (3 << 6) | 0x29 = 0xE9.
    std::uint32_t cp = c & (0x3F >> n);
    bool ok = true;
    for (int k = 1; k <= n; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cc >> 6) != 2) { ok = false; break; }
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) { out.push_back(0xFFFD); ++i; continue; }
    out.push_back(cp);
    i += static_cast<size_t>(n) + 1;
  }
  return out;
}

FontCache::FontCache(SDL_Renderer* r) : r_(r) {}

// SDL_DestroyRenderer frees its textures too, so the cache has to go before the renderer does.
FontCache::~FontCache() {
  for (auto& s : slots_) {
    if (s.tex) SDL_DestroyTexture(s.tex);
    if (s.sheet) SDL_FreeSurface(s.sheet);
    if (s.ttf) TTF_CloseFont(s.ttf);
  }
}

// A failed load counts as tried as well, so a missing font is not searched for again with each
// string. A reload empties the glyph table, after which Glyph pointers handed out earlier for this
// slot are no longer valid.
FontCache::Slot& FontCache::load(int font) {
  Slot& s = slots_[slot(font)];
  const FontInfo& info = font_get(font);
  int want = std::max(4, info.pixel_size);
  if (s.tried && s.size == want) return s;
  // (Re)load at the wanted size.
  if (s.tex) { SDL_DestroyTexture(s.tex); s.tex = nullptr; }
  if (s.sheet) { SDL_FreeSurface(s.sheet); s.sheet = nullptr; }
  if (s.ttf) { TTF_CloseFont(s.ttf); s.ttf = nullptr; }
  // The glyphs' places refer to the sheet just freed, so table and pen start over together with
  // it.
  s.glyphs.clear();
  s.pen_x = s.pen_y = s.shelf_h = 0;
  s.tried = true;
  s.size = want;
  s.path.clear();
  if (ttf_ready()) {
    auto try_files = [&](const std::vector<std::string>& files) {
      for (const std::string& path : files) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        s.ttf = TTF_OpenFont(path.c_str(), want);
        if (s.ttf) { s.path = path; return; }
      }
    };
    if (custom_files_) {
      try_files(files_);
    } else {
      // The usual file first; the font folders are searched only when it is missing.
      try_files({info.bold ? kDejaVuBold : kDejaVu});
      if (!s.ttf) try_files(font_candidates(info.bold));
    }
  }
  if (!s.ttf) {
    // Metrics for boxes: at 20 pixels a line is 24 high, and advance() gives 11 for each
    // character.
    s.line_h = want * 1.2;
    if (!reported_) {
      reported_ = true;
      debug_log("text: no DejaVu or Liberation font found; text is drawn as boxes");
    }
    return s;
  }
  s.line_h = TTF_FontLineSkip(s.ttf);
  s.sheet = SDL_CreateRGBSurfaceWithFormat(0, kSheetW, kSheetH, 32, SDL_PIXELFORMAT_ARGB8888);
  // Clear white, matching the white the glyphs are rendered in: the shape is in the alpha, and the
  // colour is left to the tint at drawing.
  if (s.sheet) SDL_FillRect(s.sheet, nullptr, 0x00FFFFFF);
  return s;
}

bool FontCache::has_font(int font) { return load(font).ttf != nullptr; }
double FontCache::line_height(int font) { return load(font).line_h; }

// With a font this goes through glyph(), so measuring a text also renders its glyphs into the
// sheet.
double FontCache::advance(int font, std::uint32_t cp) {
  Slot& s = load(font);
  if (!s.ttf) return s.size * 0.55;
  if (const Glyph* g = glyph(font, cp)) return g->advance;
  return 0;
}

// A plain sum of advances, without kerning between pairs; line breaks get no special treatment
// here.
double FontCache::width(int font, std::string_view line) {
  double w = 0;
  for (std::uint32_t cp : utf8_decode(line)) w += advance(font, cp);
  return w;
}

// A glyph that cannot be rendered or does not fit is stored too, with an empty src, so it still
// moves the pen and is not tried again on each draw. Map nodes stay in place, so the pointer holds
// until the slot is reloaded.
const Glyph* FontCache::glyph(int font, std::uint32_t cp) {
  Slot& s = load(font);
  if (!s.ttf) return nullptr;
  auto it = s.glyphs.find(cp);
  if (it != s.glyphs.end()) return &it->second;
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
  if (TTF_GlyphMetrics32(s.ttf, cp, &minx, &maxx, &miny, &maxy, &adv) != 0) adv = 0;
  g.advance = adv;
  // Only an overhang to the left counts: minx -2 gives -2, minx 3 gives 0.
  g.offset_x = std::min(0, minx);
  if (cp != ' ' && s.sheet) {
    SDL_Surface* pic = TTF_RenderGlyph32_Blended(s.ttf, cp, SDL_Color{255, 255, 255, 255});
    if (pic) {
      // Glyphs stand on shelves, one pixel apart. With pen_x at 1010, a picture 14 wide needs 1025
      // columns of 1024, so it starts a new shelf below the tallest glyph of this one.
      if (s.pen_x + pic->w + 1 > kSheetW) {
        s.pen_x = 0;
        s.pen_y += s.shelf_h + 1;
        s.shelf_h = 0;
      }
      if (s.pen_y + pic->h <= kSheetH && pic->w <= kSheetW) {
        SDL_Rect dst{s.pen_x, s.pen_y, pic->w, pic->h};
        // Without blending, the glyph's pixels are copied with their alpha as they are.
        SDL_SetSurfaceBlendMode(pic, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(pic, nullptr, s.sheet, &dst);
        g.src = dst;
        s.pen_x += pic->w + 1;
        s.shelf_h = std::max(s.shelf_h, pic->h);
        s.dirty = true;
      } else if (!s.full_reported) {
        s.full_reported = true;
        debug_log("text: the glyph atlas of " + s.path + " is full; glyphs not yet in it are not drawn");
      }
      SDL_FreeSurface(pic);
    }
  }
  return &s.glyphs.emplace(cp, g).first->second;
}

SDL_Texture* FontCache::atlas(int font) {
  Slot& s = load(font);
  if (!s.sheet) return nullptr;
  if (!s.tex) {
    s.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSheetW, kSheetH);
    if (!s.tex) return nullptr;  // tried again on the next draw
    ++textures_made_;
    SDL_SetTextureBlendMode(s.tex, SDL_BLENDMODE_BLEND);
    // A new texture holds nothing defined yet, so the sheet goes up even when no glyph is new.
    s.dirty = true;
  }
  if (s.dirty) {
    SDL_UpdateTexture(s.tex, nullptr, s.sheet->pixels, s.sheet->pitch);
    s.dirty = false;
  }
  return s.tex;
}

void FontCache::use_files(std::vector<std::string> files) {
  custom_files_ = true;
  files_ = std::move(files);
  // Clearing tried makes load() drop the old font, sheet and texture at the slot's next use.
  for (auto& s : slots_) s.tried = false;
  reported_ = false;
}

// The sheet and glyph table are kept, so the places in Glyph::src stay right for the texture made
// next.
void FontCache::textures_lost() {
  for (auto& s : slots_) {
    if (s.tex) SDL_DestroyTexture(s.tex);
    s.tex = nullptr;
    s.dirty = true;
  }
}

}  // namespace rt::sdl
