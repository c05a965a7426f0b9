// The desktop renderer: draws through an SDL renderer (accelerated, software on a window, or
// software on a surface for headless screenshots). The room is drawn into a room picture (a
// render target of the view port's size), which is then fitted into the output with bars where
// the proportions differ; the GUI layer is fitted over it the same way.
//
// With a software SDL renderer whose output's pixels it can reach (a surface it is given, or the
// window's own surface), it draws in software itself, straight into those pixels (soft_canvas.h):
// the room goes straight into its place on the output, what the GUI layer covers of it saved
// first; pictures are kept with the runs of their clear, solid and see-through pixels, and
// versions stretched, mirrored or tinted the way they are drawn are kept while they are drawn.
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/sdl/soft_canvas.h"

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

class SdlRenderer : public Renderer {
 public:
  // `r` is not owned. `offscreen`: the output is a surface, not a window. `output`: the
  // surface a software `r` draws into (not owned); with it the renderer draws in software
  // straight into the surface's pixels.
  SdlRenderer(SDL_Renderer* r, bool offscreen, SDL_Surface* output = nullptr);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  bool headless() const override { return offscreen_; }
  void begin_frame(const FrameSetup&) override;
  void begin_gui() override;
  void end_frame() override;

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

  int surface_create(int w, int h) override;
  bool surface_exists(int id) override;
  void surface_free(int id) override;
  void surface_copy_room(int id) override;
  void surface_draw(int id, double x, double y, double xscale, double yscale, Colour c, double alpha) override;
  bool surface_set_target(int id) override;
  void surface_reset_target() override;

  bool screenshot(const std::string& png_path) override;
  double aspect() const override;

  // The platform dropped every render target (device reset): the room picture and the
  // off-screen pictures are gone and are made again when next needed.
  void targets_lost();
  // The platform dropped every texture (device reset): everything is made again on use.
  void device_lost();
  // Maps a point of the output (pixels) to fractions of the shown GUI screen.
  void output_to_screen(double ox, double oy, double& fx, double& fy) const;
  // Whether the custom blend mode is drawn exactly (false: its nearest stand-in).
  bool mix_blend_exact() const { return mix_exact_; }
  // Number of textures made so far (tests check that steady drawing makes none); drawing in
  // software, the pictures made.
  long textures_made() const { return textures_made_; }
  // Whether it draws in software straight into the output's pixels.
  bool draws_in_software() const { return soft_; }
  // Drawing in software: the versions of pictures kept.
  const soft::Versions& versions() const { return versions_; }
  SDL_Renderer* sdl() const { return r_; }
  FontCache& fonts() { return *fonts_; }
  // The size of the output in pixels.
  void output_size(int& w, int& h) const;

 private:
  struct Picture {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    bool failed = false;  // painting gave nothing: draw nothing, don't retry every frame
    Image source;         // kept for tinted copies (SDL's software drawing only)
    std::map<std::pair<Colour, int>, SDL_Texture*> tinted;
    int sprite = -1, frame = 0, background = -1;  // what it is a picture of
    soft::Picture soft;   // drawing in software: the picture, with its runs
    // Drawing in software: the last frame it was drawn in, and the last its own pixels were read
    // in (not only a version of it drawn); a large picture's pixels are let go while unread.
    unsigned long long drawn = 0, read = 0;
    bool ready() const { return tex || soft.w > 0; }
  };
  struct Surface {
    SDL_Texture* tex = nullptr;
    int w = 0, h = 0;
    soft::Picture soft;   // drawing in software: its pixels (kept without runs: it is drawn into)
    bool ready() const { return tex || !soft.px.empty(); }
  };
  struct Target {
    SDL_Texture* tex;
    Xform xf;
    soft::Pixels px;
  };
  // What a quad is drawn from: a texture, or drawing in software a picture (`versioned`: one
  // that keeps versions of itself; `smooth`: stretched smoothly, as the pictures' textures are,
  // where the glyph sheets and off-screen pictures take the nearest pixel).
  struct Source {
    SDL_Texture* tex = nullptr;
    const soft::Picture* pic = nullptr;
    int w = 0, h = 0;
    bool versioned = false;
    bool smooth = false;
    Picture* owner = nullptr;  // drawing in software: the picture to paint again if let go
  };

  Picture* sprite_picture(int spr, int frame);
  Picture* background_picture(int bg);
  void paint_into(Picture& p, Image img);
  void paint(Picture& p);
  Source source(Picture& p);
  // Drawing in software: the source's pixels, painted again first if they were let go.
  const soft::Picture* pixels_of(const Source& src);
  SDL_Texture* make_texture(const Image& img);
  SDL_BlendMode sdl_blend() const;
  soft::Mode soft_mode() const;
  void prepare(SDL_Texture* tex, Colour c, double alpha);
  // Draws the part (sx, sy, sw, sh) of a picture on the quad with corners q[0..3] (local space
  // before the transform: top-left, top-right, bottom-right, bottom-left).
  void quad(const Source& src, double sx, double sy, double sw, double sh, const double (&q)[8], Colour c, double alpha);
  void part(const Source& src, double W, double H, double left, double top, double w, double h, double x, double y, double xscale,
            double yscale, Colour c, double alpha);
  void soft_blit(const Source& src, const SDL_Rect& part, const SDL_Rect& dst, bool flip_x, bool flip_y, Colour c, double alpha);
  void soft_quad(const soft::Picture* pic, const float (&o)[8], const float (&uv)[8], const SDL_Color (&col)[4]);
  void solid_quad(const double (&q)[8], Colour c, double alpha);
  bool ensure_room_target(int w, int h);
  void gui_transform(int ow, int oh);
  void set_target(SDL_Texture* tex);
  // Drawing in software: the output's pixels for this frame (false: none to be had).
  bool soft_output();
  // Drawing in software: the room's pixels under the GUI layer, saved tile by tile.
  void save_under(int x0, int y0, int x1, int y1);
  void save_under(float x0, float y0, float x1, float y1);
  void restore_under(std::uint32_t* to, int pitch);
  void copy_tile(int tx, int ty, std::uint32_t* to, int to_pitch, const std::uint32_t* from, int from_pitch);
  std::uint32_t* picture_on_output() const {
    return out_px_.px + static_cast<size_t>(picture_.y) * out_px_.pitch + picture_.x;
  }
  int tiles_across() const { return (room_pic_.w + kTile - 1) / kTile; }
  static constexpr int kTile = 32;
  // Drawing in software: lets go of large pictures not drawn for a while (painted again when
  // next drawn) and gives the memory back.
  void let_go_of_unused(bool versions_dropped);
  const soft::Picture* glyph_sheet(int font);

  // A copy of a background with its tint and alpha baked in: the software renderer blends an
  // untinted picture several times faster. nullptr when there are too many copies already.
  SDL_Texture* tinted_background(Picture& p, Colour c, double alpha);

  SDL_Renderer* r_;
  bool offscreen_;
  SDL_Surface* output_ = nullptr;
  bool software_ = false;
  bool mix_exact_ = false;
  // The custom blend, or where the renderer lacks it (the software one) its stand-in: adding
  // the source, as its one user, the title's light streaks, brightens what lies under it.
  SDL_BlendMode mix_mode_ = SDL_BLENDMODE_ADD;
  Blend blend_ = Blend::normal;
  std::map<long long, Picture> sprites_;
  std::map<int, Picture> backgrounds_;
  std::map<int, Surface> surfaces_;
  int next_surface_ = 1;
  std::vector<Target> target_stack_;
  SDL_Texture* room_tex_ = nullptr;
  int room_w_ = 0, room_h_ = 0;
  bool room_valid_ = false;  // the room picture holds a drawn frame
  FrameSetup fs_;
  Xform xf_;                 // current transform: drawing coordinates -> target pixels
  SDL_Texture* cur_target_ = nullptr;
  SDL_FRect gui_rect_{0, 0, 576, 1024};
  SDL_Rect picture_{0, 0, 576, 1024};  // the game's picture on the output; nothing is drawn outside it
  std::unique_ptr<FontCache> fonts_;
  long textures_made_ = 0;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> idx_;

  // Drawing in software.
  bool soft_ = false;
  SDL_Surface* soft_out_ = nullptr;      // this frame's output surface
  soft::Pixels out_px_;                  // its pixels
  soft::Picture room_pic_;               // what the GUI layer covers of the room, where saved
  std::vector<std::uint8_t> saved_tiles_;  // which of its tiles are saved this frame
  bool gui_drawn_ = false;               // the GUI layer is being (or was last) drawn
  soft::Pixels cur_px_;                  // where drawing goes now
  soft::Versions versions_;
  unsigned long long frames_ = 0;
  std::map<int, soft::Picture> sheets_;  // the fonts' atlases, as pictures
};

}  // namespace rt::sdl
