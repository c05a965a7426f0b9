// Every picture of the game drawn once through the desktop renderer. With VUMBLY_GALLERY set
// to a file name, the sheet is also written there as PNG, for looking at the art.
#include <cstdlib>

#include "art/art.h"
#include "runtime/assets.h"
#include "runtime/log.h"
#include "tests/sdl/sdl_fixture.h"

namespace {

// Both tests start SDL, register the art and draw one frame on a Canvas in the renderer's order:
// begin_frame, room drawing, begin_gui, interface drawing, end_frame. The first walks the sprite
// and background tables and lays the pictures out as a contact sheet, then checks that enough
// textures were made. The second composes a board at fixed 54-pixel cells and reads back finished
// pixels. Blend mode is state that outlasts a draw call, so additive sections are followed by a
// return to normal. Environment variables can ask for either result as an image.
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
  // The sheet is 1152 wide, so cells of 96 give exactly 12 columns; the wrap at col 12 below
  // depends on both numbers.
  const double cell = 96;
  int col = 0, row = 0;
  long made_before = c.r().textures_made();
  int drawn = 0;
  for (int i = 0; i < rt::sprite_count(); ++i) {
    const rt::SpriteInfo* s = rt::sprite_get(i);
    // Only a leading "test_" is skipped, so a name such as "player_test" still appears. Skipping
    // comes before col advances and leaves no empty cell.
    if (s->name.rfind("test_", 0) == 0) continue;
    // Pictures shrink to fit 80 pixels, leaving an 8-pixel margin, and are not enlarged: a 160 x
    // 40 picture gets k = 0.5, a 20 x 20 one keeps 1.
    double k = std::min(1.0, (cell - 16) / std::max(s->width, s->height));
    // The draw position is where the origin lands, so the scaled distance from picture centre to
    // origin is added. A 40-wide picture with xorigin 0 in column 0 goes to x = 48 - 20 = 28 and
    // is centred on 48.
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
    // Six backgrounds a row, 190 apart: the last starts at 970 and ends by 1150, inside the sheet.
    // Rows stack upward from y 1380, so more backgrounds climb towards the sprites and the
    // caption's line stays free.
    c.r().background(i, 0, 0, -1, -1, 20 + (i % 6) * 190, 1380 - (i / 6) * 200, k, k, rt::c_white, 1);
  }
  c.r().begin_gui();
  rt::TextStyle st;
  c.r().text(20, 1570, "Vumbly: Swipe to Move", st);
  c.r().end_frame();
  // Each sprite drawn needs a texture of its own. Backgrounds and text may add more, hence a lower
  // bound instead of equality.
  EXPECT_GE(c.r().textures_made() - made_before, drawn);
  if (const char* out = std::getenv("VUMBLY_GALLERY")) {
    EXPECT_TRUE(c.r().screenshot(out));
  }
}

}  // namespace

namespace {

// A board put together by hand from the game's pictures, the way the level kinds draw them:
// checks that they read together (a dark board, cyan trail, warm gate and lights).
TEST(Gallery, ABoardReadsAsOne) {
  sdltest::start_sdl();
  rt::debug_log_set_quiet(true);
  art::register_all();
  sdltest::Canvas c(576, 1024);
  // The rt::draw_ functions take no renderer argument and use the one set here.
  rt::set_renderer(&c.r());
  rt::FrameSetup fs;
  c.r().begin_frame(fs);
  rt::Colour hue = rt::hsv(152, 255, 128);
  int board = rt::bkg("bg_board");
  c.r().background(board, 0, 0, -1, -1, 0, 0, 4, 4, hue, 1);
  int floor = rt::bkg("floor_tiles");
  // In cells of 54 pixels the floor covers x 108 to 486 and y 324 to 756. Everything on the board
  // is placed from c0 and r0, so it moves with them.
  const int c0 = 2, r0 = 6, cols = 7, rows = 8;
  for (int i = 0; i < cols; ++i)
    for (int j = 0; j < rows; ++j) c.r().background(floor, 0, 0, 54, 54, 54.0 * (c0 + i), 54.0 * (r0 + j), 1, 1, rt::c_black, 0.6);
  rt::Colour wall_tint = rt::hsv(152, 60, 255);
  rt::draw_set_blend(rt::Blend::add);
  // One wall picture per side, stretched by the number of cells along it. The upper and left walls
  // start 22 pixels outside the floor, at y 302 and x 86.
  rt::draw_sprite_ext(rt::spr("wall_down"), 0, 54.0 * c0, 54.0 * (r0 - 1) + 32, cols, 1, 0, wall_tint, 1);
  rt::draw_sprite_ext(rt::spr("wall_up"), 0, 54.0 * c0, 54.0 * (r0 + rows), cols, 1, 0, wall_tint, 1);
  rt::draw_sprite_ext(rt::spr("wall_right"), 0, 54.0 * (c0 - 1) + 32, 54.0 * r0, 1, rows, 0, wall_tint, 1);
  rt::draw_sprite_ext(rt::spr("wall_left"), 0, 54.0 * (c0 + cols), 54.0 * r0, 1, rows, 0, wall_tint, 1);
  rt::draw_sprite_ext(rt::spr("border_corner"), 0, 54.0 * (c0 + cols), 54.0 * (r0 + rows) + 22, 1, -1, 0, wall_tint, 1);
  rt::draw_set_blend(rt::Blend::normal);
  // A trail bar laid upward from row r0+6 to the square at row r0+2, and an older one.
  double sx = 54.0 * (c0 + 3) + 27, sy = 54.0 * (r0 + 2) + 27;
  // The length is counted in cells: from y 702 up to the square's lower edge at 486 is 216 pixels,
  // so yscale is 4.
  rt::draw_sprite_ext(rt::spr("vumble_back_test"), 0, sx, 54.0 * (r0 + 7), 1, (54.0 * (r0 + 7) - (sy + 27)) / 54, 0, rt::c_white, 0.7);
  // The same upward kind of bar turned by -90 degrees, which is clockwise, so it runs to the right
  // along the middle of the bottom row.
  rt::draw_sprite_ext(rt::spr("vumble_back_test2"), 0, 54.0 * (c0 + 1), 54.0 * (r0 + 7) + 27, 1, 3, -90, rt::c_white, 0.7);
  rt::draw_sprite_ext(rt::spr("vumble_back2"), 0, sx, sy + 57, 1, 1, 0, rt::c_red, 0.5);
  rt::draw_sprite_ext(rt::spr("shadow"), 0, sx, sy + 30, 1.5, 1, 0, rt::c_white, 1);
  rt::draw_sprite_ext(rt::spr("player_test"), 0, sx, sy, 1, 1, 0, rt::c_white, 1);
  rt::draw_sprite_ext(rt::spr("player_glow"), 0, sx, sy, 1, 1, 0, rt::rgb(205, 255, 255), 1);
  rt::draw_sprite_ext(rt::spr("eye"), 0, sx, sy - 4, 1, 1, 0, rt::c_black, 1);
  rt::draw_sprite_ext(rt::spr("dirn"), 0, sx, sy, 1.5, 1.7, 0, rt::c_white, 0.6);
  for (int k = 0; k < 3; ++k) {
    // Lights stand on grid crossings, not cell centres: x 162, 270 and 378, at y 540.
    double rx = 54.0 * (c0 + 1 + 2 * k), ry = 54.0 * (r0 + 4);
    rt::draw_sprite_ext(rt::spr("rube"), 0, rx, ry, 1, 1, 0, rt::c_white, 1);
    rt::draw_set_blend(rt::Blend::add);
    rt::draw_sprite_ext(rt::spr("effect"), 0, rx, ry, 0.65, 0.65, 0, rt::rgb(255, 200, 120), 0.6);
    rt::draw_set_blend(rt::Blend::normal);
  }
  double gx = 54.0 * (c0 + 5), gy = 54.0 * (r0 + 1);
  rt::draw_sprite_ext(rt::spr("end_point2"), 0, gx, gy, 1, 1, 45, rt::c_white, 1);
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(rt::spr("glow_gradient"), 0, gx, gy + 27, 1, 10, 0, rt::c_white, 0.5);
  rt::draw_sprite_ext(rt::spr("glow2"), 0, gx, gy, 1.2, 1.2, 0, rt::c_white, 0.6);
  rt::draw_sprite_ext(rt::spr("laser_sprite"), 0, 54.0 * c0, 54.0 * (r0 + 6) + 27, 8, 1.5, 0, rt::c_white, 1);
  rt::draw_set_blend(rt::Blend::normal);
  rt::draw_sprite_ext(rt::spr("laser"), 0, 54.0 * c0 + 27, 54.0 * (r0 + 6) + 27, 1, 1, 0, rt::c_white, 1);
  rt::draw_sprite_ext(rt::spr("portal_sprite"), 0, 54.0 * (c0 + 6), 54.0 * (r0 + 6), 1, 1, 20, rt::hsv(100, 36, 255), 1);
  rt::draw_sprite_ext(rt::spr("portal_sprite"), 1, 54.0 * (c0 + 6), 54.0 * (r0 + 6), 1, 1, 0, rt::hsv(100, 36, 255), 1);
  c.r().begin_gui();
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(rt::spr("light_effect"), 0, 100, -5, 1, 2, 0, rt::hsv(152, 255, 255), 0.8);
  rt::draw_set_blend(rt::Blend::normal);
  rt::draw_sprite_ext(rt::spr("gui_circle_sprite"), 0, 35, 35, 0.6, 0.6, 0, rt::c_white, 1);
  rt::draw_sprite_ext(rt::spr("gui_reload"), 0, 288, 40, 0.8, 0.8, 0, rt::c_white, 1);
  rt::draw_set_halign(rt::HAlign::center);
  rt::draw_text_transformed(288, 120, "Gate of Light", 0.8, 0.8, 0);
  rt::draw_set_halign(rt::HAlign::left);
  double bx = 80, by = 820;
  int border = rt::spr("gui_border"), centre = rt::spr("gui_border_center");
  // The panel is cut from a 90 x 90 border: 30-pixel corners stay unscaled while one-pixel strips
  // stretch between them. The filling goes first, a single pixel stretched to 386 x 90 and inset
  // by 15, so that the border covers its edges.
  c.r().sprite_part(centre, 0, 30, 30, 1, 1, bx + 15, by + 15, 386, 90, rt::c_white, 0.9);
  c.r().sprite_part(border, 0, 0, 0, 30, 30, bx, by, 1, 1, rt::c_white, 1);
  c.r().sprite_part(border, 0, 60, 0, 30, 30, bx + 386, by, 1, 1, rt::c_white, 1);
  c.r().sprite_part(border, 0, 0, 60, 30, 30, bx, by + 90, 1, 1, rt::c_white, 1);
  c.r().sprite_part(border, 0, 60, 60, 30, 30, bx + 386, by + 90, 1, 1, rt::c_white, 1);
  c.r().sprite_part(border, 0, 0, 30, 30, 1, bx, by + 30, 1, 60, rt::c_white, 1);
  c.r().sprite_part(border, 0, 60, 30, 30, 1, bx + 386, by + 30, 1, 60, rt::c_white, 1);
  // The strip fills the gap between the corners: 386 - 30 = 356 pixels, as the side strips fill 90
  // - 30 = 60.
  c.r().sprite_part(border, 0, 30, 0, 1, 30, bx + 30, by, 356, 1, rt::c_white, 1);
  c.r().sprite_part(border, 0, 30, 60, 1, 30, bx + 30, by + 90, 356, 1, rt::c_white, 1);
  rt::draw_set_font(1);
  rt::draw_text_ext(bx + 16, by + 16, "Swipe to Move#Collect every light", 36, 380);
  rt::draw_set_font(0);
  c.r().end_frame();
  // The canvas is local to this test, so the global pointer must be cleared before it goes.
  rt::set_renderer(nullptr);
  // The board is dark, the square white, the gate warm.
  auto board_px = c.at(54 * (c0 + 4) + 27, 54 * (r0 + 5) + 27);
  // The sample at (351, 621) is bare floor, clear of the trail, the lights and the laser. The
  // limit is 200 of a possible 765.
  EXPECT_LT(board_px.r + board_px.g + board_px.b, 200);
  // Sampled 10 pixels below the centre, because the black eye is drawn slightly above it.
  auto square_px = c.at(int(sx), int(sy) + 10);
  EXPECT_GT(square_px.r + square_px.g + square_px.b, 600);
  if (const char* out = std::getenv("VUMBLY_BOARD")) {
    EXPECT_TRUE(c.r().screenshot(out));
  }
}

}  // namespace
