// Drawing through SDL's renderer calls: with a GPU, SDL's accelerated renderer; it also serves
// SDL's own software renderer where the output's pixels cannot be reached. Pictures are textures;
// the room is drawn into a room picture (a render target of the view port's size), which is then
// fitted into the output with bars where the proportions differ, and the GUI layer is drawn over
// it. On SDL's software renderer, a background drawn tinted is drawn from a copy with the tint
// baked in, which its blitter draws several times faster.
#pragma once

#include <SDL.h>

#include <map>
#include <utility>
#include <vector>

#include "runtime/sdl/sdl_renderer.h"

namespace rt::sdl {

class AcceleratedRenderer final : public SdlRenderer {
 public:
  AcceleratedRenderer(SDL_Renderer* r, bool offscreen);
  ~AcceleratedRenderer() override;

  void begin_frame(const FrameSetup&) override;
  void begin_gui() override;
  void end_frame() override;
  void set_blend(Blend) override;

  int surface_create(int w, int h) override;
  bool surface_exists(int id) override;
  void surface_free(int id) override;
  void surface_copy_room(int id) override;
  bool surface_set_target(int id) override;
  void surface_reset_target() override;

  void targets_lost() override;
  void device_lost() override;
  void output_size(int& w, int& h) const override;
  bool draws_in_software() const override { return false; }
  bool mix_blend_exact() const override { return mix_exact_; }

 private:
  // A picture drawn from a texture.
  struct Tex : Picture {
    SDL_Texture* tex = nullptr;
  };
  struct TexPicture : Tex {
    ~TexPicture() override;
    Image source;  // kept for tinted copies (SDL's software renderer only)
    std::map<std::pair<Colour, int>, std::unique_ptr<TexPicture>> tinted;
  };
  struct Surface : Tex {};
  struct Target {
    SDL_Texture* tex;
    Xform xf;
  };

  std::unique_ptr<Picture> make_picture(Image img, const PictureOf& of) override;
  Picture* surface_picture(int id) override;
  void copy_box(Picture& p, const SDL_Rect& part, const SDL_FRect& dst, bool flip_x, bool flip_y, Colour c, double alpha) override;
  void copy_quad(Picture& p, double sx, double sy, double sw, double sh, const float (&o)[8], SDL_Color c) override;
  void fill_box(const SDL_FRect& r, SDL_Color c) override;
  void fill_quad(const float (&o)[8], SDL_Color c) override;
  void triangles(std::span<const SDL_Vertex> strip) override;
  bool glyphs_ready(int font) override;
  void glyph_box(int font, const SDL_Rect& src, const float (&o)[8], Colour c, double alpha) override;
  void glyph_quad(int font, const SDL_Rect& src, const float (&o)[8], const SDL_Color (&col)[4]) override;
  Picture& tinted_background(Picture& p, Colour& c, double& alpha) override;

  SDL_Texture* make_texture(const Image& img);
  SDL_BlendMode sdl_blend() const;
  void prepare(SDL_Texture* tex, Colour c, double alpha);
  bool ensure_room_target(int w, int h);
  void set_target(SDL_Texture* tex);

  bool software_ = false;  // SDL's software renderer
  bool mix_exact_ = false;
  // The custom blend, or where the renderer lacks it (the software one) its stand-in: adding
  // the source, as its one user, the title's light streaks, brightens what lies under it.
  SDL_BlendMode mix_mode_ = SDL_BLENDMODE_ADD;
  std::map<int, Surface> surfaces_;
  int next_surface_ = 1;
  std::vector<Target> target_stack_;
  SDL_Texture* room_tex_ = nullptr;
  int room_w_ = 0, room_h_ = 0;
  bool room_valid_ = false;  // the room picture holds a drawn frame
  SDL_Texture* cur_target_ = nullptr;
  SDL_Texture* atlas_ = nullptr;  // the atlas of the text being drawn
  std::vector<int> idx_;
};

}  // namespace rt::sdl
