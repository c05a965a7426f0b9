// Every picture of the game drawn once through the desktop renderer. With VUMBLY_GALLERY set
// to a file name, the sheet is also written there as PNG, for looking at the art.
#include <cstdlib>

#include "art/art.h"
#include "runtime/assets.h"
#include "runtime/log.h"
#include "tests/sdl/sdl_fixture.h"

namespace {

TEST(Gallery, EveryPictureDrawsOnADarkBoard) {
  sdltest::start_sdl();
  rt::debug_log_set_quiet(true);
  art::register_all();
  sdltest::Canvas c(1152, 1600);
  rt::FrameSetup fs;
  fs.port_w = fs.gui_w = 1152;
  fs.port_h = fs.gui_h = 1600;
  fs.view_w = 1152;
  fs.view_h = 1600;
  fs.clear_colour = rt::rgb(24, 30, 52);
  c.r().begin_frame(fs);
  const double cell = 96;
  int col = 0, row = 0;
  long made_before = c.r().textures_made();
  int drawn = 0;
  for (int i = 0; i < rt::sprite_count(); ++i) {
    const rt::SpriteInfo* s = rt::sprite_get(i);
    if (s->name.rfind("test_", 0) == 0) continue;
    double k = std::min(1.0, (cell - 16) / std::max(s->width, s->height));
    double x = col * cell + cell / 2 + (s->xorigin - s->width / 2.0) * k;
    double y = row * cell + cell / 2 + (s->yorigin - s->height / 2.0) * k;
    bool glow = s->name.find("glow") != std::string::npos || s->name.find("effect") != std::string::npos;
    c.r().set_blend(glow ? rt::Blend::add : rt::Blend::normal);
    c.r().sprite(i, 0, x, y, k, k, 0, rt::c_white, 1);
    ++drawn;
    if (++col == 12) { col = 0; ++row; }
  }
  c.r().set_blend(rt::Blend::normal);
  for (int i = 0; i < rt::background_count(); ++i) {
    const rt::BackgroundInfo* b = rt::background_get(i);
    if (b->name.rfind("test_", 0) == 0) continue;
    double k = std::min(1.0, 180.0 / std::max(b->width, b->height));
    c.r().background(i, 0, 0, -1, -1, 20 + (i % 6) * 190, 1380 - (i / 6) * 200, k, k, rt::c_white, 1);
  }
  c.r().begin_gui();
  rt::TextStyle st;
  c.r().text(20, 1570, "Vumbly: Swipe to Move", st);
  c.r().end_frame();
  EXPECT_GE(c.r().textures_made() - made_before, drawn);
  if (const char* out = std::getenv("VUMBLY_GALLERY")) {
    EXPECT_TRUE(c.r().screenshot(out));
  }
}

}  // namespace
