// The desktop renderer, through the software renderer on a surface: what lands where.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "runtime/assets.h"
#include "runtime/log.h"
#include "runtime/sdl/png.h"
#include "runtime/sdl/sdl_text.h"
#include "tests/sdl/sdl_fixture.h"

namespace {

using sdltest::Canvas;
using sdltest::near;

// A solid picture of one colour.
int solid_sprite(const char* name, int w, int h, double xo, double yo, std::uint32_t rgba_pixel, int frames = 1) {
  rt::SpriteInfo s;
  s.name = name;
  s.width = w;
  s.height = h;
  s.xorigin = xo;
  s.yorigin = yo;
  s.frames = frames;
  // The painter runs when the picture is needed, possibly after this function has returned and
  // again after textures are lost, so it captures its values by copy.
  s.paint = [w, h, rgba_pixel](int frame) {
    rt::Image img(w, h);
    std::uint32_t p = rgba_pixel;
    if (frame == 1) p = 0xFF00FF00u;  // frame 1 is green
    std::fill(img.pixels.begin(), img.pixels.end(), p);
    return img;
  };
  return rt::sprite_add(s);
}

// Left half red, right half blue: shows mirroring and parts.
int halves_sprite() {
  // The origin keeps its default, the top-left corner; the mirroring and turning tests rely on
  // pivoting there.
  rt::SpriteInfo s;
  s.name = "test_halves";
  s.width = 20;
  s.height = 10;
  s.paint = [](int) {
    // Pixels read as 0xAABBGGRR: 0xFF0000FF is opaque red and 0xFFFF0000 opaque blue.
    rt::Image img(20, 10);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) img.pixels[y * 20 + x] = x < 10 ? 0xFF0000FFu : 0xFFFF0000u;
    return img;
  };
  return rt::sprite_add(s);
}

// The other fields keep their defaults, a 576 x 1024 screen showing an equal part of the room, so
// on a canvas of that size room, GUI and output pixels coincide.
rt::FrameSetup plain(rt::Colour clear = rt::c_black) {
  rt::FrameSetup fs;
  fs.clear_colour = clear;
  return fs;
}

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdltest::start_sdl();
    rt::debug_log_set_quiet(true);
    // With the origin at (5, 5), drawing at (50, 50) covers 45 to 55. The second frame lets tests
    // tell frames apart by colour.
    white = solid_sprite("test_white", 10, 10, 5, 5, 0xFFFFFFFFu, 2);
    halves = halves_sprite();
  }
  int white = -1, halves = -1;
};

TEST_F(RendererTest, RoomColourViewAndGuiLayer) {
  Canvas c(576, 1024);
  rt::FrameSetup fs = plain(rt::rgb(0, 0, 128));
  fs.view_x = 100;  // the view looks at room x 100..676
  c.r().begin_frame(fs);
  c.r().rectangle(100, 0, 109, 9, rt::c_red, 1, false);  // room (100, 0) is the screen's corner
  c.r().begin_gui();
  // GUI coordinates ignore view_x; if the view's shift reached this layer, the square would land
  // at x 400.
  c.r().rectangle(500, 900, 509, 909, rt::rgb(0, 255, 0), 1, false);
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(4, 4), 255, 0, 0));
  EXPECT_TRUE(near(c.at(300, 300), 0, 0, 128));
  EXPECT_TRUE(near(c.at(504, 904), 0, 255, 0));
}

TEST_F(RendererTest, ZoomedAndTurnedViews) {
  Canvas c(576, 1024);
  rt::FrameSetup fs = plain();
  fs.view_w = 288;  // half the room seen at twice the size
  fs.view_h = 512;
  c.r().begin_frame(fs);
  c.r().rectangle(10, 10, 19, 19, rt::c_red, 1, false);  // 10 room pixels: 20 on screen
  c.r().begin_gui();
  c.r().end_frame();
  // The far corner is inclusive, so room pixels 10 to 19 become output pixels 20 to 39. The
  // samples sit just inside both ends and just beyond.
  EXPECT_TRUE(near(c.at(21, 21), 255, 0, 0));
  EXPECT_TRUE(near(c.at(38, 38), 255, 0, 0));
  EXPECT_TRUE(near(c.at(42, 42), 0, 0, 0));
  // A view turned by 180 degrees shows the room upside down about its centre.
  fs = plain();
  fs.view_angle = 180;
  c.r().begin_frame(fs);
  c.r().rectangle(0, 0, 49, 49, rt::c_red, 1, false);
  c.r().begin_gui();
  c.r().end_frame();
  // Room pixels 0 to 49 land on 526 to 575 across and 974 to 1023 down, the opposite corner.
  EXPECT_TRUE(near(c.at(576 - 20, 1024 - 20), 255, 0, 0));
  EXPECT_TRUE(near(c.at(20, 20), 0, 0, 0));
}

TEST_F(RendererTest, ScreenFittedWithBarsWhereProportionsDiffer) {
  Canvas c(1152, 1024);  // twice as wide as the game's screen: bars left and right
  // The height limits the scale to 1, so the 576-wide screen leaves 576 spare pixels, 288 on each
  // side. GUI pixel (4, 4) is therefore read at (292, 4).
  c.r().begin_frame(plain(rt::rgb(200, 200, 200)));
  c.r().begin_gui();
  c.r().rectangle(0, 0, 9, 9, rt::c_red, 1, false);
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(100, 500), 0, 0, 0));     // bar
  EXPECT_TRUE(near(c.at(576, 500), 200, 200, 200));  // the room, centred
  EXPECT_TRUE(near(c.at(292, 4), 255, 0, 0));     // GUI (0, 0) at the fitted corner
  double fx = 0, fy = 0;
  // Fractions are of the fitted screen, not the window: (576 - 288) / 576 = 0.5. This is the
  // mapping pointer input needs when there are bars.
  c.r().output_to_screen(288 + 288, 512, fx, fy);
  EXPECT_NEAR(fx, 0.5, 1e-9);
  EXPECT_NEAR(fy, 0.5, 1e-9);
  // The aspect is height over width of the whole output, bars included; the fitted screen alone
  // would give 1.78.
  EXPECT_NEAR(c.r().aspect(), 1024.0 / 1152.0, 1e-9);
}

TEST_F(RendererTest, SpriteTintAlphaScaleAndFrames) {
  Canvas c(576, 1024);
  c.r().begin_frame(plain());
  c.r().sprite(white, 0, 50, 50, 1, 1, 0, rt::c_red, 1);          // 45..55
  c.r().sprite(white, 0, 150, 50, 1, 1, 0, rt::c_white, 0.5);     // half over black
  c.r().sprite(white, 0, 250, 50, 3, 2, 0, rt::c_white, 1);       // 235..265 x 40..60
  c.r().sprite(white, 1, 350, 50, 1, 1, 0, rt::c_white, 1);       // frame 1
  c.r().sprite(white, 3, 450, 50, 1, 1, 0, rt::c_white, 1);       // frame 3 wraps to 1
  c.r().begin_gui();
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(50, 50), 255, 0, 0));
  // Half of 255 is about 128; the wider tolerance leaves room for rounding in the blend.
  EXPECT_TRUE(near(c.at(150, 50), 128, 128, 128, 8));
  EXPECT_TRUE(near(c.at(237, 42), 255, 255, 255));
  EXPECT_TRUE(near(c.at(263, 58), 255, 255, 255));
  EXPECT_TRUE(near(c.at(268, 50), 0, 0, 0));
  EXPECT_TRUE(near(c.at(350, 50), 0, 255, 0));
  EXPECT_TRUE(near(c.at(450, 50), 0, 255, 0));
}

TEST_F(RendererTest, SteadyDrawingMakesNoTextures) {
  rt::BackgroundInfo b;
  b.name = "test_tile";
  b.width = b.height = 8;
  b.paint = [] {
    rt::Image img(8, 8);
    std::fill(img.pixels.begin(), img.pixels.end(), 0xFFFFFFFFu);
    return img;
  };
  int bg = rt::background_add(b);
  Canvas c(576, 1024);
  long after_first = 0;
  for (int f = 0; f < 10; ++f) {
    c.r().begin_frame(plain());
    // Each draw differs from frame to frame, so a renderer that baked tint, alpha or angle into
    // textures would make new ones and fail the count.
    for (int i = 0; i < 50; ++i) {
      // Tints and alphas that change every frame, turned and mirrored drawing, tiles.
      c.r().sprite(white, i % 2, 10.0 * i, 20, 1 + 0.1 * f, -1, f * 7.0, rt::hsv(f * 20 + i, 200, 255), 0.02 * i);
      c.r().background(bg, 0, 0, -1, -1, 10.0 * i, 100, 1, 1, i % 2 ? rt::c_black : rt::c_white, i % 3 ? 0.6 : 1);
    }
    c.r().begin_gui();
    c.r().end_frame();
    // Textures made on first use are expected, so the reference count is taken once the first
    // frame has drawn both sprite frames and the tile.
    if (f == 0) after_first = c.r().textures_made();
  }
  EXPECT_EQ(c.r().textures_made(), after_first);
}

TEST_F(RendererTest, MirroredTurnedAndPartDrawing) {
  Canvas c(576, 1024);
  c.r().begin_frame(plain());
  c.r().sprite(halves, 0, 0, 0, 1, 1, 0, rt::c_white, 1);         // red | blue at 0..20
  // A negative scale mirrors about the origin, so the picture extends left from x 60: its red half
  // covers 50 to 60 and its blue half 40 to 50.
  c.r().sprite(halves, 0, 60, 100, -1, 1, 0, rt::c_white, 1);     // mirrored: 40..60, blue | red
  c.r().sprite(halves, 0, 100, 200, 1, 1, 90, rt::c_white, 1);    // turned up: red below, blue above
  // The position given is where the part's own top-left lands, and the sprite's origin plays no
  // role: 10 x 10 at scale 2 covers 300 to 320.
  c.r().sprite_part(halves, 0, 10, 0, 10, 10, 300, 300, 2, 2, rt::c_white, 1);  // the blue half, doubled
  c.r().begin_gui();
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(5, 5), 255, 0, 0));
  EXPECT_TRUE(near(c.at(15, 5), 0, 0, 255));
  EXPECT_TRUE(near(c.at(45, 105), 0, 0, 255));
  EXPECT_TRUE(near(c.at(55, 105), 255, 0, 0));
  // Turned 90 degrees counterclockwise about its top-left origin: x runs up the screen.
  EXPECT_TRUE(near(c.at(105, 195), 255, 0, 0));
  // The 20-pixel width now runs from y 200 up to 180, so red ends and blue begins at 190. The
  // height runs right, from x 100 to 110.
  EXPECT_TRUE(near(c.at(105, 185), 0, 0, 255));
  EXPECT_TRUE(near(c.at(310, 310), 0, 0, 255));
  EXPECT_TRUE(near(c.at(322, 310), 0, 0, 0));
}

TEST_F(RendererTest, BlendModesAndAlphaAboveOneDrawsOpaque) {
  Canvas c(576, 1024);
  c.r().begin_frame(plain(rt::rgb(100, 0, 0)));
  c.r().set_blend(rt::Blend::add);
  c.r().rectangle(0, 0, 9, 9, rt::rgb(0, 100, 0), 1, false);
  c.r().set_blend(rt::Blend::normal);
  c.r().rectangle(20, 0, 29, 9, rt::rgb(0, 200, 0), 0.5, false);
  c.r().begin_gui();
  c.r().end_frame();
  // Adding gives (100 + 0, 0 + 100, 0). In the next check, half alpha gives 100 * 0.5 = 50 red and
  // 200 * 0.5 = 100 green.
  EXPECT_TRUE(near(c.at(5, 5), 100, 100, 0));
  EXPECT_TRUE(near(c.at(25, 5), 50, 100, 0, 8));
  // The game's drawing calls clamp alpha; 1.7 draws as 1.
  rt::set_renderer(&c.r());
  c.r().begin_frame(plain());
  rt::draw_sprite_ext(white, 0, 50, 50, 1, 1, 0, rt::c_white, 1.7);
  c.r().begin_gui();
  c.r().end_frame();
  // Cleared while the canvas still lives, so that later draw calls find no dangling renderer.
  rt::set_renderer(nullptr);
  EXPECT_TRUE(near(c.at(50, 50), 255, 255, 255));
}

TEST_F(RendererTest, MixBlendFallsBackWhereTheRendererLacksIt) {
  Canvas c(64, 64);
  // The software renderer has no custom blend modes: it adds instead (the mode's one user is
  // a light that brightens what lies under it).
  EXPECT_FALSE(c.r().mix_blend_exact());
  // Port, GUI and view all match the 64 x 64 canvas; with the default sizes the picture would be
  // scaled down and the sampled pixel would move.
  c.r().begin_frame([] { rt::FrameSetup fs; fs.port_w = fs.gui_w = 64; fs.port_h = fs.gui_h = 64; fs.view_w = fs.view_h = 64; fs.clear_colour = rt::rgb(200, 100, 50); return fs; }());
  c.r().set_blend(rt::Blend::mix);
  c.r().rectangle(0, 0, 9, 9, rt::rgb(128, 255, 0), 1, false);
  c.r().begin_gui();
  c.r().end_frame();
  // Plain addition with saturation: 200 + 128 and 100 + 255 both stop at 255, while blue stays 50.
  EXPECT_TRUE(near(c.at(5, 5), 255, 255, 50, 4));
}

TEST_F(RendererTest, TriangleStripLinesAndOutlines) {
  Canvas c(576, 1024);
  c.r().begin_frame(plain());
  // Vertices 0 to 2 form the upper-left triangle and 1 to 3 the lower-right. The samples at (20,
  // 120) and (80, 190) lie one in each, so a missing half would show.
  rt::Vertex v[4] = {{0, 100, rt::c_red, 1}, {100, 100, rt::c_red, 1}, {0, 200, rt::c_red, 1}, {100, 200, rt::c_red, 1}};
  c.r().triangle_strip(v);
  // The thickness of 6 is centred on the line, covering about y 47 to 53: 51 is lit and 58 is not.
  c.r().line(200, 50, 400, 50, 6, rt::rgb(0, 255, 0), 1);
  c.r().rectangle(300, 300, 350, 350, rt::c_white, 1, true);
  c.r().begin_gui();
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(20, 120), 255, 0, 0));
  EXPECT_TRUE(near(c.at(80, 190), 255, 0, 0));
  EXPECT_TRUE(near(c.at(300, 51), 0, 255, 0));
  EXPECT_TRUE(near(c.at(300, 58), 0, 0, 0));
  // The last argument asked for an outline, so the left edge at x 300 is lit and the middle stays
  // black.
  EXPECT_TRUE(near(c.at(300, 325), 255, 255, 255));
  EXPECT_TRUE(near(c.at(325, 325), 0, 0, 0));
}

// Lines and pictures one pixel thin, flat or upright, stay on screen at every scale the game is
// seen at: below 1 (a smaller window, the editor's wide view) each still covers a pixel across,
// above 1 it grows no more than its size; drawn in software and through SDL's calls alike.
TEST_F(RendererTest, ThinLinesAndPicturesShowAtEveryScale) {
  const int tall = solid_sprite("test_thin_tall", 1, 40, 0, 0, 0xFFFFFFFFu);
  const int wide = solid_sprite("test_thin_wide", 40, 1, 0, 0, 0xFFFFFFFFu);
  enum Kind { line_down, line_up, line_across, line_back, picture_upright, picture_flat, outline_left, outline_top };
  const char* names[] = {"line down", "line up", "line across", "line leftward", "upright picture", "flat picture",
                         "outline's left side", "outline's top"};
  constexpr int kSize = 200;  // the output, and the port shown on it
  constexpr double L = 40;
  for (bool through_sdl : {false, true})
    for (double scale : {0.5, 0.62, 0.75, 572.0 / 576, 1.0, 1.25, 2.0})
      for (double at_room : {50.0, 50.25, 50.5, 51.0 / scale, 50.5 / scale})  // on, beside and between pixels' edges
        for (Kind k : {line_down, line_up, line_across, line_back, picture_upright, picture_flat, outline_left, outline_top}) {
          Canvas c(kSize, kSize, through_sdl);
          rt::FrameSetup fs = plain();
          fs.port_w = fs.port_h = kSize;
          fs.view_w = fs.view_h = kSize / scale;
          c.r().begin_frame(fs);
          const double X = at_room, Y = at_room;
          switch (k) {
            case line_down: c.r().line(X, Y, X, Y + L, 1, rt::c_white, 1); break;
            case line_up: c.r().line(X, Y + L, X, Y, 1, rt::c_white, 1); break;
            case line_across: c.r().line(X, Y, X + L, Y, 1, rt::c_white, 1); break;
            case line_back: c.r().line(X + L, Y, X, Y, 1, rt::c_white, 1); break;
            case picture_upright: c.r().sprite(tall, 0, X - 0.5, Y, 1, 1, 0, rt::c_white, 1); break;
            case picture_flat: c.r().sprite(wide, 0, X, Y - 0.5, 1, 1, 0, rt::c_white, 1); break;
            case outline_left:
            case outline_top: c.r().rectangle(X - 0.5, Y - 0.5, X + L, Y + L, rt::c_white, 1, true); break;
          }
          c.r().begin_gui();
          c.r().end_frame();
          const bool upright = k == line_down || k == line_up || k == picture_upright || k == outline_left;
          // Across the line (centred on room X or Y), at every pixel along its length: the pixels lit.
          const int mid = static_cast<int>(std::floor(at_room * scale));
          const int from = static_cast<int>(std::ceil(at_room * scale)) + 1;
          const int to = static_cast<int>(std::floor((at_room + L) * scale)) - 2;
          int shown = 0, widest = 0;
          for (int along = from; along <= to; ++along) {
            int lit = 0;
            for (int across = mid - 2; across <= mid + 3; ++across)
              if (c.at(upright ? across : along, upright ? along : across).r > 200) ++lit;
            if (lit > 0) ++shown;
            widest = std::max(widest, lit);
          }
          const std::string what = std::string(names[k]) + " at room " + std::to_string(at_room) + ", scale " +
                                   std::to_string(scale) + (through_sdl ? ", through SDL" : ", in software");
          EXPECT_EQ(shown, to - from + 1) << what;
          EXPECT_LE(widest, static_cast<int>(std::ceil(scale)) + 1) << what;
        }
}

TEST_F(RendererTest, TilesFromBackgroundParts) {
  rt::BackgroundInfo b;
  b.name = "test_bg";
  b.width = 20;
  b.height = 20;
  b.paint = [] {
    rt::Image img(20, 20);
    // Only the top-left quarter is green, so a part taken from the wrong place, or the whole
    // picture drawn instead, would show white.
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) img.pixels[y * 20 + x] = (x < 10 && y < 10) ? 0xFF00FF00u : 0xFFFFFFFFu;
    return img;
  };
  int bg = rt::background_add(b);
  Canvas c(576, 1024);
  c.r().begin_frame(plain());
  c.r().background(bg, 0, 0, 10, 10, 100, 100, 2, 2, rt::c_white, 1);  // the green corner, doubled
  c.r().background(bg, 0, 0, -1, -1, 200, 100, 1, 1, rt::c_red, 1);    // the whole picture, tinted
  c.r().begin_gui();
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(118, 118), 0, 255, 0));
  EXPECT_TRUE(near(c.at(122, 110), 0, 0, 0));
  // This is source pixel (15, 15), white, tinted red; a width and height of -1 stand for the full
  // picture.
  EXPECT_TRUE(near(c.at(215, 115), 255, 0, 0));
}

TEST_F(RendererTest, OffscreenPictureHoldsTheRoomAndCanBeLost) {
  Canvas c(576, 1024);
  c.r().begin_frame(plain(rt::rgb(0, 0, 200)));
  c.r().rectangle(0, 0, 49, 49, rt::c_red, 1, false);
  c.r().begin_gui();
  c.r().end_frame();
  // The copy is taken after end_frame, when the room is complete, and the surface has the room's
  // size so that it can be drawn back unscaled.
  int s = c.r().surface_create(576, 1024);
  ASSERT_TRUE(c.r().surface_exists(s));
  c.r().surface_copy_room(s);  // the room as last drawn, without the GUI layer
  // Next frame: the room is green, and the saved picture is drawn over it on the GUI layer.
  c.r().begin_frame(plain(rt::rgb(0, 200, 0)));
  c.r().begin_gui();
  c.r().surface_draw(s, 0, 0, 1, 1, rt::c_white, 1);
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(10, 10), 255, 0, 0));
  // Blue comes from the saved frame. Green here would mean that the copy was empty or did not
  // cover the screen.
  EXPECT_TRUE(near(c.at(300, 300), 0, 0, 200));
  // Drawing into the picture.
  ASSERT_TRUE(c.r().surface_set_target(s));
  c.r().rectangle(0, 0, 9, 9, rt::c_white, 1, false);
  c.r().surface_reset_target();
  // Lost: it no longer exists; the next frame draws normally and a new picture can be made.
  c.r().targets_lost();
  // A surface number can outlive its picture, so code that keeps one must ask surface_exists
  // before relying on it.
  EXPECT_FALSE(c.r().surface_exists(s));
  c.r().surface_draw(s, 0, 0, 1, 1, rt::c_white, 1);  // harmless
  c.r().begin_frame(plain(rt::rgb(0, 200, 0)));
  c.r().begin_gui();
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(300, 300), 0, 200, 0));
  int s2 = c.r().surface_create(100, 100);
  EXPECT_TRUE(c.r().surface_exists(s2));
  c.r().surface_free(s2);
  EXPECT_FALSE(c.r().surface_exists(s2));
  c.r().device_lost();  // every texture gone: sprites are painted again on use
  c.r().begin_frame(plain());
  // The sprite index stays valid after the loss because the registered painter is still there to
  // refill the texture.
  c.r().sprite(white, 0, 50, 50, 1, 1, 0, rt::c_white, 1);
  c.r().begin_gui();
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(50, 50), 255, 255, 255));
}

TEST_F(RendererTest, OffscreenPictureOfALargerViewCoversIt) {
  Canvas c(576, 1024);
  rt::FrameSetup fs = plain(rt::rgb(0, 0, 200));
  fs.view_x = 100;
  fs.view_y = 50;
  fs.view_w = 1152;  // a view twice the port's size
  fs.view_h = 2048;
  c.r().begin_frame(fs);
  // The view is shown at half size, so this square fills 50 x 50 output pixels.
  c.r().rectangle(100, 50, 199, 149, rt::c_red, 1, false);  // the view's top-left 100 x 100
  c.r().begin_gui();
  c.r().end_frame();
  // The surface has the view's size, not the port's. One of 576 x 1024 drawn unscaled would cover
  // only a quarter of this view.
  int s = c.r().surface_create(1152, 2048);
  c.r().surface_copy_room(s);
  // The clear colour changes between the frames, so any spot the picture fails to cover shows up
  // green.
  fs.clear_colour = rt::rgb(0, 200, 0);
  c.r().begin_frame(fs);
  c.r().surface_draw(s, 100, 50, 1, 1, rt::c_white, 1);  // at the view's corner, unscaled
  c.r().begin_gui();
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(25, 25), 255, 0, 0));
  EXPECT_TRUE(near(c.at(300, 300), 0, 0, 200));
  // Output (570, 1020) is surface pixel (1140, 2040), close to its far corner, where a copy that
  // was too small would fall short.
  EXPECT_TRUE(near(c.at(570, 1020), 0, 0, 200));  // no green left uncovered
}

// Counts pixels whose channels sum to more than 200 of 765, over a range that excludes x1 and y1.
// Tests use it to find text without depending on exact glyph shapes.
int lit_pixels(Canvas& c, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      auto p = c.at(x, y);
      if (p.r + p.g + p.b > 200) ++n;
    }
  return n;
}

TEST_F(RendererTest, TextDrawsMeasuresBreaksAndCachesGlyphs) {
  Canvas c(576, 1024);
  ASSERT_TRUE(c.r().fonts().has_font(0)) << "DejaVu Sans is needed (fonts-dejavu-core)";
  // The two trailing arguments are line separation and wrap width; -1 means the font's own line
  // height and no wrapping.
  double one = c.r().text_height(0, "Ag", -1, -1);
  EXPECT_NEAR(c.r().text_height(0, "Ag#Ag", -1, -1), 2 * one, 1e-9);
  // '#' starts a new line, and an explicit separation replaces the font's height: 2 lines * 50 =
  // 100.
  EXPECT_NEAR(c.r().text_height(0, "Ag#Ag", 50, -1), 100, 1e-9);
  EXPECT_GT(c.r().text_width(0, "Hello", -1, -1), c.r().text_width(0, "Hell", -1, -1));
  // The width of a text is that of its longest line, here "abc".
  EXPECT_NEAR(c.r().text_width(0, "ab#abc", -1, -1), c.r().text_width(0, "abc", -1, -1), 1e-9);
  double w = c.r().text_width(0, "one two three", -1, -1);
  EXPECT_GT(c.r().text_height(0, "one two three", -1, w * 0.6), one * 1.5);  // wraps

  rt::TextStyle st;
  st.halign = rt::HAlign::center;
  st.valign = rt::VAlign::middle;
  auto frame = [&] {
    c.r().begin_frame(plain());
    c.r().begin_gui();
    c.r().text(288, 512, "Vumbly", st);
    c.r().end_frame();
  };
  frame();
  // Glyph textures are counted by the fonts and the rest by the renderer, so both are summed. The
  // first frame fills the cache, and later identical frames must add nothing.
  long made = c.r().textures_made() + c.r().fonts().textures_made();
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(c.r().textures_made() + c.r().fonts().textures_made(), made) << "steady text must not make textures";
  double half = c.r().text_width(0, "Vumbly", -1, -1) / 2;
  EXPECT_GT(lit_pixels(c, int(288 - half), 480, int(288 + half), 545), 100);
  // Everything left of the centred text must be dark. The 4 spare pixels allow for glyph edges
  // that reach past the measured width.
  EXPECT_EQ(lit_pixels(c, 0, 0, int(288 - half - 4), 1024), 0);  // centred: nothing far left
  // Four corner colours: red on the left, blue on the right.
  st.c1 = st.c4 = rt::c_red;
  st.c2 = st.c3 = rt::rgb(0, 0, 255);
  st.xscale = st.yscale = 3;
  c.r().begin_frame(plain());
  c.r().begin_gui();
  c.r().text(288, 512, "IIIIIIII", st);
  c.r().end_frame();
  // Only the outer bands are counted, x below 230 and above 350, because the colours blend into
  // each other between them.
  int red_left = 0, blue_right = 0;
  for (int y = 470; y < 560; ++y)
    for (int x = 150; x < 430; ++x) {
      auto p = c.at(x, y);
      if (x < 230 && p.r > 150 && p.b < 100) ++red_left;
      if (x > 350 && p.b > 150 && p.r < 100) ++blue_right;
    }
  EXPECT_GT(red_left, 20);
  EXPECT_GT(blue_right, 20);
}

TEST_F(RendererTest, MissingFontDrawsBoxesAndSaysSoOnce) {
  Canvas c(576, 1024);
  // The log is shared by the process, so it is emptied first to count only the lines this test
  // causes.
  rt::debug_log_clear();
  c.r().fonts().use_files({"/nonexistent/font.ttf"});
  EXPECT_FALSE(c.r().fonts().has_font(0));
  EXPECT_FALSE(c.r().fonts().has_font(1));
  rt::TextStyle st;
  c.r().begin_frame(plain());
  c.r().begin_gui();
  c.r().text(10, 10, "Boxes", st);
  c.r().end_frame();
  EXPECT_GT(lit_pixels(c, 0, 0, 200, 60), 50);
  // Measuring works without a font too, so layouts that depend on text width do not collapse to
  // zero.
  EXPECT_GT(c.r().text_width(0, "Boxes", -1, -1), 0);
  int lines = 0;
  // The comparison adds 1 for a matching line. Two fonts are missing and text is both drawn and
  // measured, yet a single message is expected.
  for (const auto& l : rt::debug_log_lines()) lines += l.find("no DejaVu or Liberation font") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // Any DejaVu or Liberation font is the fallback for a missing one.
  auto files = rt::sdl::font_candidates(true);
  ASSERT_GE(files.size(), 2u);
  // The first path fails to open, so the second is taken even for font 0, and font_path reports
  // the file really in use.
  c.r().fonts().use_files({"/nonexistent/font.ttf", files[1]});
  EXPECT_TRUE(c.r().fonts().has_font(0));
  EXPECT_EQ(c.r().fonts().font_path(0), files[1]);
}

TEST_F(RendererTest, Utf8Decoding) {
  using rt::sdl::utf8_decode;
  // One, two and three bytes: C3 A9 gives (3 << 6) + 0x29 = 0xE9, and E2 82 AC gives 0x20AC.
  EXPECT_EQ(utf8_decode("A\xC3\xA9\xE2\x82\xAC"), (std::vector<std::uint32_t>{'A', 0xE9, 0x20AC}));
  EXPECT_EQ(utf8_decode("\xC3"), (std::vector<std::uint32_t>{0xFFFD}));  // cut short
  // A byte that cannot start a sequence yields one replacement character, and decoding resumes at
  // the next byte, so the x survives.
  EXPECT_EQ(utf8_decode("\xFFx"), (std::vector<std::uint32_t>{0xFFFD, 'x'}));
}

TEST_F(RendererTest, ScreenshotWritesTheOutputAsPng) {
  Canvas c(64, 32);
  rt::FrameSetup fs;
  fs.port_w = fs.gui_w = 64;
  fs.port_h = fs.gui_h = 32;
  fs.view_w = 64;
  fs.view_h = 32;
  fs.clear_colour = rt::rgb(10, 20, 30);
  c.r().begin_frame(fs);
  // Both corners are inclusive, so equal corners still fill one pixel. That marks the image's
  // first pixel and would expose a flipped or shifted file.
  c.r().rectangle(0, 0, 0, 0, rt::c_red, 1, false);
  c.r().begin_gui();
  c.r().end_frame();
  std::string path = (std::filesystem::temp_directory_path() / "vumbly_sdl_test_shot.png").string();
  ASSERT_TRUE(c.r().screenshot(path));
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgba;
  std::string err;
  ASSERT_TRUE(rt::sdl::read_png(path, w, h, rgba, err)) << err;
  EXPECT_EQ(w, 64);
  EXPECT_EQ(h, 32);
  EXPECT_EQ((std::vector<int>{rgba[0], rgba[1], rgba[2], rgba[3]}), (std::vector<int>{255, 0, 0, 255}));
  // Rows are packed at 4 bytes a pixel, so pixel (32, 16) starts at (16 * 64 + 32) * 4 = 4224. It
  // lies outside the red mark and must show the clear colour.
  size_t mid = (16 * 64 + 32) * 4;
  EXPECT_EQ((std::vector<int>{rgba[mid], rgba[mid + 1], rgba[mid + 2]}), (std::vector<int>{10, 20, 30}));
  std::filesystem::remove(path);
  // Emptied so that the text found below can only come from the failed write.
  err.clear();
  EXPECT_FALSE(rt::sdl::write_png("/nonexistent-dir/x.png", 1, 1, rgba.data(), err));
  EXPECT_FALSE(err.empty());
}

}  // namespace
