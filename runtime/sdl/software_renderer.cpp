#include "runtime/sdl/software_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "runtime/sdl/sdl_text.h"

namespace rt::sdl {
namespace {

// Frames in a row a picture is drawn at one size, or with one tint, before a version of it is
// made for that size or tint.
constexpr int kSteadySize = 2, kSteadyTint = 12;
// A version of more bytes than this is large.
constexpr size_t kLargeVersion = size_t{512} << 10;

bool xrgb_words(const SDL_Surface* s) {
  return s && s->format && s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u && s->format->Gmask == 0x0000FF00u &&
         s->format->Bmask == 0x000000FFu && s->pitch % 4 == 0 && !SDL_MUSTLOCK(s) && s->pixels;
}

SDL_Surface* output_of(SDL_Renderer* r, bool offscreen, SDL_Surface* output) {
  if (!output && !offscreen)
    if (SDL_Window* w = SDL_RenderGetWindow(r)) return SDL_GetWindowSurface(w);
  return output;
}

}  // namespace

bool SoftwareRenderer::can_draw_on(SDL_Renderer* r, bool offscreen, SDL_Surface* output) {
  return xrgb_words(output_of(r, offscreen, output));
}

SoftwareRenderer::SoftwareRenderer(SDL_Renderer* r, bool offscreen, SDL_Surface* output) : SdlRenderer(r, offscreen), output_(output) {
  reach_output();
}

SoftwareRenderer::~SoftwareRenderer() = default;

bool SoftwareRenderer::reach_output() {
  SDL_Surface* s = output_of(r_, offscreen_, output_);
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

void SoftwareRenderer::output_size(int& w, int& h) const {
  w = h = 0;
  if (out_px_.w > 0 && out_px_.h > 0) { w = out_px_.w; h = out_px_.h; return; }  // as of this frame
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) { w = 576; h = 1024; }
}

soft::Mode SoftwareRenderer::soft_mode() const {
  // The custom blend has no software form; adding the light stands in for it, as in SDL's.
  return blend_ == Blend::normal ? soft::Mode::blend : soft::Mode::add;
}

// ---- pictures ----

// The painted pixels in the output's pixel order, with their runs.
void SoftwareRenderer::fill_picture(SoftPicture& p, Image img) {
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

std::unique_ptr<SdlRenderer::Picture> SoftwareRenderer::make_picture(Image img, const PictureOf& of) {
  auto p = std::make_unique<SoftPicture>();
  p->of = of;
  fill_picture(*p, std::move(img));
  if (p->failed) return p;  // w = 0: drawn as nothing
  p->w = p->soft.w;
  p->h = p->soft.h;
  return p;
}

const soft::Picture* SoftwareRenderer::pixels_of(SoftPicture& p) {
  if (p.table) {
    p.read = frames_;
    if (p.soft.px.empty() && !p.failed) fill_picture(p, paint(p.of));  // let go of, and wanted again
    if (p.soft.px.empty()) return nullptr;
  }
  return &p.soft;
}

void SoftwareRenderer::let_go_of_unused(bool versions_dropped) {
  constexpr size_t kLarge = size_t{256} << 10;
  bool dropped = versions_dropped;
  if (frames_ % 64 == 0) {
    each_picture([&](Picture& pic) {
      auto& p = static_cast<SoftPicture&>(pic);
      if (p.soft.px.empty() || p.soft.bytes() < kLarge || p.soft.uniform) return;
      if (p.drawn + soft::Versions::kUnusedFrames < frames_) {
        // Not drawn at all for a while: it and its versions go.
        versions_.forget(&p.soft);
      } else if (p.read + soft::Versions::kUnusedFrames >= frames_) {
        return;
      }
      // Drawn only through its versions for a while: its own pixels go, its versions stay,
      // and it is painted again if it is ever needed (its size kept for that).
      p.soft.px = {};
      p.soft.runs = {};
      p.soft.row_runs = {};
      dropped = true;
    });
  }
#if defined(__GLIBC__)
  if (dropped) malloc_trim(0);  // large blocks freed go back to the system
#endif
}

// ---- frames ----

void SoftwareRenderer::begin_frame(const FrameSetup& fs) {
  fs_ = fs;
  target_stack_.clear();
  blend_ = Blend::normal;
  if (!reach_output()) soft_out_ = nullptr;  // the window has no picture now: draw nothing
  int ow = 0, oh = 0;
  output_size(ow, oh);
  // The room is drawn straight into its place on the output, at the size it is shown at
  // there. What the GUI layer then covers is saved first (save_under), so the room as drawn
  // can still be had: for an off-screen copy of it, and to put it back under a room that
  // does not clear.
  picture_ = picture_rect(std::max(1, fs.port_w), std::max(1, fs.port_h), ow, oh);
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
  view_transform(picture_.x, picture_.y, picture_.w, picture_.h);
}

// GUI layer: before the box (x0, y0)-(x1, y1) of the output is drawn over, the room's pixels in
// the tiles it touches are saved into the room picture.
void SoftwareRenderer::save_under(int x0, int y0, int x1, int y1) {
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

// save_under for a box with corners off whole pixels.
void SoftwareRenderer::save_under(float x0, float y0, float x1, float y1) {
  save_under(static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)) + 1,
             static_cast<int>(std::ceil(y1)) + 1);
}

// Puts the room's saved tiles on `to` (w a row, `pitch` apart) where the picture starts.
void SoftwareRenderer::restore_under(std::uint32_t* to, int pitch) {
  const int across = tiles_across();
  for (size_t i = 0; i < saved_tiles_.size(); ++i)
    if (saved_tiles_[i]) copy_tile(static_cast<int>(i % across), static_cast<int>(i / across), to, pitch, room_pic_.px.data(), room_pic_.w);
}

// One tile of the game's picture from one copy of it to another (each given where the picture
// starts, with its pitch).
void SoftwareRenderer::copy_tile(int tx, int ty, std::uint32_t* to, int to_pitch, const std::uint32_t* from, int from_pitch) {
  const int x = tx * kTile, y = ty * kTile;
  const int w = std::min(kTile, room_pic_.w - x), h = std::min(kTile, room_pic_.h - y);
  for (int r = 0; r < h; ++r)
    std::memcpy(to + static_cast<size_t>(y + r) * to_pitch + x, from + static_cast<size_t>(y + r) * from_pitch + x, static_cast<size_t>(w) * 4);
}

void SoftwareRenderer::begin_gui() {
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
}

void SoftwareRenderer::end_frame() {
  target_stack_.clear();
  cur_px_ = soft::Pixels{};
  blend_ = Blend::normal;
  if (!offscreen_ && soft_out_)
    if (SDL_Window* w = SDL_RenderGetWindow(r_)) SDL_UpdateWindowSurface(w);
}

void SoftwareRenderer::targets_lost() {
  room_valid_ = false;
  for (auto& [id, s] : surfaces_) s.soft = soft::Picture{};
  target_stack_.clear();
  cur_px_ = soft::Pixels{};
}

void SoftwareRenderer::device_lost() {
  targets_lost();
  versions_.clear();
  forget_pictures();
  fonts_->textures_lost();
}

// ---- drawing ----

void SoftwareRenderer::copy_box(Picture& pic, const SDL_Rect& part, const SDL_FRect& dst, bool flip_x, bool flip_y, Colour c,
                                double alpha) {
  blit(static_cast<SoftPicture&>(pic), part, SDL_Rect{int(dst.x), int(dst.y), int(dst.w), int(dst.h)}, flip_x, flip_y, c, alpha);
}

void SoftwareRenderer::copy_quad(Picture& pic, double sx, double sy, double sw, double sh, const float (&o)[8], SDL_Color sc) {
  auto& p = static_cast<SoftPicture&>(pic);
  p.drawn = frames_;
  const int tw = p.w, th = p.h;
  float u0 = float(sx / tw), v0 = float(sy / th), u1 = float((sx + sw) / tw), v1 = float((sy + sh) / th);
  const float uv[8] = {u0 * tw, v0 * th, u1 * tw, v0 * th, u1 * tw, v1 * th, u0 * tw, v1 * th};
  const SDL_Color col[4] = {sc, sc, sc, sc};
  if (const soft::Picture* px = pixels_of(p)) soft_quad(px, o, uv, col);
}

// The part of a picture onto whole pixels. A picture of one colour is a filled box; one drawn
// stretched, mirrored or tinted the same way as in the frame before is drawn from a version made
// for it; anything else is drawn directly.
void SoftwareRenderer::blit(SoftPicture& p, const SDL_Rect& part, const SDL_Rect& dst, bool flip_x, bool flip_y, Colour c, double alpha) {
  p.drawn = frames_;
  if (!cur_px_.px || dst.w <= 0 || dst.h <= 0 || part.w <= 0 || part.h <= 0) return;
  const soft::Picture& pic = p.soft;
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
  if (p.versioned && !(as_is && plain)) {
    // Kept versions are drawn without the picture's own pixels (which may have been let go);
    // making one needs them. A tint is often a flicker: it gets a version of its own once it
    // has held for a while; a size, once it has held for two frames.
    auto draw = [&](const soft::Picture* v, soft::Tint t) {
      soft::blit(cur_px_, *v, 0, 0, v->w, v->h, dst.x, dst.y, t, m);
      return true;
    };
    auto version = [&](const soft::VersionKey& k, int steady, soft::Tint t) {
      if (const soft::Picture* v = versions_.find(k)) return draw(v, t);
      if (versions_.wanted(k, steady) && pixels_of(p))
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
  if (!pixels_of(p)) return;
  if (as_is) soft::blit(cur_px_, pic, part.x, part.y, part.w, part.h, dst.x, dst.y, tint, m);
  else soft::blit_scaled(cur_px_, pic, part.x, part.y, part.w, part.h, dst.x, dst.y, dst.w, dst.h, flip_x, flip_y, tint, m, p.smooth);
}

void SoftwareRenderer::soft_quad(const soft::Picture* pic, const float (&o)[8], const float (&uv)[8], const SDL_Color (&col)[4]) {
  if (!cur_px_.px) return;
  save_under(std::min({o[0], o[2], o[4], o[6]}), std::min({o[1], o[3], o[5], o[7]}), std::max({o[0], o[2], o[4], o[6]}),
             std::max({o[1], o[3], o[5], o[7]}));
  soft::Corner k[4];
  for (int i = 0; i < 4; ++i)
    k[i] = soft::Corner{o[2 * i], o[2 * i + 1], float(col[i].r), float(col[i].g), float(col[i].b), float(col[i].a), uv[2 * i], uv[2 * i + 1]};
  soft::triangle(cur_px_, k[0], k[1], k[2], pic, soft_mode());
  soft::triangle(cur_px_, k[0], k[2], k[3], pic, soft_mode());
}

void SoftwareRenderer::fill_box(const SDL_FRect& r, SDL_Color sc) {
  if (!cur_px_.px) return;
  const int fx = int(r.x), fy = int(r.y), fw = std::max(int(r.w), 1), fh = std::max(int(r.h), 1);
  save_under(fx, fy, fx + fw, fy + fh);
  soft::fill(cur_px_, fx, fy, fw, fh, (std::uint32_t(sc.a) << 24) | (std::uint32_t(sc.r) << 16) | (std::uint32_t(sc.g) << 8) | sc.b,
             soft_mode());
}

void SoftwareRenderer::fill_quad(const float (&o)[8], SDL_Color sc) {
  const float uv[8] = {};
  const SDL_Color col[4] = {sc, sc, sc, sc};
  soft_quad(nullptr, o, uv, col);
}

void SoftwareRenderer::triangles(std::span<const SDL_Vertex> strip) {
  if (!cur_px_.px) return;
  float x0 = strip[0].position.x, x1 = x0, y0 = strip[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : strip) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  save_under(x0, y0, x1, y1);
  auto corner = [&](const SDL_Vertex& v) {
    return soft::Corner{v.position.x, v.position.y, float(v.color.r), float(v.color.g), float(v.color.b), float(v.color.a), 0, 0};
  };
  for (size_t i = 0; i + 2 < strip.size(); ++i)
    soft::triangle(cur_px_, corner(strip[i]), corner(strip[i + 1]), corner(strip[i + 2]), nullptr, soft_mode());
}

// ---- text ----

// A font's atlas as a picture, drawn from the atlas's own pixels.
SoftwareRenderer::SoftPicture* SoftwareRenderer::glyph_sheet(int font) {
  SDL_Surface* s = fonts_->sheet(font);
  if (!xrgb_words(s) || s->pitch != s->w * 4) return nullptr;
  SoftPicture& sheet = sheets_[font == 1 ? 1 : 0];
  sheet.w = sheet.soft.w = s->w;
  sheet.h = sheet.soft.h = s->h;
  sheet.soft.outside = static_cast<const std::uint32_t*>(s->pixels);
  sheet.versioned = sheet.smooth = sheet.table = false;
  return &sheet;
}

bool SoftwareRenderer::glyphs_ready(int font) {
  sheet_ = glyph_sheet(font);
  return sheet_ != nullptr;
}

void SoftwareRenderer::glyph_box(int, const SDL_Rect& src, const float (&o)[8], Colour c, double alpha) {
  blit(*sheet_, src, SDL_Rect{int(o[0]), int(o[1]), int(o[2] - o[0]), int(o[7] - o[1])}, false, false, c, alpha);
}

void SoftwareRenderer::glyph_quad(int, const SDL_Rect& src, const float (&o)[8], const SDL_Color (&col)[4]) {
  const float uv[8] = {float(src.x), float(src.y), float(src.x + src.w), float(src.y),
                       float(src.x + src.w), float(src.y + src.h), float(src.x), float(src.y + src.h)};
  soft_quad(&sheet_->soft, o, uv, col);
}

// ---- off-screen pictures ----

int SoftwareRenderer::surface_create(int w, int h) {
  int id = next_surface_++;
  SoftPicture& s = surfaces_[id];
  s.w = s.soft.w = std::max(1, w);
  s.h = s.soft.h = std::max(1, h);
  s.soft.px.assign(static_cast<size_t>(s.w) * s.h, 0u);
  s.versioned = s.smooth = s.table = false;
  return id;
}

SdlRenderer::Picture* SoftwareRenderer::surface_picture(int id) {
  auto it = surfaces_.find(id);
  return it != surfaces_.end() && !it->second.soft.px.empty() ? &it->second : nullptr;
}

bool SoftwareRenderer::surface_exists(int id) { return surface_picture(id) != nullptr; }

void SoftwareRenderer::surface_free(int id) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end()) return;
  // Drawing into it ends with it.
  while (cur_px_.px && cur_px_.px == it->second.soft.px.data() && !target_stack_.empty()) surface_reset_target();
  surfaces_.erase(it);
}

void SoftwareRenderer::surface_copy_room(int id) {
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
}

bool SoftwareRenderer::surface_set_target(int id) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || it->second.soft.px.empty()) return false;
  soft::Picture& sp = it->second.soft;
  target_stack_.push_back(Target{xf_, cur_px_});
  cur_px_ = soft::Pixels{sp.px.data(), sp.w, sp.h, sp.w};
  cur_px_.clip_all();
  xf_ = Xform{};
  return true;
}

void SoftwareRenderer::surface_reset_target() {
  if (target_stack_.empty()) return;
  Target t = target_stack_.back();
  target_stack_.pop_back();
  xf_ = t.xf;
  cur_px_ = t.px;
}

}  // namespace rt::sdl
