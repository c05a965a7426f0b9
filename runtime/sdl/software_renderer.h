// Drawing in software, straight into the output's pixels (a surface it is given, or the window's
// own picture), where SDL's renderer is its software one. The room goes straight into its place
// on the output, at the size it is shown at; what the GUI layer then covers of it is saved first,
// for the room's still and for a room that does not clear. Pictures are kept with the runs of
// their clear, solid and see-through pixels (soft_canvas.h), and versions stretched, mirrored or
// tinted the way they are drawn are kept while they are drawn.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/sdl/sdl_renderer.h"
#include "runtime/sdl/soft_canvas.h"

namespace rt::sdl {

class SoftwareRenderer final : public SdlRenderer {
 public:
  // Whether the output's pixels can be reached as 0xXXRRGGBB words: the surface `output`, or
  // (without one, drawing on a window) the window's own picture.
  static bool can_draw_on(SDL_Renderer* r, bool offscreen, SDL_Surface* output);
  SoftwareRenderer(SDL_Renderer* r, bool offscreen, SDL_Surface* output);
  ~SoftwareRenderer() override;

  void begin_frame(const FrameSetup&) override;
  void begin_gui() override;
  void end_frame() override;

  int surface_create(int w, int h) override;
  bool surface_exists(int id) override;
  void surface_free(int id) override;
  void surface_copy_room(int id) override;
  bool surface_set_target(int id) override;
  void surface_reset_target() override;

  void targets_lost() override;
  void device_lost() override;
  void output_size(int& w, int& h) const override;
  bool draws_in_software() const override { return true; }
  // The versions of pictures kept.
  const soft::Versions& versions() const { return versions_; }

 private:
  struct SoftPicture : Picture {
    soft::Picture soft;  // the picture, with its runs
    PictureOf of;
    // The last frame it was drawn in, and the last its own pixels were read in (not only a
    // version of it drawn); a large picture's pixels are let go while unread.
    unsigned long long drawn = 0, read = 0;
    // Keeps versions of itself (the table's pictures); stretched smoothly, as the pictures'
    // textures are, where the glyph sheets and off-screen pictures take the nearest pixel.
    bool versioned = true, smooth = true;
    bool table = true;  // one of the table's pictures (painted again when let go)
    bool failed = false;  // painting gave nothing
  };
  struct Target {
    Xform xf;
    soft::Pixels px;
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

  soft::Mode soft_mode() const;
  void fill_picture(SoftPicture& p, Image img);
  // The picture's pixels, painted again first if they were let go.
  const soft::Picture* pixels_of(SoftPicture& p);
  void blit(SoftPicture& p, const SDL_Rect& part, const SDL_Rect& dst, bool flip_x, bool flip_y, Colour c, double alpha);
  // A quad on free corners (o: target pixels; uv: the picture's pixels), as two triangles.
  void soft_quad(const soft::Picture* pic, const float (&o)[8], const float (&uv)[8], const SDL_Color (&col)[4]);
  // The output's pixels for this frame (false: none to be had).
  bool reach_output();
  // The room's pixels under the GUI layer, saved tile by tile.
  void save_under(int x0, int y0, int x1, int y1);
  void save_under(float x0, float y0, float x1, float y1);
  void restore_under(std::uint32_t* to, int pitch);
  void copy_tile(int tx, int ty, std::uint32_t* to, int to_pitch, const std::uint32_t* from, int from_pitch);
  std::uint32_t* picture_on_output() const {
    return out_px_.px + static_cast<size_t>(picture_.y) * out_px_.pitch + picture_.x;
  }
  int tiles_across() const { return (room_pic_.w + kTile - 1) / kTile; }
  static constexpr int kTile = 32;
  // Lets go of large pictures not drawn for a while (painted again when next drawn) and gives
  // the memory back.
  void let_go_of_unused(bool versions_dropped);
  SoftPicture* glyph_sheet(int font);

  SDL_Surface* output_ = nullptr;
  bool room_valid_ = false;                // the room picture holds a drawn frame
  std::map<int, SoftPicture> surfaces_;    // kept without runs: they are drawn into
  int next_surface_ = 1;
  std::vector<Target> target_stack_;
  SDL_Surface* soft_out_ = nullptr;        // this frame's output surface
  soft::Pixels out_px_;                    // its pixels
  soft::Picture room_pic_;                 // what the GUI layer covers of the room, where saved
  std::vector<std::uint8_t> saved_tiles_;  // which of its tiles are saved this frame
  bool gui_drawn_ = false;                 // the GUI layer is being (or was last) drawn
  soft::Pixels cur_px_;                    // where drawing goes now
  soft::Versions versions_;
  unsigned long long frames_ = 0;
  std::map<int, SoftPicture> sheets_;      // the fonts' atlases, as pictures
  SoftPicture* sheet_ = nullptr;           // the atlas of the text being drawn
};

}  // namespace rt::sdl
