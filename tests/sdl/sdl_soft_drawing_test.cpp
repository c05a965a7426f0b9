// The desktop renderer drawing in software straight into its output's pixels: what it keeps
// (the room under the GUI layer), and that it draws what SDL's software renderer drew.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "runtime/assets.h"
#include "runtime/log.h"
#include "tests/sdl/sdl_fixture.h"

namespace {

using sdltest::Canvas;
using sdltest::near;

rt::FrameSetup plain(rt::Colour clear = rt::c_black) {
  rt::FrameSetup fs;
  fs.clear_colour = clear;
  return fs;
}

// Four quarters: red top left, green top right, blue bottom left, white bottom right.
int quarters_sprite() {
  rt::SpriteInfo s;
  s.name = "soft_quarters";
  s.width = s.height = 20;
  s.paint = [](int) {
    rt::Image img(20, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x)
        img.pixels[y * 20 + x] = y < 10 ? (x < 10 ? 0xFF0000FFu : 0xFF00FF00u) : (x < 10 ? 0xFFFF0000u : 0xFFFFFFFFu);
    return img;
  };
  return rt::sprite_add(s);
}

// A soft round glow, see-through towards its edge, of `size` pixels; `painted` counts its paintings.
int glow_sprite(const char* name, int size, int* painted) {
  rt::SpriteInfo s;
  s.name = name;
  s.width = s.height = size;
  s.xorigin = s.yorigin = size / 2.0;
  s.paint = [size, painted](int) {
    ++*painted;
    rt::Image img(size, size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const double dx = x + 0.5 - size / 2.0, dy = y + 0.5 - size / 2.0;
        const double a = std::max(0.0, 1 - std::sqrt(dx * dx + dy * dy) / (size / 2.0));
        img.pixels[y * size + x] = (static_cast<std::uint32_t>(a * 255) << 24) | 0x00FFFFFFu;
      }
    return img;
  };
  return rt::sprite_add(s);
}

class SoftDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    sdltest::start_sdl();
    rt::debug_log_set_quiet(true);
  }
};

TEST_F(SoftDrawing, TheGivenSurfaceIsDrawnInSoftware) {
  Canvas c(64, 64);
  EXPECT_TRUE(c.r().draws_in_software());
}

// Mirrored both ways a picture is turned half round (SDL's own software renderer drew such a
// picture unmirrored, which put the boards' bottom-left corner caps the wrong way round).
TEST_F(SoftDrawing, MirroredBothWaysIsTurnedHalfRound) {
  const int q = quarters_sprite();
  Canvas c(576, 1024);
  c.r().begin_frame(plain());
  c.r().sprite(q, 0, 60, 60, -1, -1, 0, rt::c_white, 1);  // covers 40..60 both ways
  c.r().sprite(q, 0, 100, 100, -2, 1, 0, rt::c_white, 1);  // mirrored sideways and stretched: 60..100 x 100..120
  c.r().begin_gui();
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(45, 45), 255, 255, 255));
  EXPECT_TRUE(near(c.at(55, 45), 0, 0, 255));
  EXPECT_TRUE(near(c.at(45, 55), 0, 255, 0));
  EXPECT_TRUE(near(c.at(55, 55), 255, 0, 0));
  EXPECT_TRUE(near(c.at(65, 105), 0, 255, 0));
  EXPECT_TRUE(near(c.at(95, 105), 255, 0, 0));
  EXPECT_TRUE(near(c.at(65, 115), 255, 255, 255));
}

// The still of the room (the pause overlay's picture) is the room as drawn, without what the
// GUI layer drew over it, though both went straight into the same pixels.
TEST_F(SoftDrawing, TheRoomsStillLeavesOutTheGuiLayer) {
  Canvas c(576, 1024);
  c.r().begin_frame(plain(rt::rgb(200, 0, 0)));
  c.r().rectangle(0, 0, 99, 99, rt::c_white, 1, false);
  c.r().begin_gui();
  c.r().rectangle(50, 50, 299, 299, rt::rgb(0, 0, 255), 1, false);  // over the room and its white box
  c.r().line(0, 600, 575, 640, 8, rt::c_white, 1);
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(60, 60), 0, 0, 255));
  const int s = c.r().surface_create(576, 1024);
  c.r().surface_copy_room(s);
  c.r().begin_frame(plain(rt::rgb(0, 200, 0)));
  c.r().begin_gui();
  c.r().surface_draw(s, 0, 0, 1, 1, rt::c_white, 1);
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(60, 60), 255, 255, 255));
  EXPECT_TRUE(near(c.at(200, 200), 200, 0, 0));
  EXPECT_TRUE(near(c.at(300, 620), 200, 0, 0));
  c.r().surface_free(s);
}

// A room that does not clear shows its last frame under the new one, without the last frame's
// GUI layer.
TEST_F(SoftDrawing, ARoomThatDoesNotClearKeepsItsPictureWithoutTheGuiLayer) {
  Canvas c(576, 1024);
  c.r().begin_frame(plain(rt::rgb(0, 0, 200)));
  c.r().rectangle(0, 0, 575, 1023, rt::rgb(0, 0, 200), 1, false);
  c.r().begin_gui();
  c.r().rectangle(0, 0, 575, 1023, rt::c_white, 0.5, false);
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(150, 150), 128, 128, 227, 2));
  rt::FrameSetup keep = plain();
  keep.clear = false;
  c.r().begin_frame(keep);
  c.r().rectangle(0, 0, 99, 99, rt::rgb(200, 0, 0), 1, false);
  c.r().begin_gui();
  c.r().end_frame();
  EXPECT_TRUE(near(c.at(150, 150), 0, 0, 200));
  EXPECT_TRUE(near(c.at(20, 30), 200, 0, 0));
}

// A large picture drawn only through its stretched copy lets its own pixels go after five
// seconds, and is painted again when a copy of another size is wanted; one not drawn at all
// goes with its copies, and is painted again when it is next drawn.
TEST_F(SoftDrawing, LargePicturesNotReadAreLetGoAndPaintedAgain) {
  int painted = 0;
  const int big = glow_sprite("soft_glow_big", 400, &painted);
  Canvas c(576, 1024);
  auto frame = [&](double scale) {
    c.r().begin_frame(plain());
    if (scale > 0) c.r().sprite(big, 0, 288, 512, scale, scale, 0, rt::c_white, 1);
    c.r().begin_gui();
    c.r().end_frame();
  };
  for (int f = 0; f < 10; ++f) frame(0.8);
  EXPECT_EQ(painted, 1);
  const sdltest::Px first = c.at(288, 512);
  for (int f = 0; f < 400; ++f) frame(0.8);  // drawn from its copy only
  EXPECT_EQ(painted, 1);
  const sdltest::Px copied = c.at(288, 512);
  EXPECT_TRUE(near(copied, first.r, first.g, first.b, 0));
  for (int f = 0; f < 3; ++f) frame(0.5);  // a new size: painted again for its copy
  EXPECT_EQ(painted, 2);
  EXPECT_GT(c.at(288, 512).r, 200);
  for (int f = 0; f < 400; ++f) frame(0);  // not drawn: its copies go too
  frame(0.8);
  EXPECT_EQ(painted, 3);
  // A small picture is never let go.
  int small_painted = 0;
  const int small = glow_sprite("soft_glow_small", 40, &small_painted);
  for (int f = 0; f < 400; ++f) {
    c.r().begin_frame(plain());
    if (f == 0 || f == 399) c.r().sprite(small, 0, 100, 100, 1.5, 1.5, 0, rt::c_white, 1);
    c.r().begin_gui();
    c.r().end_frame();
  }
  EXPECT_EQ(small_painted, 1);
}

}  // namespace
