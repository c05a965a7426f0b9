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

bool xrgb_words(const SDL_Surface* s) {
  return s && s->format && s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u && s->format->Gmask == 0x0000FF00u &&
         s->format->Bmask == 0x000000FFu && s->pitch % 4 == 0 && !SDL_MUSTLOCK(s) && s->pixels;
}

SDL_Surface* output_of(SDL_Renderer* r, bool offscreen, SDL_Surface* output) {
  if (!output && !offscreen)
    if (SDL_Window* w = SDL_RenderGetWindow(r)) return SDL_GetWindowSurface(w);
  return output;
}

soft::Tint tint_of(SDL_Color c) { return soft::Tint{c.r, c.g, c.b, c.a}; }

}  // namespace

bool SoftwareRenderer::can_draw_on(SDL_Renderer* r, bool offscreen, SDL_Surface* output) {
  return xrgb_words(output_of(r, offscreen, output));
}

SoftwareRenderer::SoftwareRenderer(SDL_Renderer* r, bool offscreen, SDL_Surface* output) : SdlRenderer(r, offscreen), output_(output) {
#if defined(__GLIBC__)
  // Pictures and their copies of 256 KB and more get mappings of their own, given back to the
  // system as soon as they are freed (glibc would otherwise raise that bound as large blocks
  // are freed, and keep them in its heap).
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
  reach_output();
}

SoftwareRenderer::~SoftwareRenderer() = default;

bool SoftwareRenderer::reach_output() {
  SDL_Surface* s = output_of(r_, offscreen_, output_);
  if (!xrgb_words(s)) {
    out_ = soft::Target{};
    out_image_.reset();
    return false;
  }
  soft_out_ = s;
  auto* px = static_cast<std::uint32_t*>(s->pixels);
  if (!out_image_ || out_.px != px || out_.w != s->w || out_.h != s->h || out_.pitch != s->pitch / 4) {
    // The window's picture is new (made again when the window is resized): pixman's view of it too.
    out_image_ = soft::image_of(px, s->w, s->h, s->pitch / 4, PIXMAN_x8r8g8b8);
    out_ = soft::Target{px, s->w, s->h, s->pitch / 4, out_image_.get()};
  }
  out_.clip_all();
  return true;
}

void SoftwareRenderer::output_size(int& w, int& h) const {
  w = h = 0;
  if (out_.w > 0 && out_.h > 0) { w = out_.w; h = out_.h; return; }  // as of this frame
  if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) { w = 576; h = 1024; }
}

soft::Mode SoftwareRenderer::mode() const {
  // The custom blend has no software form; adding the light stands in for it, as in SDL's.
  return blend_ == Blend::normal ? soft::Mode::blend : soft::Mode::add;
}

// ---- pictures ----

soft::Picture SoftwareRenderer::picture_from(Image img) {
  if (img.pixels.size() != static_cast<size_t>(img.width) * img.height) return soft::Picture{};
  for (std::uint32_t& v : img.pixels) v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);  // 0xAABBGGRR -> 0xAARRGGBB
  return soft::Picture(img.width, img.height, img.pixels);
}

std::unique_ptr<SdlRenderer::Picture> SoftwareRenderer::make_picture(Image img, const PictureOf& of) {
  auto p = std::make_unique<SoftPicture>();
  p->of = of;
  p->pic = picture_from(std::move(img));
  if (p->pic.empty()) return p;  // w = 0: drawn as nothing
  p->w = p->pic.w;
  p->h = p->pic.h;
  p->drawn = p->read = frames_;
  ++textures_made_;
  painted_ = true;
  return p;
}

const soft::Picture* SoftwareRenderer::pixels_of(SoftPicture& p) {
  p.drawn = p.read = frames_;
  if (p.pic.empty() && p.w > 0 && (p.of.sprite >= 0 || p.of.background >= 0)) {  // let go of, and wanted again
    p.pic = picture_from(paint(p.of));
    ++textures_made_;
    painted_ = true;
  }
  return p.pic.empty() ? nullptr : &p.pic;
}

void SoftwareRenderer::let_go_of_unused() {
#if defined(__GLIBC__)
  // Large blocks freed (a picture's pixels painted, converted and let go) go back to the system.
  if (painted_) malloc_trim(0);
#endif
  painted_ = false;
  if (frames_ % 64 != 0) return;
  constexpr size_t kLarge = size_t{256} << 10;
  bool dropped = false;
  each_picture([&](Picture& pic) {
    auto& p = static_cast<SoftPicture&>(pic);
    const size_t before = p.stretches.bytes();
    p.stretches.let_go(frames_);
    dropped |= p.stretches.bytes() < before;
    if (p.pic.empty() || p.pic.px.size() * 4 < kLarge || p.pic.uniform || p.read + kUnusedFrames >= frames_) return;
    // Not drawn at all for a while: it and its copies go; drawn only through its copies: its
    // own pixels go (painted again if a copy of another size is wanted).
    p.pic = soft::Picture{};
    if (p.drawn + kUnusedFrames < frames_) p.stretches = soft::Stretches{};
    dropped = true;
  });
  if (dropped) painted_ = true;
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
  if (room_w_ != w || room_h_ != h) {
    room_w_ = w;
    room_h_ = h;
    room_px_.assign(static_cast<size_t>(w) * h, 0xFF000000u);
    room_valid_ = false;
  }
  saved_tiles_.resize(static_cast<size_t>(tiles_across()) * ((h + kTile - 1) / kTile), 0);
  cur_ = soft::Target{};
  if (soft_out_) {
    const std::uint32_t black = 0xFF000000u;  // the bars
    soft::fill(out_, 0, 0, ow, picture_.y, black, soft::Mode::copy);
    soft::fill(out_, 0, picture_.y + h, ow, oh - (picture_.y + h), black, soft::Mode::copy);
    soft::fill(out_, 0, picture_.y, picture_.x, h, black, soft::Mode::copy);
    soft::fill(out_, picture_.x + w, picture_.y, ow - (picture_.x + w), h, black, soft::Mode::copy);
    cur_ = out_;
    cur_.set_clip(picture_.x, picture_.y, w, h);
    if (fs.clear || !room_valid_) {
      const Colour c = fs.clear ? fs.clear_colour : c_black;
      soft::fill(cur_, picture_.x, picture_.y, w, h, 0xFF000000u | (colour_red(c) << 16) | (colour_green(c) << 8) | colour_blue(c),
                 soft::Mode::copy);
    } else {
      restore_under(picture_on_output(), out_.pitch);  // the last frame's room, without its GUI layer
    }
  }
  std::fill(saved_tiles_.begin(), saved_tiles_.end(), 0);
  gui_drawn_ = false;
  ++frames_;
  let_go_of_unused();
  view_transform(picture_.x, picture_.y, picture_.w, picture_.h);
}

// GUI layer: before the box (x0, y0)-(x1, y1) of the output is drawn over, the room's pixels in
// the tiles it touches are saved into the room picture.
void SoftwareRenderer::save_under(int x0, int y0, int x1, int y1) {
  if (!gui_drawn_ || !cur_.px || cur_.px != out_.px || room_px_.empty()) return;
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
      copy_tile(tx, ty, room_px_.data(), room_w_, picture_on_output(), out_.pitch);
    }
}

// save_under for the box round free corners.
void SoftwareRenderer::save_under(const float (&o)[8]) {
  save_under(static_cast<int>(std::floor(std::min({o[0], o[2], o[4], o[6]}))), static_cast<int>(std::floor(std::min({o[1], o[3], o[5], o[7]}))),
             static_cast<int>(std::ceil(std::max({o[0], o[2], o[4], o[6]}))) + 1,
             static_cast<int>(std::ceil(std::max({o[1], o[3], o[5], o[7]}))) + 1);
}

// Puts the room's saved tiles on `to` (w a row, `pitch` apart) where the picture starts.
void SoftwareRenderer::restore_under(std::uint32_t* to, int pitch) {
  const int across = tiles_across();
  for (size_t i = 0; i < saved_tiles_.size(); ++i)
    if (saved_tiles_[i]) copy_tile(static_cast<int>(i % across), static_cast<int>(i / across), to, pitch, room_px_.data(), room_w_);
}

// One tile of the game's picture from one copy of it to another (each given where the picture
// starts, with its pitch).
void SoftwareRenderer::copy_tile(int tx, int ty, std::uint32_t* to, int to_pitch, const std::uint32_t* from, int from_pitch) {
  const int x = tx * kTile, y = ty * kTile;
  const int w = std::min(kTile, room_w_ - x), h = std::min(kTile, room_h_ - y);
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
  cur_ = soft::Target{};
  if (soft_out_) {
    cur_ = out_;
    cur_.set_clip(picture_.x, picture_.y, picture_.w, picture_.h);
  }
  gui_transform(ow, oh);
}

void SoftwareRenderer::end_frame() {
  target_stack_.clear();
  cur_ = soft::Target{};
  blend_ = Blend::normal;
  if (!offscreen_ && soft_out_)
    if (SDL_Window* w = SDL_RenderGetWindow(r_)) SDL_UpdateWindowSurface(w);
}

void SoftwareRenderer::targets_lost() {
  room_valid_ = false;
  for (auto& [id, s] : surfaces_) s.pic = soft::Picture{};
  target_stack_.clear();
  cur_ = soft::Target{};
}

void SoftwareRenderer::device_lost() {
  targets_lost();
  forget_pictures();
  fonts_->textures_lost();
}

// ---- drawing ----

void SoftwareRenderer::copy_box(Picture& pic, const SDL_Rect& part, const SDL_FRect& dst, bool flip_x, bool flip_y, Colour c,
                                double alpha) {
  if (!cur_.px) return;
  auto& p = static_cast<SoftPicture&>(pic);
  const soft::Box to{int(dst.x), int(dst.y), int(dst.w), int(dst.h)};
  const soft::Box from{part.x, part.y, part.w, part.h};
  const soft::Tint tint = tint_of(sdl_colour(c, alpha));
  if (p.smooth && (part.w != to.w || part.h != to.h))
    if (const soft::Stretches::Copy* copy = p.stretches.find(from, to.w, to.h, frames_)) {
      // Its copy stretched to this size: the picture's own pixels are not needed.
      p.drawn = frames_;
      save_under(to.x, to.y, to.x + to.w, to.y + to.h);
      soft::blit_copy(cur_, *copy, to, flip_x, flip_y, tint, mode());
      return;
    }
  const soft::Picture* px = pixels_of(p);
  if (!px) return;
  save_under(to.x, to.y, to.x + to.w, to.y + to.h);
  soft::blit(cur_, *px, from, to, flip_x, flip_y, tint, mode(), p.smooth, soft::Kept{p.smooth ? &p.stretches : nullptr, frames_});
}

void SoftwareRenderer::copy_quad(Picture& pic, double sx, double sy, double sw, double sh, const float (&o)[8], SDL_Color sc) {
  auto& p = static_cast<SoftPicture&>(pic);
  if (!cur_.px || !pixels_of(p)) return;
  if (soft::parallelogram(o)) {  // turned, skewed or mirrored: an affine map of the picture
    save_under(o);
    soft::affine(cur_, p.pic, sx, sy, sw, sh, o, tint_of(sc), mode(), false);
    return;
  }
  // On free corners: two triangles, each its own map of the picture, as SDL's geometry draws them.
  const int tw = p.w, th = p.h;
  float u0 = float(sx / tw), v0 = float(sy / th), u1 = float((sx + sw) / tw), v1 = float((sy + sh) / th);
  const float uv[8] = {u0 * tw, v0 * th, u1 * tw, v0 * th, u1 * tw, v1 * th, u0 * tw, v1 * th};
  const SDL_Color col[4] = {sc, sc, sc, sc};
  const soft::Texels tex{p.pic.px.data(), p.pic.w, p.pic.h, p.pic.w, false};
  soft_quad(&tex, o, uv, col);
}

void SoftwareRenderer::soft_quad(const soft::Texels* tex, const float (&o)[8], const float (&uv)[8], const SDL_Color (&col)[4]) {
  if (!cur_.px) return;
  save_under(o);
  soft::Corner k[4];
  for (int i = 0; i < 4; ++i)
    k[i] = soft::Corner{o[2 * i], o[2 * i + 1], float(col[i].r), float(col[i].g), float(col[i].b), float(col[i].a), uv[2 * i], uv[2 * i + 1]};
  soft::triangle(cur_, k[0], k[1], k[2], tex, mode());
  soft::triangle(cur_, k[0], k[2], k[3], tex, mode());
}

void SoftwareRenderer::fill_box(const SDL_FRect& r, SDL_Color sc) {
  if (!cur_.px) return;
  const int fx = int(r.x), fy = int(r.y), fw = std::max(int(r.w), 1), fh = std::max(int(r.h), 1);
  save_under(fx, fy, fx + fw, fy + fh);
  soft::fill(cur_, fx, fy, fw, fh, (std::uint32_t(sc.a) << 24) | (std::uint32_t(sc.r) << 16) | (std::uint32_t(sc.g) << 8) | sc.b, mode());
}

void SoftwareRenderer::fill_quad(const float (&o)[8], SDL_Color sc) {
  const float uv[8] = {};
  const SDL_Color col[4] = {sc, sc, sc, sc};
  soft_quad(nullptr, o, uv, col);
}

void SoftwareRenderer::triangles(std::span<const SDL_Vertex> strip) {
  if (!cur_.px) return;
  float x0 = strip[0].position.x, x1 = x0, y0 = strip[0].position.y, y1 = y0;
  for (const SDL_Vertex& v : strip) {
    x0 = std::min(x0, v.position.x);
    x1 = std::max(x1, v.position.x);
    y0 = std::min(y0, v.position.y);
    y1 = std::max(y1, v.position.y);
  }
  const float box[8] = {x0, y0, x1, y0, x1, y1, x0, y1};
  save_under(box);
  auto corner = [&](const SDL_Vertex& v) {
    return soft::Corner{v.position.x, v.position.y, float(v.color.r), float(v.color.g), float(v.color.b), float(v.color.a), 0, 0};
  };
  for (size_t i = 0; i + 2 < strip.size(); ++i)
    soft::triangle(cur_, corner(strip[i]), corner(strip[i + 1]), corner(strip[i + 2]), nullptr, mode());
}

// ---- text ----

// A font's atlas (white glyphs on clear), as a mask for pixman and as texels, straight from the
// atlas's own pixels.
SoftwareRenderer::Sheet* SoftwareRenderer::glyph_sheet(int font) {
  SDL_Surface* s = fonts_->sheet(font);
  if (!xrgb_words(s)) return nullptr;
  Sheet& sheet = sheets_[font == 1 ? 1 : 0];
  if (sheet.pixels != s->pixels || !sheet.mask) {
    auto* px = static_cast<std::uint32_t*>(s->pixels);
    sheet.pixels = s->pixels;
    sheet.mask = soft::image_of(px, s->w, s->h, s->pitch / 4);
    sheet.texels = soft::Texels{px, s->w, s->h, s->pitch / 4, true};
  }
  return &sheet;
}

bool SoftwareRenderer::glyphs_ready(int font) {
  sheet_ = glyph_sheet(font);
  return sheet_ != nullptr;
}

void SoftwareRenderer::glyph_box(int, const SDL_Rect& src, const float (&o)[8], Colour c, double alpha) {
  if (!cur_.px) return;
  const soft::Box to{int(o[0]), int(o[1]), int(o[2] - o[0]), int(o[7] - o[1])};
  save_under(to.x, to.y, to.x + to.w, to.y + to.h);
  soft::mask_blit(cur_, sheet_->mask.get(), soft::Box{src.x, src.y, src.w, src.h}, to, tint_of(sdl_colour(c, alpha)), mode());
}

void SoftwareRenderer::glyph_quad(int, const SDL_Rect& src, const float (&o)[8], const SDL_Color (&col)[4]) {
  const float uv[8] = {float(src.x), float(src.y), float(src.x + src.w), float(src.y),
                       float(src.x + src.w), float(src.y + src.h), float(src.x), float(src.y + src.h)};
  soft_quad(&sheet_->texels, o, uv, col);
}

// ---- off-screen pictures ----

int SoftwareRenderer::surface_create(int w, int h) {
  int id = next_surface_++;
  SoftPicture& s = surfaces_[id];
  s.w = std::max(1, w);
  s.h = std::max(1, h);
  s.pic = soft::Picture(s.w, s.h);
  s.smooth = false;
  return id;
}

SdlRenderer::Picture* SoftwareRenderer::surface_picture(int id) {
  auto it = surfaces_.find(id);
  return it != surfaces_.end() && !it->second.pic.empty() ? &it->second : nullptr;
}

bool SoftwareRenderer::surface_exists(int id) { return surface_picture(id) != nullptr; }

void SoftwareRenderer::surface_free(int id) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end()) return;
  // Drawing into it ends with it.
  while (cur_.px && cur_.px == it->second.pic.px.data() && !target_stack_.empty()) surface_reset_target();
  surfaces_.erase(it);
}

void SoftwareRenderer::surface_copy_room(int id) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || it->second.pic.empty() || !room_valid_ || !soft_out_ || room_px_.empty()) return;
  // The room as drawn: its place on the output, with what the GUI layer covered put back.
  soft::Picture still(room_w_, room_h_, PIXMAN_x8r8g8b8);
  for (int r = 0; r < room_h_; ++r)
    std::memcpy(still.px.data() + static_cast<size_t>(r) * room_w_, picture_on_output() + static_cast<size_t>(r) * out_.pitch,
                static_cast<size_t>(room_w_) * 4);
  if (gui_drawn_) restore_under(still.px.data(), room_w_);
  soft::Picture& sp = it->second.pic;
  soft::Target to = sp.target();
  // The room's picture is the view seen at the size it is shown at; the off-screen picture is
  // made at the view's size, so the copy is fitted to it.
  soft::blit(to, still, soft::Box{0, 0, still.w, still.h}, soft::Box{0, 0, sp.w, sp.h}, false, false, soft::Tint{}, soft::Mode::copy, false);
}

bool SoftwareRenderer::surface_set_target(int id) {
  auto it = surfaces_.find(id);
  if (it == surfaces_.end() || it->second.pic.empty()) return false;
  target_stack_.push_back(Target{xf_, cur_});
  cur_ = it->second.pic.target();
  xf_ = Xform{};
  return true;
}

void SoftwareRenderer::surface_reset_target() {
  if (target_stack_.empty()) return;
  Target t = target_stack_.back();
  target_stack_.pop_back();
  xf_ = t.xf;
  cur_ = t.to;
}

}  // namespace rt::sdl
