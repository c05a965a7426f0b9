// Drawing in software, straight into the output's pixels (a surface it is given, or the window's
// own picture), where SDL's renderer is its software one. Pictures are composed with pixman
// (soft_compose.h), kept with premultiplied alpha; triangles with a colour at each corner, and
// pictures on free corners that no affine map gives, are the game's own (soft_triangles.h). The
// room goes straight into its place on the output, at the size it is shown at; what the GUI
// layer then covers of it is saved first, for the room's still and for a room that does not
// clear.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <vector>

#include "runtime/sdl/sdl_renderer.h"
#include "runtime/sdl/soft_compose.h"
#include "runtime/sdl/soft_triangles.h"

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

 private:
  struct SoftPicture : Picture {
    soft::Picture pic;
    // Stretched smoothly, as the pictures' textures are, where the glyph sheets and off-screen
    // pictures take the nearest pixel.
    bool smooth = true;
    soft::Stretches stretches;  // its smoothly stretched copies
    PictureOf of;               // what it is a picture of (painted again once let go)
    // The last frame it was drawn in, and the last its own pixels were read in (not only one
    // of its stretched copies drawn).
    unsigned long long drawn = 0, read = 0;
  };
  struct Sheet {
    const void* pixels = nullptr;  // the atlas's pixels it was made for
    soft::Image mask;
    soft::Texels texels;
  };
  struct Target {
    Xform xf;
    soft::Target to;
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

  soft::Mode mode() const;
  // The picture's pixels, painted again if they were let go (nullptr: none).
  const soft::Picture* pixels_of(SoftPicture& p);
  // Lets go of what has not been drawn for a while: stretched copies after a second, and after
  // five seconds a large picture's own pixels, with its copies when it is not drawn at all
  // (painted again when next wanted).
  void let_go_of_unused();
  static constexpr unsigned long long kUnusedFrames = 300;
  // A quad on free corners (o: target pixels; uv: the texels' pixels), as two triangles.
  void soft_quad(const soft::Texels* tex, const float (&o)[8], const float (&uv)[8], const SDL_Color (&col)[4]);
  // The output's pixels for this frame (false: none to be had).
  bool reach_output();
  // The room's pixels under the GUI layer, saved tile by tile.
  void save_under(int x0, int y0, int x1, int y1);
  void save_under(const float (&o)[8]);
  void restore_under(std::uint32_t* to, int pitch);
  void copy_tile(int tx, int ty, std::uint32_t* to, int to_pitch, const std::uint32_t* from, int from_pitch);
  std::uint32_t* picture_on_output() const {
    return out_.px + static_cast<size_t>(picture_.y) * out_.pitch + picture_.x;
  }
  // Pixels painted for a picture, premultiplied, in the output's pixel order.
  static soft::Picture picture_from(Image img);
  int tiles_across() const { return (room_w_ + kTile - 1) / kTile; }
  static constexpr int kTile = 32;
  Sheet* glyph_sheet(int font);

  SDL_Surface* output_ = nullptr;
  bool room_valid_ = false;                // the room picture holds a drawn frame
  std::map<int, SoftPicture> surfaces_;
  int next_surface_ = 1;
  std::vector<Target> target_stack_;
  SDL_Surface* soft_out_ = nullptr;        // this frame's output surface
  soft::Target out_;                       // its pixels
  soft::Image out_image_;                  // pixman's view of them
  int room_w_ = 0, room_h_ = 0;
  std::vector<std::uint32_t> room_px_;     // what the GUI layer covers of the room, where saved
  std::vector<std::uint8_t> saved_tiles_;  // which of its tiles are saved this frame
  bool gui_drawn_ = false;                 // the GUI layer is being (or was last) drawn
  soft::Target cur_;                       // where drawing goes now
  unsigned long long frames_ = 0;
  bool painted_ = false;                   // pictures were painted this frame
  std::map<int, Sheet> sheets_;            // the fonts' atlases
  Sheet* sheet_ = nullptr;                 // the atlas of the text being drawn
};

}  // namespace rt::sdl
