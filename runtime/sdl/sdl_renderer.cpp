#include "runtime/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "runtime/assets.h"
#include "runtime/log.h"
#include "runtime/sdl/png.h"
#include "runtime/sdl/sdl_text.h"

namespace rt::sdl {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Drawing in software: frames in a row a picture is drawn at one size, or with one tint, before
// a version of it is made for that size or tint.
constexpr int kSteadySize = 2, kSteadyTint = 12;
// Drawing in software: a version of more bytes than this is large.
constexpr size_t kLargeVersion = size_t{512} << 10;

SDL_Color sdl_colour(Colour c, double alpha) {
  auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
  return SDL_Color{static_cast<Uint8>(colour_red(c)), static_cast<Uint8>(colour_green(c)), static_cast<Uint8>(colour_blue(c)), a};
}

// Turns local corner offsets by `angle` degrees (counterclockwise on screen, y down) and moves
// them to (x, y).
void place(double (&q)[8], double x, double y, double angle) {
  double c = 1, s = 0;
  if (angle != 0) {
    c = std::cos(angle * kPi / 180.0);
    s = std::sin(angle * kPi / 180.0);
  }
  for (int i = 0; i < 4; ++i) {
    double lx = q[2 * i], ly = q[2 * i + 1];
    q[2 * i] = x + lx * c + ly * s;
    q[2 * i + 1] = y - lx * s + ly * c;
  }
}

void rect_quad(double (&q)[8], double x1, double y1, double x2, double y2) {
  q[0] = x1; q[1] = y1; q[2] = x2; q[3] = y1; q[4] = x2; q[5] = y2; q[6] = x1; q[7] = y2;
}

// An upright box with its edges moved to whole pixels. Pieces that meet (a background's copies,
// tiles, a panel's slices) then share the pixel on their common edge; left to the renderer,
// each piece's place and size would be cut to whole pixels on their own, and at a scale other
// than 1 that leaves a dark row or column of gaps where they meet. A box thinner than a pixel one
// way and longer the other keeps, across, the one pixel it begins in: a line or picture one
// pixel thin, seen at a scale below 1, would otherwise cover no pixel's centre and drop out. A
// speck smaller than a pixel both ways (a spark shrinking away) keeps its own edges.
SDL_FRect snapped(float x0, float y0, float x1, float y1) {
  const float l = std::round(x0), r = std::round(x1), t = std::round(y0), b = std::round(y1);
  const bool speck = x1 - x0 < 1 && y1 - y0 < 1;
  SDL_FRect out{x0, y0, x1 - x0, y1 - y0};
  if (r > l) { out.x = l; out.w = r - l; }
  else if (!speck) { out.x = std::floor(x0); out.w = 1; }
  if (b > t) { out.y = t; out.h = b - t; }
  else if (!speck) { out.y = std::floor(y0); out.h = 1; }
  return out;
}

// Whether a quad's corners as drawn (its top-left, top-right, bottom-right and bottom-left before
// the transform) make an upright box whose first edge runs across: a picture drawn unturned,
// mirrored or not.
bool box_across(const float (&o)[8]) { return o[1] == o[3] && o[2] == o[4] && o[5] == o[7] && o[6] == o[0]; }
// The same, or a box turned a quarter round, whose first edge stands upright: a line drawn up or
// down the screen is such a box.
bool upright_box(const float (&o)[8]) { return box_across(o) || (o[0] == o[2] && o[3] == o[5] && o[4] == o[6] && o[7] == o[1]); }

}  // namespace

SDL_FRect fit_rect(int w, int h, int ow, int oh) {
  const Box b = fit_box(w, h, ow, oh);
  return SDL_FRect{static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.w()), static_cast<float>(b.h())};
}

SDL_Rect picture_rect(int w, int h, int ow, int oh) {
  const SDL_FRect f = fit_rect(w, h, ow, oh);
  const int l = static_cast<int>(std::lround(f.x)), t = static_cast<int>(std::lround(f.y));
  const int r = static_cast<int>(std::lround(f.x + f.w)), b = static_cast<int>(std::lround(f.y + f.h));
  return SDL_Rect{l, t, std::max(1, r - l), std::max(1, b - t)};
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, bool offscreen, SDL_Surface* output)
    : r_(r), offscreen_(offscreen), output_(output), fonts_(std::make_unique<FontCache>(r)) {
  SDL_BlendMode mix = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_SRC_COLOR, SDL_BLENDOPERATION_ADD,
                                                 SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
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
  // Drawn in software where the output's pixels can be reached and are 0xXXRRGGBB words.
  if (software_) soft_ = soft_output();
}

namespace {
bool xrgb_words(const SDL_Surface* s) {
  return s && s->format && s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u && s->format->Gmask == 0x0000FF00u &&
         s->format->Bmask == 0x000000FFu && s->pitch % 4 == 0 && !SDL_MUSTLOCK(s) && s->pixels;
}
}  // namespace

bool SdlRenderer::soft_output() {
  SDL_Surface* s = output_;
  if (!s && !offscreen_)
    if (SDL_Window* w = SDL_RenderGetWindow(r_)) s = SDL_GetWindowSurface(w);
  if (!xrgb_words(s)) {
    out_px_ = soft::Pixels{};
    return false;
  }
  soft_out_ = s;
  out_px_.px = static_cast<std::uint32_t*>(s->pixels);
  out_px_.w = s->w;
  out_px_.h = s->h;
  out_px_.pitch = s->pitch / 4;
  out_px_.clip_all();
  return true;
}

soft::Mode SdlRenderer::soft_mode() const {
  // The custom blend has no software form; adding the light stands in for it, as in SDL's.
  return blend_ == Blend::normal ? soft::Mode::blend : soft::Mode::add;
}

namespace {
void free_picture(auto& p) {
  if (p.tex) SDL_DestroyTexture(p.tex);
  for (auto& [k, t] : p.tinted) SDL_DestroyTexture(t);
  p.tinted.clear();
}
}  // namespace

SdlRenderer::~SdlRenderer() {
  fonts_.reset();
  for (auto& [k, p] : sprites_) free_picture(p);
  for (auto& [k, p] : backgrounds_) free_picture(p);
  for (auto& [k, s] : surfaces_) if (s.tex) SDL_DestroyTexture(s.tex);
  if (room_tex_) SDL_DestroyTexture(room_tex_);
}

void SdlRenderer::output_size(int& w, int& h) const {
  w = h = 0;
  if (soft_ && out_px_.w > 0 && out_px_.h > 0) { w = out_px_.w; h = out_px_.h; return; }  // as of this frame
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) { w = 576; h = 1024; }
}

double SdlRenderer::aspect() const {
  int w = 0, h = 0;
  output_size(w, h);
  return double(h) / std::max(1, w);
}

void SdlRenderer::output_to_screen(double ox, double oy, double& fx, double& fy) const {
  fx = gui_rect_.w > 0 ? (ox - gui_rect_.x) / gui_rect_.w : 0;
  fy = gui_rect_.h > 0 ? (oy - gui_rect_.y) / gui_rect_.h : 0;
}

// ---- pictures ----

SDL_Texture* SdlRenderer::make_texture(const Image& img) {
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

// Makes the picture drawable from its painted pixels: a texture (a failed creation is tried again
// on the next draw), or drawing in software the picture in the output's pixel order with its runs.
void SdlRenderer::paint_into(Picture& p, Image img) {
  p.w = img.width;
  p.h = img.height;
  if (!soft_) {
    p.tex = make_texture(img);
    if (software_) p.source = std::move(img);
    return;
  }
  if (img.pixels.size() != static_cast<size_t>(img.width) * img.height) { p.failed = true; return; }
  p.soft.w = img.width;
  p.soft.h = img.height;
  p.soft.px.resize(img.pixels.size());
  for (size_t i = 0; i < img.pixels.size(); ++i) {  // 0xAABBGGRR -> 0xAARRGGBB
    const std::uint32_t v = img.pixels[i];
    p.soft.px[i] = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
  }
  p.soft.index();
  ++textures_made_;
}

SdlRenderer::Picture* SdlRenderer::sprite_picture(int spr, int frame) {
  const SpriteInfo* info = sprite_get(spr);
  if (!info) return nullptr;
  int n = std::max(1, info->frames);
  frame = ((frame % n) + n) % n;
  long long key = static_cast<long long>(spr) * 65536 + frame;
  Picture& p = sprites_[key];
  p.drawn = frames_;
  if (p.ready() || p.failed) return &p;
  p.sprite = spr;
  p.frame = frame;
  paint(p);
  return &p;
}

SdlRenderer::Picture* SdlRenderer::background_picture(int bg) {
  if (!background_get(bg)) return nullptr;
  Picture& p = backgrounds_[bg];
  p.drawn = frames_;
  if (p.ready() || p.failed) return &p;
  p.background = bg;
  paint(p);
  return &p;
}

void SdlRenderer::paint(Picture& p) {
  Image img;
  if (p.sprite >= 0) {
    const SpriteInfo* info = sprite_get(p.sprite);
    if (info && info->paint) img = info->paint(p.frame);
  } else if (const BackgroundInfo* info = background_get(p.background); info && info->paint) {
    img = info->paint();
  }
  if (img.width <= 0 || img.height <= 0) { p.failed = true; return; }
  paint_into(p, std::move(img));
}

const soft::Picture* SdlRenderer::pixels_of(const Source& src) {
  if (src.owner) {
    src.owner->read = frames_;
    if (src.owner->soft.px.empty() && !src.owner->failed) paint(*src.owner);  // let go of, and wanted again
    if (src.owner->soft.px.empty()) return nullptr;
  }
  return src.pic;
}

void SdlRenderer::let_go_of_unused(bool versions_dropped) {
  constexpr size_t kLarge = size_t{256} << 10;
  bool dropped = versions_dropped;
  if (frames_ % 64 == 0) {
    auto sweep = [&](auto& pictures) {
      for (auto& [key, p] : pictures) {
        if (p.soft.px.empty() || p.soft.bytes() < kLarge || p.soft.uniform) continue;
        if (p.drawn + soft::Versions::kUnusedFrames < frames_) {
          // Not drawn at all for a while: it and its versions go.
          versions_.forget(&p.soft);
        } else if (p.read + soft::Versions::kUnusedFrames >= frames_) {
          continue;
        }
        // Drawn only through its versions for a while: its own pixels go, its versions stay,
        // and it is painted again if it is ever needed (its size kept for that).
        p.soft.px = {};
        p.soft.runs = {};
        p.soft.row_runs = {};
        dropped = true;
      }
    };
    sweep(sprites_);
    sweep(backgrounds_);
  }
#if defined(__GLIBC__)
  if (dropped) malloc_trim(0);  // large blocks freed go back to the system
#endif
}

SdlRenderer::Source SdlRenderer::source(Picture& p) {
  return Source{p.tex, soft_ ? &p.soft : nullptr, p.w, p.h, soft_, true, soft_ ? &p : nullptr};
}

SDL_Texture* SdlRenderer::tinted_background(Picture& p, Colour c, double alpha) {
  int a100 = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 100));
  auto key = std::make_pair(c, a100);
  if (auto it = p.tinted.find(key); it != p.tinted.end()) return it->second;
  if (p.tinted.size() >= 16 || p.source.pixels.empty()) return nullptr;
  Image img = p.source;
  const std::uint32_t r = colour_red(c), g = colour_green(c), b = colour_blue(c);
  for (auto& px : img.pixels) {
    std::uint32_t pr = (px & 0xFF) * r / 255, pg = ((px >> 8) & 0xFF) * g / 255, pb = ((px >> 16) & 0xFF) * b / 255;
    std::uint32_t pa = static_cast<std::uint32_t>(((px >> 24) & 0xFF) * a100 / 100);
    px = pr | (pg << 8) | (pb << 16) | (pa << 24);
  }
  SDL_Texture* t = make_texture(img);
  if (t) p.tinted.emplace(key, t);
  return t;
}

// ---- frames and targets ----

void SdlRenderer::set_target(SDL_Texture* tex) {
  if (SDL_SetRenderTarget(r_, tex) != 0 && tex) {
    // The target is gone; draw to the output instead of losing the frame.
    SDL_SetRenderTarget(r_, nullptr);
    tex = nullptr;
  }
  cur_target_ = tex;
}

bool SdlRenderer::ensure_room_target(int w, int h) {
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

void SdlRenderer::begin_frame(const FrameSetup& fs) {
  fs_ = fs;
  target_stack_.clear();
  blend_ = Blend::normal;
  if (soft_ && !soft_output()) soft_out_ = nullptr;  // the window has no picture now: draw nothing
  if (!soft_) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
  int ow = 0, oh = 0;
  output_size(ow, oh);
  double vw = fs.view_w > 0 ? fs.view_w : 1, vh = fs.view_h > 0 ? fs.view_h : 1;
  double px = 0, py = 0, pw = std::max(1, fs.port_w), ph = std::max(1, fs.port_h);
  if (soft_) {
    // The room is drawn straight into its place on the output, at the size it is shown at
    // there. What the GUI layer then covers is saved first (save_under), so the room as drawn
    // can still be had: for an off-screen copy of it, and to put it back under a room that
    // does not clear.
    picture_ = picture_rect(static_cast<int>(pw), static_cast<int>(ph), ow, oh);
    px = picture_.x;
    py = picture_.y;
    pw = picture_.w;
    ph = picture_.h;
    const int w = picture_.w, h = picture_.h;
    if (room_pic_.w != w || room_pic_.h != h) {
      room_pic_ = soft::Picture{};
      room_pic_.w = w;
      room_pic_.h = h;
      room_pic_.px.assign(static_cast<size_t>(w) * h, 0xFF000000u);
      room_valid_ = false;
    }
    saved_tiles_.resize(static_cast<size_t>(tiles_across()) * ((h + kTile - 1) / kTile), 0);
    cur_px_ = soft::Pixels{};
    if (soft_out_) {
      out_px_.clip_all();
      const std::uint32_t black = 0xFF000000u;  // the bars
      soft::fill(out_px_, 0, 0, ow, picture_.y, black, soft::Mode::copy);
      soft::fill(out_px_, 0, picture_.y + h, ow, oh - (picture_.y + h), black, soft::Mode::copy);
      soft::fill(out_px_, 0, picture_.y, picture_.x, h, black, soft::Mode::copy);
      soft::fill(out_px_, picture_.x + w, picture_.y, ow - (picture_.x + w), h, black, soft::Mode::copy);
      cur_px_ = out_px_;
      cur_px_.set_clip(picture_.x, picture_.y, w, h);
      if (fs.clear || !room_valid_) {
        const Colour c = fs.clear ? fs.clear_colour : c_black;
        soft::fill(cur_px_, picture_.x, picture_.y, w, h, 0xFF000000u | (colour_red(c) << 16) | (colour_green(c) << 8) | colour_blue(c),
                   soft::Mode::copy);
      } else {
        restore_under(picture_on_output(), out_px_.pitch);  // the last frame's room, without its GUI layer
      }
    }
    std::fill(saved_tiles_.begin(), saved_tiles_.end(), 0);
    gui_drawn_ = false;
    ++frames_;
    let_go_of_unused(versions_.next_frame());
  } else if (ensure_room_target(fs.port_w, fs.port_h)) {
    set_target(room_tex_);
  } else {
    set_target(nullptr);
  }
  if (!soft_) picture_ = picture_rect(static_cast<int>(pw), static_cast<int>(ph), ow, oh);
  if (!soft_ && !cur_target_) {
    // No room picture this frame: draw the room straight into the output, inside the
    // picture's place only.
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    SDL_RenderSetClipRect(r_, &picture_);
    px = picture_.x; py = picture_.y; pw = picture_.w; ph = picture_.h;
    room_valid_ = false;
  }
  if (!soft_ && (fs.clear || !room_valid_)) {
    Colour c = fs.clear ? fs.clear_colour : c_black;
    SDL_SetRenderDrawColor(r_, Uint8(colour_red(c)), Uint8(colour_green(c)), Uint8(colour_blue(c)), 255);
    if (cur_target_) SDL_RenderClear(r_);
    else {
      SDL_FRect fr{float(px), float(py), float(pw), float(ph)};
      SDL_RenderFillRectF(r_, &fr);
    }
  }
  // Room coordinates -> room picture: about the view's centre, turned by the view angle.
  double sx = pw / vw, sy = ph / vh;
  double cx = fs.view_x + vw / 2, cy = fs.view_y + vh / 2;
  double ca = 1, sa = 0;
  if (fs.view_angle != 0) {
    ca = std::cos(fs.view_angle * kPi / 180.0);
    sa = std::sin(fs.view_angle * kPi / 180.0);
  }
  // p' = port_centre + S * R * (p - c), with R turning the world clockwise for a positive view angle.
  xf_.a = sx * ca;  xf_.b = -sx * sa;
  xf_.c = sy * sa;  xf_.d = sy * ca;
  xf_.tx = px + pw / 2 - (xf_.a * cx + xf_.b * cy);
  xf_.ty = py + ph / 2 - (xf_.c * cx + xf_.d * cy);
}

// Drawing in software, GUI layer: before the box (x0, y0)-(x1, y1) of the output is drawn
// over, the room's pixels in the tiles it touches are saved into the room picture.
void SdlRenderer::save_under(int x0, int y0, int x1, int y1) {
  if (!gui_drawn_ || !cur_px_.px || cur_px_.px != out_px_.px || room_pic_.px.empty()) return;
  x0 = std::max(x0, picture_.x) - picture_.x;
  y0 = std::max(y0, picture_.y) - picture_.y;
  x1 = std::min(x1, picture_.x + picture_.w) - picture_.x;
  y1 = std::min(y1, picture_.y + picture_.h) - picture_.y;
  if (x0 >= x1 || y0 >= y1) return;
  const int across = tiles_across();
  for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty)
    for (int tx = x0 / kTile; tx <= (x1 - 1) / kTile; ++tx) {
      std::uint8_t& saved = saved_tiles_[static_cast<size_t>(ty) * across + tx];
      if (saved) continue;
      saved = 1;
      copy_tile(tx, ty, room_pic_.px.data(), room_pic_.w, picture_on_output(), out_px_.pitch);
    }
}

// Drawing in software: save_under for a box with corners off whole pixels.
void SdlRenderer::save_under(float x0, float y0, float x1, float y1) {
  save_under(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)) + 1,
             static_cast<int>(std::ceil(y1)) + 1);
}

// Puts the room's saved tiles on `to` (w a row, `pitch` apart) where the picture starts.
void SdlRenderer::restore_under(std::uint32_t* to, int pitch) {
  const int across = tiles_across();
  for (size_t i = 0; i < saved_tiles_.size(); ++i)
    if (saved_tiles_[i]) copy_tile(static_cast<int>(i % across), static_cast<int>(i / across), to, pitch, room_pic_.px.data(), room_pic_.w);
}

// One tile of the game's picture from one copy of it to another (each given where the picture
// starts, with its pitch).
void SdlRenderer::copy_tile(int tx, int ty, std::uint32_t* to, int to_pitch, const std::uint32_t* from, int from_pitch) {
  const int x = tx * kTile, y = ty * kTile;
  const int w = std::min(kTile, room_pic_.w - x), h = std::min(kTile, room_pic_.h - y);
  for (int r = 0; r < h; ++r)
    std::memcpy(to + static_cast<size_t>(y + r) * to_pitch + x, from + static_cast<size_t>(y + r) * from_pitch + x, static_cast<size_t>(w) * 4);
}

void SdlRenderer::begin_gui() {
  if (soft_) {
    target_stack_.clear();
    room_valid_ = true;
    int ow = 0, oh = 0;
    output_size(ow, oh);
    gui_drawn_ = true;
    // The GUI layer draws over the game's picture only: its lights and veils reach past the
    // screen's edges, and the bars stay black.
    cur_px_ = soft::Pixels{};
    if (soft_out_) {
      cur_px_ = out_px_;
      cur_px_.set_clip(picture_.x, picture_.y, picture_.w, picture_.h);
    }
    gui_transform(ow, oh);
    return;
  }
  target_stack_.clear();
  bool had_room = cur_target_ == room_tex_ && room_tex_;
  set_target(nullptr);
  int ow = 0, oh = 0;
  output_size(ow, oh);
  if (had_room) {
    room_valid_ = true;
    picture_ = picture_rect(room_w_, room_h_, ow, oh);
    SDL_RenderSetClipRect(r_, nullptr);
    if (picture_.x > 0 || picture_.y > 0 || picture_.w < ow || picture_.h < oh) {  // bars
      SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
      SDL_RenderClear(r_);
    }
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

// GUI coordinates -> the output: the GUI layer fitted inside the game's picture, which is fitted
// into the output. Every part of the GUI layer so stands on the picture, whatever the window's
// proportions and however they came (a window resized while a level shows a view chosen for
// other ones), and a tap is taken where its button shows.
void SdlRenderer::gui_transform(int ow, int oh) {
  const Box pic = fit_box(std::max(1, fs_.port_w), std::max(1, fs_.port_h), ow, oh);
  const Box in = fit_box(fs_.gui_w, fs_.gui_h, pic.w(), pic.h());
  gui_rect_ = SDL_FRect{static_cast<float>(pic.x0 + in.x0), static_cast<float>(pic.y0 + in.y0), static_cast<float>(in.w()),
                        static_cast<float>(in.h())};
  xf_ = Xform{};
  xf_.a = fs_.gui_w > 0 ? gui_rect_.w / fs_.gui_w : 1;
  xf_.d = fs_.gui_h > 0 ? gui_rect_.h / fs_.gui_h : 1;
  xf_.tx = gui_rect_.x;
  xf_.ty = gui_rect_.y;
  blend_ = Blend::normal;
}

void SdlRenderer::end_frame() {
  if (soft_) {
    target_stack_.clear();
    cur_px_ = soft::Pixels{};
    blend_ = Blend::normal;
    if (!offscreen_ && soft_out_)
      if (SDL_Window* w = SDL_RenderGetWindow(r_)) SDL_UpdateWindowSurface(w);
    return;
  }
  target_stack_.clear();
  set_target(nullptr);
  SDL_RenderSetClipRect(r_, nullptr);
  blend_ = Blend::normal;
  SDL_RenderPresent(r_);
}

void SdlRenderer::targets_lost() {
  if (room_tex_) SDL_DestroyTexture(room_tex_);
  room_tex_ = nullptr;
  room_valid_ = false;
  for (auto& [id, s] : surfaces_) {
    if (s.tex) SDL_DestroyTexture(s.tex);
    s.tex = nullptr;
    s.soft = soft::Picture{};
  }
  target_stack_.clear();
  cur_target_ = nullptr;
  cur_px_ = soft::Pixels{};
}

void SdlRenderer::device_lost() {
  targets_lost();
  versions_.clear();
  for (auto& [k, p] : sprites_) free_picture(p);
  for (auto& [k, p] : backgrounds_) free_picture(p);
  sprites_.clear();
  backgrounds_.clear();
  fonts_->textures_lost();
}

// ---- drawing ----

SDL_BlendMode SdlRenderer::sdl_blend() const {
  switch (blend_) {
    case Blend::add: return SDL_BLENDMODE_ADD;
    case Blend::mix: return mix_mode_;
    default: return SDL_BLENDMODE_BLEND;
  }
}

void SdlRenderer::set_blend(Blend b) {
  blend_ = b;
  if (!soft_) SDL_SetRenderDrawBlendMode(r_, sdl_blend());
}

void SdlRenderer::prepare(SDL_Texture* tex, Colour c, double alpha) {
  SDL_Color sc = sdl_colour(c, alpha);
  SDL_SetTextureColorMod(tex, sc.r, sc.g, sc.b);
  SDL_SetTextureAlphaMod(tex, sc.a);
  SDL_SetTextureBlendMode(tex, sdl_blend());
}

void SdlRenderer::quad(const Source& src, double sx, double sy, double sw, double sh, const double (&q)[8], Colour c, double alpha) {
  const int tw = src.w, th = src.h;
  if ((!src.tex && !src.pic) || alpha <= 0 || tw <= 0 || th <= 0 || sw <= 0 || sh <= 0) return;
  float o[8];
  for (int i = 0; i < 4; ++i) xf_.apply(q[2 * i], q[2 * i + 1], o[2 * i], o[2 * i + 1]);
  const bool aligned = box_across(o);
  double isx = std::round(sx), isy = std::round(sy), isw = std::round(sw), ish = std::round(sh);
  bool whole_pixels = std::abs(isx - sx) < 1e-6 && std::abs(isy - sy) < 1e-6 && std::abs(isw - sw) < 1e-6 && std::abs(ish - sh) < 1e-6;
  if (aligned && whole_pixels) {
    SDL_Rect part{int(isx), int(isy), int(isw), int(ish)};
    float x0 = std::min(o[0], o[2]), x1 = std::max(o[0], o[2]);
    float y0 = std::min(o[1], o[7]), y1 = std::max(o[1], o[7]);
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_FRect dst = snapped(x0, y0, x1, y1);
    if (soft_) {
      soft_blit(src, part, SDL_Rect{int(dst.x), int(dst.y), int(dst.w), int(dst.h)}, o[2] < o[0], o[7] < o[1], c, alpha);
      return;
    }
    int flip = (o[2] < o[0] ? SDL_FLIP_HORIZONTAL : 0) | (o[7] < o[1] ? SDL_FLIP_VERTICAL : 0);
    prepare(src.tex, c, alpha);
    if (flip) SDL_RenderCopyExF(r_, src.tex, &part, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    else SDL_RenderCopyF(r_, src.tex, &part, &dst);
    return;
  }
  SDL_Color sc = sdl_colour(c, alpha);
  float u0 = float(sx / tw), v0 = float(sy / th), u1 = float((sx + sw) / tw), v1 = float((sy + sh) / th);
  if (soft_) {
    const float uv[8] = {u0 * tw, v0 * th, u1 * tw, v0 * th, u1 * tw, v1 * th, u0 * tw, v1 * th};
    const SDL_Color col[4] = {sc, sc, sc, sc};
    if (const soft::Picture* pic = pixels_of(src)) soft_quad(pic, o, uv, col);
    return;
  }
  SDL_SetTextureColorMod(src.tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(src.tex, 255);
  SDL_SetTextureBlendMode(src.tex, sdl_blend());
  SDL_Vertex v[4] = {
      {{o[0], o[1]}, sc, {u0, v0}}, {{o[2], o[3]}, sc, {u1, v0}}, {{o[4], o[5]}, sc, {u1, v1}}, {{o[6], o[7]}, sc, {u0, v1}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, src.tex, v, 4, idx, 6);
}

// Drawing in software: the part of a picture onto whole pixels. A picture of one colour is a
// filled box; one drawn stretched, mirrored or tinted the same way as in the frame before is
// drawn from a version made for it; anything else is drawn directly.
void SdlRenderer::soft_blit(const Source& src, const SDL_Rect& part, const SDL_Rect& dst, bool flip_x, bool flip_y, Colour c, double alpha) {
  if (!src.pic || !cur_px_.px || dst.w <= 0 || dst.h <= 0 || part.w <= 0 || part.h <= 0) return;
  const soft::Picture& pic = *src.pic;
  if (part.x < 0 || part.y < 0 || part.x + part.w > pic.w || part.y + part.h > pic.h) return;
  save_under(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h);
  const SDL_Color sc = sdl_colour(c, alpha);
  const soft::Tint tint{sc.r, sc.g, sc.b, sc.a};
  const soft::Mode m = soft_mode();
  if (pic.uniform) {  // kept whole: never let go
    soft::fill(cur_px_, dst.x, dst.y, dst.w, dst.h, soft::tinted(pic.px[0], tint), m);
    return;
  }
  const bool as_is = dst.w == part.w && dst.h == part.h && !flip_x && !flip_y, plain = tint.plain();
  if (src.versioned && !(as_is && plain)) {
    // Kept versions are drawn without the picture's own pixels (which may have been let go);
    // making one needs them. A tint is often a flicker: it gets a version of its own once it
    // has held for a while; a size, once it has held for two frames.
    auto draw = [&](const soft::Picture* v, soft::Tint t) {
      soft::blit(cur_px_, *v, 0, 0, v->w, v->h, dst.x, dst.y, t, m);
      return true;
    };
    auto version = [&](const soft::VersionKey& k, int steady, soft::Tint t) {
      if (const soft::Picture* v = versions_.find(k)) return draw(v, t);
      if (versions_.wanted(k, steady) && pixels_of(src))
        if (const soft::Picture* v = versions_.make(k)) return draw(v, t);
      return false;
    };
    const soft::VersionKey key{&pic, part.x, part.y, part.w, part.h, dst.w, dst.h, flip_x, flip_y, tint};
    soft::VersionKey plain_key = key;
    plain_key.tint = soft::Tint{};
    // A large picture keeps no tinted versions: beside its plain one they would double what it
    // holds, for little (the tint costs a multiply a pixel).
    const bool large = static_cast<size_t>(dst.w) * static_cast<size_t>(dst.h) * 4 > kLargeVersion;
    if (!plain && !(large && !as_is) && version(key, kSteadyTint, soft::Tint{})) return;
    if (!as_is && version(plain_key, kSteadySize, tint)) return;
  }
  if (!pixels_of(src)) return;
  if (as_is) soft::blit(cur_px_, pic, part.x, part.y, part.w, part.h, dst.x, dst.y, tint, m);
  else soft::blit_scaled(cur_px_, pic, part.x, part.y, part.w, part.h, dst.x, dst.y, dst.w, dst.h, flip_x, flip_y, tint, m, src.smooth);
}

// Drawing in software: a quad on free corners (o: target pixels; uv: the picture's pixels),
// as two triangles.
void SdlRenderer::soft_quad(const soft::Picture* pic, const float (&o)[8], const float (&uv)[8], const SDL_Color (&col)[4]) {
  if (!cur_px_.px) return;
  save_under(std::min({o[0], o[2], o[4], o[6]}), std::min({o[1], o[3], o[5], o[7]}), std::max({o[0], o[2], o[4], o[6]}),
             std::max({o[1], o[3], o[5], o[7]}));
  soft::Corner k[4];
  for (int i = 0; i < 4; ++i)
    k[i] = soft::Corner{o[2 * i], o[2 * i + 1], float(col[i].r), float(col[i].g), float(col[i].b), float(col[i].a), uv[2 * i], uv[2 * i + 1]};
  soft::triangle(cur_px_, k[0], k[1], k[2], pic, soft_mode());
  soft::triangle(cur_px_, k[0], k[2], k[3], pic, soft_mode());
}

void SdlRenderer::solid_quad(const double (&q)[8], Colour c, double alpha) {
  if (alpha <= 0) return;
  float o[8];
  for (int i = 0; i < 4; ++i) xf_.apply(q[2 * i], q[2 * i + 1], o[2 * i], o[2 * i + 1]);
  SDL_Color sc = sdl_colour(c, alpha);
  if (upright_box(o)) {
    const float x0 = std::min({o[0], o[2], o[4]}), x1 = std::max({o[0], o[2], o[4]});
    const float y0 = std::min({o[1], o[3], o[5]}), y1 = std::max({o[1], o[3], o[5]});
    if (x1 <= x0 || y1 <= y0) return;
    const SDL_FRect r = snapped(x0, y0, x1, y1);
    if (soft_) {
      if (!cur_px_.px) return;
      const int fx = int(r.x), fy = int(r.y), fw = std::max(int(r.w), 1), fh = std::max(int(r.h), 1);
      save_under(fx, fy, fx + fw, fy + fh);
      soft::fill(cur_px_, fx, fy, fw, fh, (std::uint32_t(sc.a) << 24) | (std::uint32_t(sc.r) << 16) | (std::uint32_t(sc.g) << 8) | sc.b,
                 soft_mode());
      return;
    }
    SDL_SetRenderDrawColor(r_, sc.r, sc.g, sc.b, sc.a);
    SDL_SetRenderDrawBlendMode(r_, sdl_blend());
    SDL_RenderFillRectF(r_, &r);
    return;
  }
  if (soft_) {
    const float uv[8] = {};
    const SDL_Color col[4] = {sc, sc, sc, sc};
    soft_quad(nullptr, o, uv, col);
    return;
  }
  SDL_SetRenderDrawBlendMode(r_, sdl_blend());
  SDL_Vertex v[4] = {{{o[0], o[1]}, sc, {0, 0}}, {{o[2], o[3]}, sc, {0, 0}}, {{o[4], o[5]}, sc, {0, 0}}, {{o[6], o[7]}, sc, {0, 0}}};
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(r_, nullptr, v, 4, idx, 6);
}

void SdlRenderer::sprite(int spr, int frame, double x, double y, double xscale, double yscale, double angle, Colour c, double alpha) {
  const SpriteInfo* info = sprite_get(spr);
  if (!info || alpha <= 0 || xscale == 0 || yscale == 0) return;
  Picture* p = sprite_picture(spr, frame);
  if (!p || !p->ready()) return;
  // The painted picture may differ in size from the table; map it onto the table's box.
  double l = -info->xorigin * xscale, r = (info->width - info->xorigin) * xscale;
  double t = -info->yorigin * yscale, b = (info->height - info->yorigin) * yscale;
  double q[8];
  rect_quad(q, l, t, r, b);
  place(q, x, y, angle);
  quad(source(*p), 0, 0, p->w, p->h, q, c, alpha);
}

void SdlRenderer::sprite_part(int spr, int frame, double left, double top, double w, double h, double x, double y, double xscale, double yscale, Colour c, double alpha) {
  const SpriteInfo* info = sprite_get(spr);
  if (!info || alpha <= 0) return;
  Picture* p = sprite_picture(spr, frame);
  if (!p || !p->ready()) return;
  part(source(*p), info->width, info->height, left, top, w, h, x, y, xscale, yscale, c, alpha);
}

// The part (left, top, w, h) of a picture whose table size is W x H, its top-left at (x, y):
// clipped to the picture, the drawn place moving with it. The painted picture may differ in
// size from the table.
void SdlRenderer::part(const Source& src, double W, double H, double left, double top, double w, double h, double x, double y,
                       double xscale, double yscale, Colour c, double alpha) {
  if (left < 0) { x -= left * xscale; w += left; left = 0; }
  if (top < 0) { y -= top * yscale; h += top; top = 0; }
  w = std::min(w, W - left);
  h = std::min(h, H - top);
  if (w <= 0 || h <= 0) return;
  const double kx = src.w / W, ky = src.h / H;
  double q[8];
  rect_quad(q, x, y, x + w * xscale, y + h * yscale);
  quad(src, left * kx, top * ky, w * kx, h * ky, q, c, alpha);
}

void SdlRenderer::sprite_pos(int spr, int frame, const double (&xy)[8], double alpha) {
  Picture* p = sprite_picture(spr, frame);
  if (!p || !p->ready()) return;
  quad(source(*p), 0, 0, p->w, p->h, xy, c_white, alpha);
}

void SdlRenderer::background(int bg, double left, double top, double w, double h, double x, double y, double xscale, double yscale, Colour c, double alpha) {
  const BackgroundInfo* info = background_get(bg);
  if (!info || alpha <= 0) return;
  Picture* p = background_picture(bg);
  if (!p || !p->ready()) return;
  if (w < 0 || h < 0) { left = 0; top = 0; w = info->width; h = info->height; }
  Source src = source(*p);
  if (software_ && !soft_ && (c != c_white || alpha < 1) && blend_ == Blend::normal) {
    if (SDL_Texture* t = tinted_background(*p, c, alpha)) {
      src.tex = t;
      c = c_white;
      alpha = 1;
    }
  }
  part(src, info->width, info->height, left, top, w, h, x, y, xscale, yscale, c, alpha);
}

void SdlRenderer::triangle_strip(std::span<const Vertex> vertices) {
  if (vertices.size() < 3) return;
  verts_.resize(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& v = vertices[i];
    xf_.apply(v.x, v.y, verts_[i].position.x, verts_[i].position.y);
    verts_[i].color = sdl_colour(v.colour, v.alpha);
    verts_[i].tex_coord = SDL_FPoint{0, 0};
  }
  if (soft_) {
    if (!cur_px_.px) return;
    float x0 = verts_[0].position.x, x1 = x0, y0 = verts_[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : verts_) {
      x0 = std::min(x0, v.position.x);
      x1 = std::max(x1, v.position.x);
      y0 = std::min(y0, v.position.y);
      y1 = std::max(y1, v.position.y);
    }
    save_under(x0, y0, x1, y1);
    auto corner = [&](const SDL_Vertex& v) {
      return soft::Corner{v.position.x, v.position.y, float(v.color.r), float(v.color.g), float(v.color.b), float(v.color.a), 0, 0};
    };
    for (size_t i = 0; i + 2 < verts_.size(); ++i)
      soft::triangle(cur_px_, corner(verts_[i]), corner(verts_[i + 1]), corner(verts_[i + 2]), nullptr, soft_mode());
    return;
  }
  idx_.clear();
  for (size_t i = 0; i + 2 < vertices.size(); ++i) {
    idx_.push_back(int(i));
    idx_.push_back(int(i + 1));
    idx_.push_back(int(i + 2));
  }
  SDL_SetRenderDrawBlendMode(r_, sdl_blend());
  SDL_RenderGeometry(r_, nullptr, verts_.data(), int(verts_.size()), idx_.data(), int(idx_.size()));
}

void SdlRenderer::rectangle(double x1, double y1, double x2, double y2, Colour c, double alpha, bool outline) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  double q[8];
  if (!outline) {
    rect_quad(q, x1, y1, x2 + 1, y2 + 1);
    solid_quad(q, c, alpha);
    return;
  }
  rect_quad(q, x1, y1, x2 + 1, y1 + 1); solid_quad(q, c, alpha);
  rect_quad(q, x1, y2, x2 + 1, y2 + 1); solid_quad(q, c, alpha);
  rect_quad(q, x1, y1 + 1, x1 + 1, y2); solid_quad(q, c, alpha);
  rect_quad(q, x2, y1 + 1, x2 + 1, y2); solid_quad(q, c, alpha);
}

void SdlRenderer::line(double x1, double y1, double x2, double y2, double width, Colour c, double alpha) {
  double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  if (len <= 0) return;
  double hw = std::max(width, 0.0) / 2, nx = -dy / len * hw, ny = dx / len * hw;
  double q[8] = {x1 + nx, y1 + ny, x2 + nx, y2 + ny, x2 - nx, y2 - ny, x1 - nx, y1 - ny};
  solid_quad(q, c, alpha);
}

// ---- text ----

// Drawing in software: a font's atlas as a picture, drawn from the atlas's own pixels.
const soft::Picture* SdlRenderer::glyph_sheet(int font) {
  SDL_Surface* s = fonts_->sheet(font);
  if (!xrgb_words(s) || s->pitch != s->w * 4) return nullptr;
  soft::Picture& sheet = sheets_[font == 1 ? 1 : 0];
  sheet.w = s->w;
  sheet.h = s->h;
  sheet.outside = static_cast<const std::uint32_t*>(s->pixels);
  return &sheet;
}

double SdlRenderer::text_width(int font, std::string_view text, double, double wrap) {
  double w = 0;
  for (const auto& l : text_lines(text, wrap, [&](const std::string& s) { return fonts_->width(font, s); }))
    w = std::max(w, fonts_->width(font, l));
  return w;
}

double SdlRenderer::text_height(int font, std::string_view text, double sep, double wrap) {
  auto lines = text_lines(text, wrap, [&](const std::string& s) { return fonts_->width(font, s); });
  double line_h = sep > 0 ? sep : fonts_->line_height(font);
  return line_h * double(lines.size());
}

void SdlRenderer::text(double x, double y, std::string_view text, const TextStyle& st) {
  if (st.alpha <= 0 || text.empty()) return;
  FontCache& fc = *fonts_;
  const int font = st.font;
  auto lines = text_lines(text, st.width, [&](const std::string& s) { return fc.width(font, s); });
  double line_h = st.sep > 0 ? st.sep : fc.line_height(font);
  std::vector<double> widths;
  double block_w = 0;
  for (const auto& l : lines) {
    widths.push_back(fc.width(font, l));
    block_w = std::max(block_w, widths.back());
  }
  double block_h = line_h * double(lines.size());
  double y0 = st.valign == VAlign::middle ? -block_h / 2 : st.valign == VAlign::bottom ? -block_h : 0;
  double bx0 = st.halign == HAlign::center ? -block_w / 2 : st.halign == HAlign::right ? -block_w : 0;
  bool one_colour = st.c1 == st.c2 && st.c2 == st.c3 && st.c3 == st.c4;
  bool boxes = !fc.has_font(font);
  SDL_Texture* atlas = boxes || soft_ ? nullptr : fc.atlas(font);
  const soft::Picture* sheet = boxes || !soft_ ? nullptr : glyph_sheet(font);
  // Glyphs met for the first time are rendered into the atlas while measuring above; upload them.
  auto corner = [&](double lx, double ly) {
    double u = block_w > 0 ? std::clamp((lx - bx0) / block_w, 0.0, 1.0) : 0;
    double v = block_h > 0 ? std::clamp((ly - y0) / block_h, 0.0, 1.0) : 0;
    Colour top = merge_colour(st.c1, st.c2, u), bottom = merge_colour(st.c4, st.c3, u);
    return merge_colour(top, bottom, v);
  };
  double ca = 1, sa = 0;
  if (st.angle != 0) {
    ca = std::cos(st.angle * kPi / 180.0);
    sa = std::sin(st.angle * kPi / 180.0);
  }
  auto to_world = [&](double lx, double ly, float& ox, float& oy) {
    double sx = lx * st.xscale, sy = ly * st.yscale;
    xf_.apply(x + sx * ca + sy * sa, y - sx * sa + sy * ca, ox, oy);
  };
  if (atlas) {
    SDL_SetTextureBlendMode(atlas, sdl_blend());
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    double lw = widths[i];
    double pen = st.halign == HAlign::center ? -lw / 2 : st.halign == HAlign::right ? -lw : 0;
    double ly = y0 + line_h * double(i);
    for (std::uint32_t cp : utf8_decode(lines[i])) {
      if (boxes) {
        double adv = fc.advance(font, cp);
        if (cp != ' ') {
          double lx0 = pen + adv * 0.1, lx1 = pen + adv * 0.9, ly0 = ly + line_h * 0.2, ly1 = ly + line_h * 0.8;
          double q[8];
          float o[8];
          to_world(lx0, ly0, o[0], o[1]);
          to_world(lx1, ly0, o[2], o[3]);
          to_world(lx1, ly1, o[4], o[5]);
          to_world(lx0, ly1, o[6], o[7]);
          // solid_quad works before the transform; undo it by drawing with an identity map.
          Xform keep = xf_;
          xf_ = Xform{};
          for (int k = 0; k < 8; ++k) q[k] = o[k];
          solid_quad(q, corner(pen, ly), st.alpha * 0.6);
          xf_ = keep;
        }
        pen += adv;
        continue;
      }
      const Glyph* g = fc.glyph(font, cp);
      if (!g) continue;
      if (g->src.w > 0 && (atlas || sheet)) {
        double gx0 = pen + g->offset_x, gy0 = ly, gx1 = gx0 + g->src.w, gy1 = gy0 + g->src.h;
        float o[8];
        to_world(gx0, gy0, o[0], o[1]);
        to_world(gx1, gy0, o[2], o[3]);
        to_world(gx1, gy1, o[4], o[5]);
        to_world(gx0, gy1, o[6], o[7]);
        bool aligned = o[1] == o[3] && o[2] == o[4] && o[5] == o[7] && o[6] == o[0] && o[2] > o[0] && o[7] > o[1];
        if (aligned && one_colour && sheet) {
          soft_blit(Source{nullptr, sheet, sheet->w, sheet->h, false}, g->src,
                    SDL_Rect{int(o[0]), int(o[1]), int(o[2] - o[0]), int(o[7] - o[1])}, false, false, st.c1, st.alpha);
        } else if (sheet) {
          const float uv[8] = {float(g->src.x), float(g->src.y), float(g->src.x + g->src.w), float(g->src.y),
                               float(g->src.x + g->src.w), float(g->src.y + g->src.h), float(g->src.x), float(g->src.y + g->src.h)};
          const SDL_Color col[4] = {sdl_colour(corner(gx0, gy0), st.alpha), sdl_colour(corner(gx1, gy0), st.alpha),
                                    sdl_colour(corner(gx1, gy1), st.alpha), sdl_colour(corner(gx0, gy1), st.alpha)};
          soft_quad(sheet, o, uv, col);
        } else if (aligned && one_colour) {
          SDL_FRect dst{o[0], o[1], o[2] - o[0], o[7] - o[1]};
          prepare(atlas, st.c1, st.alpha);
          SDL_RenderCopyF(r_, atlas, &g->src, &dst);
        } else {
          SDL_SetTextureColorMod(atlas, 255, 255, 255);
          SDL_SetTextureAlphaMod(atlas, 255);
          constexpr float sw = FontCache::kSheetW, sh = FontCache::kSheetH;
          float u0 = float(g->src.x) / sw, v0 = float(g->src.y) / sh;
          float u1 = float(g->src.x + g->src.w) / sw, v1 = float(g->src.y + g->src.h) / sh;
          SDL_Vertex v[4] = {{{o[0], o[1]}, sdl_colour(corner(gx0, gy0), st.alpha), {u0, v0}},
                             {{o[2], o[3]}, sdl_colour(corner(gx1, gy0), st.alpha), {u1, v0}},
                             {{o[4], o[5]}, sdl_colour(corner(gx1, gy1), st.alpha), {u1, v1}},
                             {{o[6], o[7]}, sdl_colour(corner(gx0, gy1), st.alpha), {u0, v1}}};
          static const int idx[6] = {0, 1, 2, 0, 2, 3};
          SDL_RenderGeometry(r_, atlas, v, 4, idx, 6);
        }
      }
      pen += g->advance;
    }
    // A glyph rendered for the first time in this line goes up before the next line is drawn.
    if (!boxes && !soft_) atlas = fc.atlas(font);
  }
}

// ---- off-screen pictures ----

int SdlRenderer::surface_create(int w, int h) {
  int id = next_surface_++;
  Surface s;
  s.w = std::max(1, w);
  s.h = std::max(1, h);
  if (soft_) {
    s.soft.w = s.w;
    s.soft.h = s.h;
    s.soft.px.assign(static_cast<size_t>(s.w) * s.h, 0u);
    surfaces_[id] = std::move(s);
    return id;
  }
  s.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, s.w, s.h);
  if (s.tex) {
    ++textures_made_;
    SDL_SetTextureBlendMode(s.tex, SDL_BLENDMODE_BLEND);
    SDL_Texture* keep = cur_target_;
    if (SDL_SetRenderTarget(r_, s.tex) == 0) {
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

bool SdlRenderer::surface_exists(int id) {
  auto it = surfaces_.find(id);
  return it != surfaces_.end() && it->second.ready();
}

void SdlRenderer::surface_free(int id) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end()) return;
  if (soft_) {
    // Drawing into it ends with it.
    while (cur_px_.px && cur_px_.px == it->second.soft.px.data() && !target_stack_.empty()) surface_reset_target();
    surfaces_.erase(it);
    return;
  }
  if (cur_target_ && cur_target_ == it->second.tex) surface_reset_target();
  if (it->second.tex) SDL_DestroyTexture(it->second.tex);
  surfaces_.erase(it);
}

void SdlRenderer::surface_copy_room(int id) {
  if (soft_) {
    auto it = surfaces_.find(id);
    if (it == surfaces_.end() || !room_valid_ || !soft_out_ || room_pic_.px.empty()) return;
    // The room as drawn: its place on the output, with what the GUI layer covered put back.
    soft::Picture still;
    still.w = room_pic_.w;
    still.h = room_pic_.h;
    still.px.resize(room_pic_.px.size());
    for (int r = 0; r < still.h; ++r)
      std::memcpy(still.px.data() + static_cast<size_t>(r) * still.w, picture_on_output() + static_cast<size_t>(r) * out_px_.pitch,
                  static_cast<size_t>(still.w) * 4);
    if (gui_drawn_) restore_under(still.px.data(), still.w);
    soft::Picture& sp = it->second.soft;
    soft::Pixels to{sp.px.data(), sp.w, sp.h, sp.w};
    to.clip_all();
    // The room's picture is the view seen at the size it is shown at; the off-screen picture is
    // made at the view's size, so the copy is fitted to it.
    soft::blit_scaled(to, still, 0, 0, still.w, still.h, 0, 0, sp.w, sp.h, false, false, soft::Tint{}, soft::Mode::copy, false);
    return;
  }
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || !it->second.tex || !room_tex_ || !room_valid_) return;
  Surface& s = it->second;
  SDL_Texture* keep = cur_target_;
  if (SDL_SetRenderTarget(r_, s.tex) != 0) {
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

void SdlRenderer::surface_draw(int id, double x, double y, double xscale, double yscale, Colour c, double alpha) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || !it->second.ready()) return;
  const Surface& s = it->second;
  double q[8];
  rect_quad(q, x, y, x + s.w * xscale, y + s.h * yscale);
  quad(Source{s.tex, soft_ ? &s.soft : nullptr, s.w, s.h, false}, 0, 0, s.w, s.h, q, c, alpha);
}

bool SdlRenderer::surface_set_target(int id) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || !it->second.ready()) return false;
  if (soft_) {
    soft::Picture& sp = it->second.soft;
    target_stack_.push_back(Target{nullptr, xf_, cur_px_});
    cur_px_ = soft::Pixels{sp.px.data(), sp.w, sp.h, sp.w};
    cur_px_.clip_all();
    xf_ = Xform{};
    return true;
  }
  if (SDL_SetRenderTarget(r_, it->second.tex) != 0) {
    SDL_DestroyTexture(it->second.tex);
    it->second.tex = nullptr;
    SDL_SetRenderTarget(r_, cur_target_);
    return false;
  }
  target_stack_.push_back(Target{cur_target_, xf_, {}});
  cur_target_ = it->second.tex;
  xf_ = Xform{};
  return true;
}

void SdlRenderer::surface_reset_target() {
  if (target_stack_.empty()) return;
  Target t = target_stack_.back();
  target_stack_.pop_back();
  xf_ = t.xf;
  if (soft_) {
    cur_px_ = t.px;
    return;
  }
  set_target(t.tex);
}

bool SdlRenderer::screenshot(const std::string& png_path) {
  int w = 0, h = 0;
  output_size(w, h);
  SDL_Texture* keep = cur_target_;
  SDL_SetRenderTarget(r_, nullptr);
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
  SDL_SetRenderTarget(r_, keep);
  if (!ok) return false;
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  std::string err;
  return write_png(png_path, w, h, rgba.data(), err);
}

}  // namespace rt::sdl
