/*
 * Draws the game through an SDL_Renderer, with pictures held as textures. A frame runs from
 * begin_frame through the room's drawing to begin_gui, the GUI's drawing and end_frame. The room
 * normally goes into a texture of the port's size, which begin_gui copies to its place in the
 * output; without that texture the room is drawn straight to the output. cur_target_ follows the
 * texture being drawn to, null meaning the output, and target_stack_ brings back the earlier
 * target and transform after drawing to an off-screen picture.
 */
#include "runtime/sdl/accelerated_renderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/log.h"
#include "runtime/sdl/sdl_text.h"

namespace rt::sdl {

AcceleratedRenderer::AcceleratedRenderer(SDL_Renderer* r, bool offscreen) : SdlRenderer(r, offscreen) {
  // Colour becomes source x target + target x source, twice their product, so a mid-grey source
  // leaves the target nearly unchanged: 128 over 100 gives 2 x 128 x 100 / 255, about 100. The
  // target's alpha is kept.
  SDL_BlendMode mix = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                                                 SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
  // A render backend may refuse a custom blend mode, so it is tried on a one-pixel texture first;
  // mix_mode_ takes it only when accepted.
  SDL_Texture* probe = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (probe) {
    if (SDL_SetTextureBlendMode(probe, mix) == 0) {
      mix_exact_ = true;
      mix_mode_ = mix;
    }
    SDL_DestroyTexture(probe);
  }
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(r_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

AcceleratedRenderer::TexPicture::~TexPicture() {
  if (tex) SDL_DestroyTexture(tex);
}

AcceleratedRenderer::~AcceleratedRenderer() {
  fonts_.reset();
  forget_pictures();
  for (auto& [k, s] : surfaces_) if (s.tex) SDL_DestroyTexture(s.tex);
  if (room_tex_) SDL_DestroyTexture(room_tex_);
}

void AcceleratedRenderer::output_size(int& w, int& h) const {
  w = h = 0;
  // Callers get a positive size even when the query fails or reports an empty output.
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) { w = 576; h = 1024; }
}

// ---- pictures ----

SDL_Texture* AcceleratedRenderer::make_texture(const Image& img) {
  // The conversion below reads width x height pixels, so the buffer must hold exactly that many.
  // The cast widens the product before it can overflow int.
  if (img.width <= 0 || img.height <= 0 || img.pixels.size() != static_cast<size_t>(img.width) * img.height) return nullptr;
  SDL_Texture* t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
  if (!t) return nullptr;
  ++textures_made_;
  std::vector<std::uint32_t> argb(img.pixels.size());
  SDL_ConvertPixels(img.width, img.height, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4, SDL_PIXELFORMAT_ARGB8888,
                    argb.data(), img.width * 4);
  SDL_UpdateTexture(t, nullptr, argb.data(), img.width * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// A texture of the painted pixels; a failed creation is tried again on the next draw.
std::unique_ptr<SdlRenderer::Picture> AcceleratedRenderer::make_picture(Image img, const PictureOf&) {
  auto p = std::make_unique<TexPicture>();
  p->w = img.width;
  p->h = img.height;
  p->tex = make_texture(img);
  if (!p->tex) return nullptr;
  // Only tinted_background reads these pixels again, and only with the software renderer, so other
  // renderers do not carry a second copy.
  if (software_) p->source = std::move(img);
  return p;
}

// With the software renderer, bakes colour and opacity into a copy of the picture, cached by
// colour and whole percent of opacity: an alpha of 0.504 shares the copy for 50. When a copy is
// used, c and alpha are reset to white and 1 so the caller does not tint twice. Otherwise they
// stay as given and the original picture is returned.
SdlRenderer::Picture& AcceleratedRenderer::tinted_background(Picture& pic, Colour& c, double& alpha) {
  if (!software_ || (c == c_white && alpha >= 1) || blend_ != Blend::normal) return pic;
  auto& p = static_cast<TexPicture&>(pic);
  int a100 = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 100));
  auto key = std::make_pair(c, a100);
  auto it = p.tinted.find(key);
  if (it == p.tinted.end()) {
    // At most 16 copies are kept per picture; further tints use the original, while those already
    // cached are still found.
    if (p.tinted.size() >= 16 || p.source.pixels.empty()) return pic;
    Image img = p.source;
    const std::uint32_t r = colour_red(c), g = colour_green(c), b = colour_blue(c);
    for (auto& px : img.pixels) {
      // Whole-number scaling rounds down: a red of 200 under a tint red of 128 gives 25600 / 255 =
      // 100, and an alpha of 255 at 50 percent gives 127.
      std::uint32_t pr = (px & 0xFF) * r / 255, pg = ((px >> 8) & 0xFF) * g / 255, pb = ((px >> 16) & 0xFF) * b / 255;
      std::uint32_t pa = static_cast<std::uint32_t>(((px >> 24) & 0xFF) * a100 / 100);
      px = pr | (pg << 8) | (pb << 16) | (pa << 24);
    }
    auto copy = std::make_unique<TexPicture>();
    copy->w = p.w;
    copy->h = p.h;
    copy->tex = make_texture(img);
    if (!copy->tex) return pic;
    it = p.tinted.emplace(key, std::move(copy)).first;
  }
  c = c_white;
  alpha = 1;
  return *it->second;
}

// ---- frames and targets ----

void AcceleratedRenderer::set_target(SDL_Texture* tex) {
  if (SDL_SetRenderTarget(r_, tex) != 0 && tex) {
    // The target is gone; draw to the output instead of losing the frame.
    SDL_SetRenderTarget(r_, nullptr);
    tex = nullptr;
  }
  // Set after the fallback above, so a failed bind is recorded as the output and not as the
  // texture asked for.
  cur_target_ = tex;
}

// Keeps the room texture while the size is unchanged, and with it the last picture. A new texture
// has undefined contents, so room_valid_ is cleared to make begin_frame fill it. After a failure
// room_tex_ is null, and the next call tries again.
bool AcceleratedRenderer::ensure_room_target(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (room_tex_ && room_w_ == w && room_h_ == h) return true;
  if (room_tex_) SDL_DestroyTexture(room_tex_);
  room_tex_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  room_valid_ = false;
  if (!room_tex_) return false;
  ++textures_made_;
  room_w_ = w;
  room_h_ = h;
  return true;
}

void AcceleratedRenderer::begin_frame(const FrameSetup& fs) {
  fs_ = fs;
  target_stack_.clear();
  blend_ = Blend::normal;
  SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  int ow = 0, oh = 0;
  output_size(ow, oh);
  // These describe the whole room texture; drawing straight to the output replaces them with the
  // picture's place before view_transform uses them.
  double px = 0, py = 0, pw = std::max(1, fs.port_w), ph = std::max(1, fs.port_h);
  if (ensure_room_target(fs.port_w, fs.port_h)) set_target(room_tex_);
  else set_target(nullptr);
  picture_ = picture_rect(static_cast<int>(pw), static_cast<int>(ph), ow, oh);
  if (!cur_target_) {
    // No room picture this frame: draw the room straight into the output, inside the
    // picture's place only.
    SDL_RenderSetClipRect(r_, nullptr);
    // The whole output goes black before the clip is set, so the area around the picture is black
    // too.
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_RenderSetClipRect(r_, &picture_);
    px = picture_.x; py = picture_.y; pw = picture_.w; ph = picture_.h;
    room_valid_ = false;
  }
  // A room that does not clear draws over the previous frame's picture. When there is no valid
  // one, black stands in for it.
  if (fs.clear || !room_valid_) {
    Colour c = fs.clear ? fs.clear_colour : c_black;
    SDL_SetRenderDrawColor(r_, Uint8(colour_red(c)), Uint8(colour_green(c)), Uint8(colour_blue(c)), 255);
    if (cur_target_) SDL_RenderClear(r_);
    else {
      // SDL_RenderClear ignores the clip rectangle and would paint the bars in the room's colour,
      // so only the picture's place is filled.
      SDL_FRect fr{float(px), float(py), float(pw), float(ph)};
      SDL_RenderFillRectF(r_, &fr);
    }
  }
  view_transform(px, py, pw, ph);
}

void AcceleratedRenderer::begin_gui() {
  target_stack_.clear();
  // Read before set_target changes cur_target_; it tells whether the room went into its texture or
  // is already in the output.
  bool had_room = cur_target_ == room_tex_ && room_tex_;
  set_target(nullptr);
  int ow = 0, oh = 0;
  output_size(ow, oh);
  if (had_room) {
    room_valid_ = true;
    picture_ = picture_rect(room_w_, room_h_, ow, oh);
    SDL_RenderSetClipRect(r_, nullptr);
    // When the picture covers the whole output, the copy below overwrites every pixel and no clear
    // is needed.
    if (picture_.x > 0 || picture_.y > 0 || picture_.w < ow || picture_.h < oh) {  // bars
      SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
      SDL_RenderClear(r_);
    }
    // Drawing may have left alpha below full in the room texture. Without blending, its pixels
    // replace the output's instead of mixing with them.
    SDL_SetTextureBlendMode(room_tex_, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(room_tex_, 255, 255, 255);
    SDL_SetTextureAlphaMod(room_tex_, 255);
    SDL_RenderCopy(r_, room_tex_, nullptr, &picture_);
  }
  // The GUI layer draws over the game's picture only: its lights and veils reach past the
  // screen's edges, and the bars stay black.
  SDL_RenderSetClipRect(r_, &picture_);
  gui_transform(ow, oh);
}

void AcceleratedRenderer::end_frame() {
  target_stack_.clear();
  set_target(nullptr);
  SDL_RenderSetClipRect(r_, nullptr);
  blend_ = Blend::normal;
  SDL_RenderPresent(r_);
}

// Drops every texture used as a target. The surface entries stay, with a null texture, so their
// ids read as not existing while surface_free still accepts them. begin_frame makes the room
// texture again.
void AcceleratedRenderer::targets_lost() {
  if (room_tex_) SDL_DestroyTexture(room_tex_);
  room_tex_ = nullptr;
  room_valid_ = false;
  for (auto& [id, s] : surfaces_) {
    if (s.tex) SDL_DestroyTexture(s.tex);
    s.tex = nullptr;
  }
  target_stack_.clear();
  cur_target_ = nullptr;
}

// Losing the device costs the ordinary textures as well, so the pictures and glyph sheets are
// dropped along with the targets.
void AcceleratedRenderer::device_lost() {
  targets_lost();
  forget_pictures();
  fonts_->textures_lost();
}

// ---- drawing ----

SDL_BlendMode AcceleratedRenderer::sdl_blend() const {
  switch (blend_) {
    case Blend::add: return SDL_BLENDMODE_ADD;
    case Blend::mix: return mix_mode_;
    default: return SDL_BLENDMODE_BLEND;
  }
}

void AcceleratedRenderer::set_blend(Blend b) {
  SdlRenderer::set_blend(b);
  // This mode governs fills and untextured geometry only. Each texture has its own, set when it is
  // drawn.
  SDL_SetRenderDrawBlendMode(r_, sdl_blend());
}

// Tint, opacity and blend mode stay on a texture from one draw to the next, so all three are set
// each time; a leftover from an earlier draw would otherwise show.
void AcceleratedRenderer::prepare(SDL_Texture* tex, Colour c, double alpha) {
  SDL_Color sc = sdl_colour(c, alpha);
  SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
  SDL_SetTextureAlphaMod(tex, sc.a);
  SDL_SetTextureBlendMode(tex, sdl_blend());
}

void AcceleratedRenderer::copy_box(Picture& p, const SDL_Rect& part, const SDL_FRect& dst, bool flip_x, bool flip_y, Colour c,
                                   double alpha) {
  SDL_Texture* tex = static_cast<Tex&>(p).tex;
  if (!tex) return;
  int flip = (flip_x ? SDL_FLIP_HORIZONTAL : 0) | (flip_y ? SDL_FLIP_VERTICAL : 0);
  prepare(tex, c, alpha);
  if (flip) SDL_RenderCopyExF(r_, tex, &part, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  else SDL_RenderCopyF(r_, tex, &part, &dst);
}

// The corners in o are x, y pairs running top-left, top-right, bottom-right, bottom-left of the
// source part. The tint travels in the vertices, so the texture's own modulation is set to
// neutral.
void AcceleratedRenderer::copy_quad(Picture& p, double sx, double sy, double sw, double sh, const float (&o)[8], SDL_Color sc) {
  SDL_Texture* tex = static_cast<Tex&>(p).tex;
  if (!tex) return;
  const int tw = p.w, th = p.h;
  // Texture coordinates are fractions of the whole texture: a part at x 32, 16 wide, in a 64-wide
  // texture runs from 0.5 to 0.75.
  float u0 = float(sx / tw), v0 = float(sy / th), u1 = float((sx + sw) / tw), v1 = float((sy + sh) / th);
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_SetTextureBlendMode(tex, sdl_blend());
  SDL_Vertex v[4] = {
      {{o[0], o[1]}, sc, {u0, v0}}, {{o[2], o[3]}, sc, {u1, v0}}, {{o[4], o[5]}, sc, {u1, v1}}, {{o[6], o[7]}, sc, {u0, v1}}};
  // Two triangles share the diagonal from corner 0 to corner 2.
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, tex, v, 4, idx, 6);
}

void AcceleratedRenderer::fill_box(const SDL_FRect& r, SDL_Color sc) {
  SDL_SetRenderDrawColor(r_, sc.r, sc.g, sc.b, sc.a);
  SDL_SetRenderDrawBlendMode(r_, sdl_blend());
  SDL_RenderFillRectF(r_, &r);
}

void AcceleratedRenderer::fill_quad(const float (&o)[8], SDL_Color sc) {
  SDL_SetRenderDrawBlendMode(r_, sdl_blend());
  SDL_Vertex v[4] = {{{o[0], o[1]}, sc, {0, 0}}, {{o[2], o[3]}, sc, {0, 0}}, {{o[4], o[5]}, sc, {0, 0}}, {{o[6], o[7]}, sc, {0, 0}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
}

void AcceleratedRenderer::triangles(std::span<const SDL_Vertex> strip) {
  idx_.clear();
  // Each vertex from the third on closes a triangle with the two before it: five vertices give
  // 0-1-2, 1-2-3 and 2-3-4. Adding 2 to i, instead of subtracting it from the unsigned size, keeps
  // an empty strip from wrapping round.
  for (size_t i = 0; i + 2 < strip.size(); ++i) {
    idx_.push_back(int(i));
    idx_.push_back(int(i + 1));
    idx_.push_back(int(i + 2));
  }
  SDL_SetRenderDrawBlendMode(r_, sdl_blend());
  SDL_RenderGeometry(r_, nullptr, strip.data(), int(strip.size()), idx_.data(), int(idx_.size()));
}

// ---- text ----

bool AcceleratedRenderer::glyphs_ready(int font) {
  // glyph_box and glyph_quad draw from the atlas_ chosen here, so they may follow only when this
  // returns true.
  atlas_ = fonts_->atlas(font);  // uploads the glyphs rendered since
  // glyph_quad sets no blend mode of its own and relies on this one.
  if (atlas_) SDL_SetTextureBlendMode(atlas_, sdl_blend());
  return atlas_ != nullptr;
}

void AcceleratedRenderer::glyph_box(int, const SDL_Rect& src, const float (&o)[8], Colour c, double alpha) {
  // Valid only for an upright box, as just three corners are read: (10,20), (26,20) and (10,44)
  // give a box at 10,20 that is 16 wide and 24 high.
  SDL_FRect dst{o[0], o[1], o[2] - o[0], o[7] - o[1]};
  prepare(atlas_, c, alpha);
  SDL_RenderCopyF(r_, atlas_, &src, &dst);
}

// Each corner has its own colour, so a glyph can carry a gradient; the renderer blends the colours
// across the two triangles.
void AcceleratedRenderer::glyph_quad(int, const SDL_Rect& src, const float (&o)[8], const SDL_Color (&col)[4]) {
  SDL_SetTextureColorMod(atlas_, 255, 255, 255);
  SDL_SetTextureAlphaMod(atlas_, 255);
  constexpr float sw = FontCache::kSheetW, sh = FontCache::kSheetH;
  float u0 = float(src.x) / sw, v0 = float(src.y) / sh;
  float u1 = float(src.x + src.w) / sw, v1 = float(src.y + src.h) / sh;
  SDL_Vertex v[4] = {{{o[0], o[1]}, col[0], {u0, v0}},
                     {{o[2], o[3]}, col[1], {u1, v0}},
                     {{o[4], o[5]}, col[2], {u1, v1}},
                     {{o[6], o[7]}, col[3], {u0, v1}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, atlas_, v, 4, idx, 6);
}

// ---- off-screen pictures ----

int AcceleratedRenderer::surface_create(int w, int h) {
  int id = next_surface_++;
  Surface s;
  s.w = std::max(1, w);
  s.h = std::max(1, h);
  s.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, s.w, s.h);
  if (s.tex) {
    ++textures_made_;
    SDL_SetTextureBlendMode(s.tex, SDL_BLENDMODE_BLEND);
    // SDL's target is switched directly, leaving cur_target_ alone, so the drawing in progress
    // resumes where it was.
    SDL_Texture* keep = cur_target_;
    if (SDL_SetRenderTarget(r_, s.tex) == 0) {
      // A new target texture has undefined contents, so it starts out fully transparent.
      SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
      SDL_RenderClear(r_);
    } else {
      SDL_DestroyTexture(s.tex);
      s.tex = nullptr;
    }
    SDL_SetRenderTarget(r_, keep);
  } else {
    debug_log(std::string("renderer: cannot make an off-screen picture: ") + SDL_GetError());
  }
  surfaces_[id] = s;
  return id;
}

SdlRenderer::Picture* AcceleratedRenderer::surface_picture(int id) {
  auto it = surfaces_.find(id);
  // A surface whose texture was lost or never made gives null, just like an unknown id.
  return it != surfaces_.end() && it->second.tex ? &it->second : nullptr;
}

bool AcceleratedRenderer::surface_exists(int id) { return surface_picture(id) != nullptr; }

void AcceleratedRenderer::surface_free(int id) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end()) return;
  // Leaves the surface before its texture is destroyed, or cur_target_ would point at a dead
  // texture.
  if (cur_target_ && cur_target_ == it->second.tex) surface_reset_target();
  if (it->second.tex) SDL_DestroyTexture(it->second.tex);
  surfaces_.erase(it);
}

void AcceleratedRenderer::surface_copy_room(int id) {
  auto it = surfaces_.find(id);
  // room_valid_ turns true only in begin_gui, so nothing is copied until a room picture has been
  // completed.
  if (it == surfaces_.end() || !it->second.tex || !room_tex_ || !room_valid_) return;
  Surface& s = it->second;
  SDL_Texture* keep = cur_target_;
  if (SDL_SetRenderTarget(r_, s.tex) != 0) {
    // A texture that cannot be bound is given up, and the surface reads as not existing from then
    // on.
    SDL_DestroyTexture(s.tex);
    s.tex = nullptr;
    SDL_SetRenderTarget(r_, keep);
    return;
  }
  SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
  SDL_RenderClear(r_);
  SDL_SetTextureBlendMode(room_tex_, SDL_BLENDMODE_NONE);
  SDL_SetTextureColorMod(room_tex_, 255, 255, 255);
  SDL_SetTextureAlphaMod(room_tex_, 255);
  // The room picture is the view seen at the port's size; the off-screen picture is made at
  // the view's size, so the copy is fitted to it and, drawn at the view's corner, covers
  // exactly what the player saw.
  SDL_RenderCopy(r_, room_tex_, nullptr, nullptr);
  SDL_SetRenderTarget(r_, keep);
}

bool AcceleratedRenderer::surface_set_target(int id) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || !it->second.tex) return false;
  if (SDL_SetRenderTarget(r_, it->second.tex) != 0) {
    SDL_DestroyTexture(it->second.tex);
    it->second.tex = nullptr;
    SDL_SetRenderTarget(r_, cur_target_);
    return false;
  }
  // Saving target and transform together lets these calls nest: each surface_reset_target undoes
  // the latest one. Drawing on the surface starts from a default transform, not the view's.
  target_stack_.push_back(Target{cur_target_, xf_});
  cur_target_ = it->second.tex;
  xf_ = Xform{};
  return true;
}

void AcceleratedRenderer::surface_reset_target() {
  // begin_frame, begin_gui and end_frame empty the stack, so a reset arriving after one of them
  // does nothing.
  if (target_stack_.empty()) return;
  Target t = target_stack_.back();
  target_stack_.pop_back();
  xf_ = t.xf;
  set_target(t.tex);
}

}  // namespace rt::sdl
