#include "runtime/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "runtime/sdl/accelerated_renderer.h"
#include "runtime/sdl/png.h"
#include "runtime/sdl/sdl_text.h"
#include "runtime/sdl/software_renderer.h"

namespace rt::sdl {
namespace {

constexpr double kPi = 3.14159265358979323846;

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

SDL_Color sdl_colour(Colour c, double alpha) {
  auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255.0));
  return SDL_Color{static_cast<Uint8>(colour_red(c)), static_cast<Uint8>(colour_green(c)), static_cast<Uint8>(colour_blue(c)), a};
}

std::unique_ptr<SdlRenderer> make_renderer(SDL_Renderer* r, bool offscreen, SDL_Surface* output) {
  SDL_RendererInfo info;
  const bool software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (software && SoftwareRenderer::can_draw_on(r, offscreen, output)) return std::make_unique<SoftwareRenderer>(r, offscreen, output);
  return std::make_unique<AcceleratedRenderer>(r, offscreen);
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, bool offscreen) : r_(r), offscreen_(offscreen), fonts_(std::make_unique<FontCache>(r)) {}

SdlRenderer::~SdlRenderer() = default;

double SdlRenderer::aspect() const {
  int w = 0, h = 0;
  output_size(w, h);
  return double(h) / std::max(1, w);
}

void SdlRenderer::output_to_screen(double ox, double oy, double& fx, double& fy) const {
  fx = gui_rect_.w > 0 ? (ox - gui_rect_.x) / gui_rect_.w : 0;
  fy = gui_rect_.h > 0 ? (oy - gui_rect_.y) / gui_rect_.h : 0;
}

// The output as drawn, read back through SDL's renderer.
bool SdlRenderer::screenshot(const std::string& png_path) {
  int w = 0, h = 0;
  output_size(w, h);
  SDL_Texture* keep = SDL_GetRenderTarget(r_);
  SDL_SetRenderTarget(r_, nullptr);
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4);
  bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4) == 0;
  SDL_SetRenderTarget(r_, keep);
  if (!ok) return false;
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  std::string err;
  return write_png(png_path, w, h, rgba.data(), err);
}

// ---- the picture table ----

Image SdlRenderer::paint(const PictureOf& of) {
  Image img;
  if (of.sprite >= 0) {
    const SpriteInfo* info = sprite_get(of.sprite);
    if (info && info->paint) img = info->paint(of.frame);
  } else if (const BackgroundInfo* info = background_get(of.background); info && info->paint) {
    img = info->paint();
  }
  return img;
}

SdlRenderer::Picture* SdlRenderer::picture_of(Entry& e, const PictureOf& of) {
  if (e.pic || e.failed) return e.pic.get();
  Image img = paint(of);
  if (img.width <= 0 || img.height <= 0) {
    e.failed = true;
    return nullptr;
  }
  e.pic = make_picture(std::move(img), of);
  return e.pic.get();
}

SdlRenderer::Picture* SdlRenderer::sprite_picture(int spr, int frame) {
  const SpriteInfo* info = sprite_get(spr);
  if (!info) return nullptr;
  int n = std::max(1, info->frames);
  frame = ((frame % n) + n) % n;
  return picture_of(sprites_[static_cast<long long>(spr) * 65536 + frame], PictureOf{spr, frame, -1});
}

SdlRenderer::Picture* SdlRenderer::background_picture(int bg) {
  if (!background_get(bg)) return nullptr;
  return picture_of(backgrounds_[bg], PictureOf{-1, 0, bg});
}

void SdlRenderer::forget_pictures() {
  sprites_.clear();
  backgrounds_.clear();
}

// ---- transforms ----

void SdlRenderer::view_transform(double px, double py, double pw, double ph) {
  const FrameSetup& fs = fs_;
  double vw = fs.view_w > 0 ? fs.view_w : 1, vh = fs.view_h > 0 ? fs.view_h : 1;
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

void SdlRenderer::set_blend(Blend b) { blend_ = b; }

// ---- quads ----

void SdlRenderer::quad(Picture& p, double sx, double sy, double sw, double sh, const double (&q)[8], Colour c, double alpha) {
  const int tw = p.w, th = p.h;
  if (alpha <= 0 || tw <= 0 || th <= 0 || sw <= 0 || sh <= 0) return;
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
    copy_box(p, part, snapped(x0, y0, x1, y1), o[2] < o[0], o[7] < o[1], c, alpha);
    return;
  }
  copy_quad(p, sx, sy, sw, sh, o, sdl_colour(c, alpha));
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
    fill_box(snapped(x0, y0, x1, y1), sc);
    return;
  }
  fill_quad(o, sc);
}

// The part (left, top, w, h) of a picture whose table size is W x H, its top-left at (x, y):
// clipped to the picture, the drawn place moving with it. The painted picture may differ in
// size from the table.
void SdlRenderer::part(Picture& p, double W, double H, double left, double top, double w, double h, double x, double y, double xscale,
                       double yscale, Colour c, double alpha) {
  if (left < 0) { x -= left * xscale; w += left; left = 0; }
  if (top < 0) { y -= top * yscale; h += top; top = 0; }
  w = std::min(w, W - left);
  h = std::min(h, H - top);
  if (w <= 0 || h <= 0) return;
  const double kx = p.w / W, ky = p.h / H;
  double q[8];
  rect_quad(q, x, y, x + w * xscale, y + h * yscale);
  quad(p, left * kx, top * ky, w * kx, h * ky, q, c, alpha);
}

void SdlRenderer::sprite(int spr, int frame, double x, double y, double xscale, double yscale, double angle, Colour c, double alpha) {
  const SpriteInfo* info = sprite_get(spr);
  if (!info || alpha <= 0 || xscale == 0 || yscale == 0) return;
  Picture* p = sprite_picture(spr, frame);
  if (!p) return;
  // The painted picture may differ in size from the table; map it onto the table's box.
  double l = -info->xorigin * xscale, r = (info->width - info->xorigin) * xscale;
  double t = -info->yorigin * yscale, b = (info->height - info->yorigin) * yscale;
  double q[8];
  rect_quad(q, l, t, r, b);
  place(q, x, y, angle);
  quad(*p, 0, 0, p->w, p->h, q, c, alpha);
}

void SdlRenderer::sprite_part(int spr, int frame, double left, double top, double w, double h, double x, double y, double xscale, double yscale, Colour c, double alpha) {
  const SpriteInfo* info = sprite_get(spr);
  if (!info || alpha <= 0) return;
  Picture* p = sprite_picture(spr, frame);
  if (!p) return;
  part(*p, info->width, info->height, left, top, w, h, x, y, xscale, yscale, c, alpha);
}

void SdlRenderer::sprite_pos(int spr, int frame, const double (&xy)[8], double alpha) {
  Picture* p = sprite_picture(spr, frame);
  if (!p) return;
  quad(*p, 0, 0, p->w, p->h, xy, c_white, alpha);
}

void SdlRenderer::background(int bg, double left, double top, double w, double h, double x, double y, double xscale, double yscale, Colour c, double alpha) {
  const BackgroundInfo* info = background_get(bg);
  if (!info || alpha <= 0) return;
  Picture* p = background_picture(bg);
  if (!p) return;
  if (w < 0 || h < 0) { left = 0; top = 0; w = info->width; h = info->height; }
  Picture& shown = tinted_background(*p, c, alpha);
  part(shown, info->width, info->height, left, top, w, h, x, y, xscale, yscale, c, alpha);
}

void SdlRenderer::surface_draw(int id, double x, double y, double xscale, double yscale, Colour c, double alpha) {
  Picture* p = surface_picture(id);
  if (!p) return;
  double q[8];
  rect_quad(q, x, y, x + p->w * xscale, y + p->h * yscale);
  quad(*p, 0, 0, p->w, p->h, q, c, alpha);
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
  triangles(verts_);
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
  // Glyphs met for the first time are rendered into the atlas while measuring above.
  bool glyphs = !boxes && glyphs_ready(font);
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
      if (g->src.w > 0 && glyphs) {
        double gx0 = pen + g->offset_x, gy0 = ly, gx1 = gx0 + g->src.w, gy1 = gy0 + g->src.h;
        float o[8];
        to_world(gx0, gy0, o[0], o[1]);
        to_world(gx1, gy0, o[2], o[3]);
        to_world(gx1, gy1, o[4], o[5]);
        to_world(gx0, gy1, o[6], o[7]);
        bool aligned = o[1] == o[3] && o[2] == o[4] && o[5] == o[7] && o[6] == o[0] && o[2] > o[0] && o[7] > o[1];
        if (aligned && one_colour) {
          glyph_box(font, g->src, o, st.c1, st.alpha);
        } else {
          const SDL_Color col[4] = {sdl_colour(corner(gx0, gy0), st.alpha), sdl_colour(corner(gx1, gy0), st.alpha),
                                    sdl_colour(corner(gx1, gy1), st.alpha), sdl_colour(corner(gx0, gy1), st.alpha)};
          glyph_quad(font, g->src, o, col);
        }
      }
      pen += g->advance;
    }
    // A glyph rendered for the first time in this line goes up before the next line is drawn.
    if (!boxes) glyphs = glyphs_ready(font);
  }
}

}  // namespace rt::sdl
