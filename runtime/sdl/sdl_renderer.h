// The desktop renderers: what the accelerated one (accelerated_renderer.h: SDL's textures) and the
// software one (software_renderer.h: straight into the output's pixels) share. This part places
// everything the game draws on the output: pictures found in (or painted into) the picture
// table, the room seen through its view and the GUI layer fitted inside the game's picture, text
// laid out in lines, boxes and lines as quads, upright quads snapped to whole pixels. What is left
// to a backend is drawing a picture's part on a box or on free corners, filling a box or a quad,
// a strip of coloured triangles, and glyphs from a font's atlas.
//
// make_renderer picks the backend.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/assets.h"
#include "runtime/draw.h"

namespace rt::sdl {

class FontCache;

// A 2D affine map: (x, y) -> (a x + b y + tx, c x + d y + ty).
struct Xform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  void apply(double x, double y, float& ox, float& oy) const {
    ox = static_cast<float>(a * x + b * y + tx);
    oy = static_cast<float>(c * x + d * y + ty);
  }
  bool axis_aligned() const { return b == 0 && c == 0; }
};

// Where a picture of w x h lands when fitted into an output of ow x oh, centred.
SDL_FRect fit_rect(int w, int h, int ow, int oh);
// The same place on whole pixels: the game's picture on the output, with bars around it.
SDL_Rect picture_rect(int w, int h, int ow, int oh);

// SDL's colour for a colour and an alpha (an alpha above 1 is opaque).
SDL_Color sdl_colour(Colour c, double alpha);

class SdlRenderer : public Renderer {
 public:
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  bool headless() const override { return offscreen_; }

  void sprite(int spr, int frame, double x, double y, double xscale, double yscale, double angle, Colour c, double alpha) override;
  void sprite_part(int spr, int frame, double left, double top, double w, double h, double x, double y, double xscale, double yscale, Colour c, double alpha) override;
  void sprite_pos(int spr, int frame, const double (&xy)[8], double alpha) override;
  void background(int bg, double left, double top, double w, double h, double x, double y, double xscale, double yscale, Colour c, double alpha) override;
  void triangle_strip(std::span<const Vertex> vertices) override;
  void rectangle(double x1, double y1, double x2, double y2, Colour c, double alpha, bool outline) override;
  void line(double x1, double y1, double x2, double y2, double width, Colour c, double alpha) override;
  void text(double x, double y, std::string_view text, const TextStyle& style) override;
  double text_width(int font, std::string_view text, double sep, double wrap) override;
  double text_height(int font, std::string_view text, double sep, double wrap) override;
  void set_blend(Blend) override;
  void surface_draw(int id, double x, double y, double xscale, double yscale, Colour c, double alpha) override;
  double aspect() const override;
  bool screenshot(const std::string& png_path) override;

  // The platform dropped every render target (device reset): the room picture and the
  // off-screen pictures are gone and are made again when next needed.
  virtual void targets_lost() = 0;
  // The platform dropped every texture (device reset): everything is made again on use.
  virtual void device_lost() = 0;
  // The size of the output in pixels.
  virtual void output_size(int& w, int& h) const = 0;
  // Whether it draws in software straight into the output's pixels.
  virtual bool draws_in_software() const = 0;
  // Whether the custom blend mode is drawn exactly (false: its nearest stand-in).
  virtual bool mix_blend_exact() const { return false; }

  // Maps a point of the output (pixels) to fractions of the shown GUI screen.
  void output_to_screen(double ox, double oy, double& fx, double& fy) const;
  // Number of pictures made so far, as textures or in software (tests check that steady
  // drawing makes none).
  long textures_made() const { return textures_made_; }
  SDL_Renderer* sdl() const { return r_; }
  FontCache& fonts() { return *fonts_; }

 protected:
  SdlRenderer(SDL_Renderer* r, bool offscreen);

  // A picture as a backend keeps it (its own kind derives from this): its painted size, which
  // may differ from the table's.
  struct Picture {
    virtual ~Picture() = default;
    int w = 0, h = 0;
  };
  // What a picture of the table is of.
  struct PictureOf {
    int sprite = -1, frame = 0, background = -1;
  };

  // The backend's picture of painted pixels; nullptr when it cannot be made now (it is tried
  // again on the next draw).
  virtual std::unique_ptr<Picture> make_picture(Image img, const PictureOf& of) = 0;
  // An off-screen picture ready to draw, or nullptr.
  virtual Picture* surface_picture(int id) = 0;
  // The part (whole pixels) of a picture on the upright box `dst` of the target (whole pixels,
  // or a speck's own edges), mirrored as asked, tinted.
  virtual void copy_box(Picture& p, const SDL_Rect& part, const SDL_FRect& dst, bool flip_x, bool flip_y, Colour c, double alpha) = 0;
  // The part (sx, sy, sw, sh) of a picture on free corners `o` of the target (top-left,
  // top-right, bottom-right, bottom-left), in one colour.
  virtual void copy_quad(Picture& p, double sx, double sy, double sw, double sh, const float (&o)[8], SDL_Color c) = 0;
  // A box of one colour, upright (snapped as copy_box's), or on free corners.
  virtual void fill_box(const SDL_FRect& r, SDL_Color c) = 0;
  virtual void fill_quad(const float (&o)[8], SDL_Color c) = 0;
  // Triangles (0, 1, 2), (1, 2, 3), ... with a colour at each corner, in the target's pixels.
  virtual void triangles(std::span<const SDL_Vertex> strip) = 0;
  // Whether a font's glyphs can be drawn now; asked before each line of text (what was
  // rendered into the atlas meanwhile goes up first).
  virtual bool glyphs_ready(int font) = 0;
  // A glyph (its place `src` in the atlas) on the corners `o`: upright and in one colour, or
  // with a colour at each corner.
  virtual void glyph_box(int font, const SDL_Rect& src, const float (&o)[8], Colour c, double alpha) = 0;
  virtual void glyph_quad(int font, const SDL_Rect& src, const float (&o)[8], const SDL_Color (&col)[4]) = 0;
  // A background about to be drawn tinted: the backend may give a copy with the tint baked in
  // (and set c and alpha to plain).
  virtual Picture& tinted_background(Picture& p, Colour& /*c*/, double& /*alpha*/) { return p; }

  // The table's pictures, painted on first use (nullptr: nothing to draw).
  Picture* sprite_picture(int spr, int frame);
  Picture* background_picture(int bg);
  // The painted pixels of a picture of the table (empty when painting gives nothing).
  static Image paint(const PictureOf& of);
  // Every picture of the table, each with what it is of.
  template <class F>
  void each_picture(F f) {
    for (auto& [key, e] : sprites_) if (e.pic) f(*e.pic);
    for (auto& [key, e] : backgrounds_) if (e.pic) f(*e.pic);
  }
  void forget_pictures();

  // Room coordinates -> the box (px, py, pw, ph) of the target: the view about its centre,
  // turned by its angle.
  void view_transform(double px, double py, double pw, double ph);
  // GUI coordinates -> the output: the GUI layer fitted inside the game's picture.
  void gui_transform(int ow, int oh);

  SDL_Renderer* r_;
  bool offscreen_;
  Blend blend_ = Blend::normal;
  FrameSetup fs_;
  Xform xf_;  // current transform: drawing coordinates -> target pixels
  SDL_FRect gui_rect_{0, 0, 576, 1024};
  SDL_Rect picture_{0, 0, 576, 1024};  // the game's picture on the output; nothing is drawn outside it
  std::unique_ptr<FontCache> fonts_;
  long textures_made_ = 0;

 private:
  struct Entry {
    std::unique_ptr<Picture> pic;
    bool failed = false;  // painting gave nothing: draw nothing, don't retry every frame
  };
  Picture* picture_of(Entry& e, const PictureOf& of);
  // Draws the part (sx, sy, sw, sh) of a picture on the quad with corners q[0..3] (local space
  // before the transform: top-left, top-right, bottom-right, bottom-left).
  void quad(Picture& p, double sx, double sy, double sw, double sh, const double (&q)[8], Colour c, double alpha);
  void part(Picture& p, double W, double H, double left, double top, double w, double h, double x, double y, double xscale,
            double yscale, Colour c, double alpha);
  void solid_quad(const double (&q)[8], Colour c, double alpha);

  std::map<long long, Entry> sprites_;
  std::map<int, Entry> backgrounds_;
  std::vector<SDL_Vertex> verts_;
};

// The desktop renderer for `r`: drawing in software straight into the output's pixels where `r`
// is SDL's software renderer and those pixels can be reached as 0xXXRRGGBB words (the surface
// `output` it draws on, or the window's own picture), otherwise through SDL's renderer calls.
// `r` and `output` are not owned; `offscreen`: the output is a surface, not a window.
std::unique_ptr<SdlRenderer> make_renderer(SDL_Renderer* r, bool offscreen, SDL_Surface* output = nullptr);

}  // namespace rt::sdl
