// The desktop renderer drawing in software straight into its output's pixels: what it keeps
// (the room under the GUI layer), and that it draws what SDL's software renderer drew.
#include <SDL.h>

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

}  // namespace
