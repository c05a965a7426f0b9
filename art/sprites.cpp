// The table of the game's sprites: name, size, origin, frames and mask box. Game logic reads
// only these numbers; the pictures are painted by the painters in art/. Every name has one
// entry; a picture whose name no painter knows is shown as a plain light box until one is
// written.
#include "art/art.h"

#include <set>
#include <utility>

#include "art/paint.h"
#include "runtime/assets.h"

namespace art {
namespace {

rt::SpriteInfo entry(const char* name, int w, int h, double xo, double yo, int frames = 1, rt::MaskBox mask = {}) {
  rt::SpriteInfo s;
  s.name = name;
  s.width = w;
  s.height = h;
  s.xorigin = xo;
  s.yorigin = yo;
  s.frames = frames;
  s.mask = mask;
  return s;
}

std::vector<rt::SpriteInfo> make_sprite_table() {
  std::vector<rt::SpriteInfo> table;
  auto add = [&table](rt::SpriteInfo s) { table.push_back(std::move(s)); };
  // The board's grid pieces (cell 54 px).
  add(entry("vumble", 54, 54, 27, 27));
  // The gauge: a narrow bar standing on the square's centre, pointing up. At lengths 1.5 to 2
  // it reaches 40.5 to 54 px up: into the neighbouring cell only, never past it.
  add(entry("dirn", 8, 27, 4, 27));
  add(entry("vumble_back_test", 54, 54, 27, 54));
  add(entry("vumble_back_test2", 54, 54, 27, 54));
  add(entry("vumble_back_effect", 54, 54, 27, 27));
  add(entry("vumble_back2", 48, 48, 24, 24));
  add(entry("wall_up", 54, 22, 0, 0));
  add(entry("wall_down", 54, 22, 0, 0));
  add(entry("wall_left", 22, 54, 0, 0));
  add(entry("wall_right", 22, 54, 0, 0));
  add(entry("move_block", 54, 54, 27, 27));
  add(entry("rube", 30, 30, 15, 15));
  add(entry("reach", 40, 40, 20, 20));
  add(entry("portal", 36, 36, 18, 18));

  // ---- The rest of the board, the interface and the screens. ----
  // The square's own pictures (the body, the tutorial square and the panel's copy of it).
  add(entry("player_test", 54, 54, 27, 27));
  add(entry("real_player", 54, 54, 27, 27));
  add(entry("shadow", 54, 54, 27, 27));
  // The large eye of the ending (at scale 1) and of the rating prompt's square (at 0.55).
  add(entry("eye_white", 54, 54, 27, 27));
  add(entry("smile", 120, 60, 60, 30));
  // Wall caps fill the 22 x 22 corner square beyond a wall's end (mirrored by the wall).
  add(entry("border_corner", 22, 22, 0, 0));
  add(entry("border", 54, 54, 0, 0));
  // Collectibles and the gate.
  add(entry("part_sprite", 40, 80, 20, 40));
  add(entry("shine", 40, 80, 20, 40));
  add(entry("reach_effect", 40, 24, 20, 24));
  add(entry("end_reach_effect", 64, 64, 32, 32));
  add(entry("end_effect", 96, 96, 48, 48, 12));
  add(entry("reach_active", 64, 64, 32, 32));
  add(entry("square_effect", 40, 60, 20, 60));
  // The pick-up burst: a column of light rising from the cell's bottom edge.
  add(entry("sphere", 20, 40, 10, 40));
  add(entry("glow_part", 24, 24, 12, 12));
  // Panels and buttons. The nine-slice frame is a 3 x 3 grid of 32 px cells.
  add(entry("gui_border", 96, 96, 0, 0));
  add(entry("gui_border_center", 96, 96, 0, 0));
  add(entry("gui_circle_sprite", 110, 110, 55, 55));
  add(entry("gui_next", 56, 56, 28, 28));
  add(entry("gui_reload", 56, 56, 28, 28));
  add(entry("gui_menu", 56, 56, 28, 28));
  add(entry("gui_box", 40, 24, 20, 0));
  add(entry("gui_back", 64, 64, 32, 32));
  add(entry("setting_sprite", 72, 72, 36, 36));
  add(entry("music", 96, 96, 48, 48, 2));
  add(entry("sound", 96, 96, 48, 48, 2));
  add(entry("resume_sprite", 120, 120, 60, 60));
  add(entry("home_sprite", 120, 120, 60, 60));
  add(entry("help", 120, 120, 60, 60));
  add(entry("help_button", 220, 80, 110, 40));
  add(entry("use", 220, 80, 110, 40));
  add(entry("close", 56, 56, 28, 28));
  add(entry("mistake", 80, 80, 40, 40));
  add(entry("arrow", 60, 80, 30, 40));
  add(entry("glow_line", 400, 16, 200, 8));
  add(entry("glow_line_dot", 32, 32, 16, 16));
  add(entry("help_glow_line", 576, 32, 288, 16));
  add(entry("star_sprite", 64, 64, 32, 32));
  add(entry("never_sprite", 140, 70, 70, 35));
  add(entry("cancel_sprite", 140, 70, 70, 35));
  add(entry("ok", 140, 70, 70, 35));
  add(entry("level_complete_font", 360, 70, 180, 35));
  add(entry("level_complete_text", 340, 50, 170, 25));
  // The light timer's bar: 13 px per unit of x scale, reaching left from its origin.
  add(entry("timer", 13, 14, 13, 7));
  add(entry("timer_cap", 8, 14, 8, 7));
  add(entry("light_effect", 256, 256, 128, 128));
  add(entry("swipe_hand", 80, 100, 24, 8, 2));
  add(entry("lock", 40, 48, 20, 24));
  add(entry("slider", 400, 8, 200, 4));
  add(entry("slider_bar", 40, 16, 20, 8));
  add(entry("tap", 320, 50, 160, 25));
  add(entry("developer", 80, 80, 40, 40));
  add(entry("music_toggle", 80, 80, 40, 40, 2));
  add(entry("sound_toggle", 80, 80, 40, 40, 2));
  add(entry("star", 80, 80, 40, 40));
  add(entry("vumble_ad", 120, 56, 60, 28));
  add(entry("vumble_close", 56, 56, 28, 28));
  // The level editor's palette: one frame per piece kind code.
  add(entry("tile_select", 32, 32, 0, 0, 13));
  add(entry("main_tile", 32, 32, 0, 0, 13));
  add(entry("use_tile_sprite", 54, 54, 0, 0, 13));
  add(entry("divide_sprite", 576, 60, 0, 0));
  // The splash, the title and the ending.
  add(entry("headphone", 160, 160, 80, 80));
  add(entry("tarvo_sprite", 360, 160, 180, 80));
  add(entry("tri_sprite", 40, 40, 20, 20));
  add(entry("box", 32, 32, 16, 16));
  // Drawn at scale 3.5 from (0, 0): it covers the GUI layer and 100 px beyond each edge, where a
  // wider or taller window's picture reaches.
  add(entry("dark", 222, 350, 29, 29));
  add(entry("glow_part_sprite", 32, 32, 16, 16));
  add(entry("bg_part", 32, 32, 16, 16));
  // The title's light streak hangs down from its origin, 32 px per unit of y scale.
  add(entry("line", 40, 32, 20, 0));

  // ---- The look of play (body, effects, scenery, veils): sizes and origins the code relies
  // on; painted by name in art/painters_*.cpp. ----
  add(entry("vumble_stuff", 54, 54, 27, 27));
  add(entry("player_glow", 96, 96, 48, 48));
  add(entry("eye", 20, 20, 10, 10));
  // The flash and the back glow stand on their base and grow outward at rotation 0 (up).
  add(entry("strike_glow", 54, 16, 27, 16));
  add(entry("strike_back", 54, 16, 27, 16));
  add(entry("strike_part", 8, 24, 4, 12));
  add(entry("effect", 64, 64, 32, 32));
  add(entry("grass", 54, 42, 0, 0));
  add(entry("tile_leaf", 24, 24, 12, 12));
  // A ray along +x from its origin; turned -90 it points down, its x scale is its length.
  add(entry("tree_line", 400, 60, 0, 30));
  add(entry("atmosphere_part", 32, 32, 16, 16));
  add(entry("complete_flare", 64, 64, 32, 32));
  add(entry("grass_sprite", 100, 60, 50, 30));
  // Veils stretch it far beyond the screen: x scale 30 covers 960 pixels about its origin, and
  // one pixel above its origin reaches over a taller window's picture above the GUI layer.
  add(entry("line_sprite", 32, 33, 16, 1));
  // ---- Play core: entries the square, walls and probes need (painted by name) ----
  add(entry("point", 10, 10, 5, 5));
  // The rube is drawn at scale 0.6; its mask, 30 x 30 on the board, is this box at that scale.
  add(entry("rube_mask", 50, 50, 25, 25));

  // ---- Portals, move block and lasers (painted by name): sizes, origins and masks that the
  // logic relies on ----
  add(entry("portal_effect", 72, 72, 36, 36));
  add(entry("portal_sprite", 54, 54, 27, 27, 2));
  add(entry("portal_begin", 20, 40, 10, 40));
  add(entry("portal_after", 54, 54, 27, 27));
  add(entry("port_glow", 64, 64, 32, 32));
  add(entry("port", 10, 20, 5, 20));  // a streak standing up from its origin
  add(entry("end_point2", 40, 40, 20, 20));
  add(entry("glow2", 64, 64, 32, 32));
  add(entry("move_block_sprite", 54, 54, 27, 0));  // drawn from the cell's top edge
  add(entry("glow_gradient", 54, 4, 27, 4));  // grows up from the cell's bottom edge
  add(entry("laser", 54, 54, 27, 27));          // every emitter kind; its mask too
  add(entry("laser_gradient", 54, 108, 27, 0));  // points down at rotation 0
  add(entry("laser_dot", 20, 20, 10, 10));
  add(entry("laser_beam", 80, 80, 40, 40));
  add(entry("circle", 54, 54, 27, 27));
  add(entry("laser_part", 16, 16, 8, 8));  // the charge particles and their masks
  add(entry("contain", 54, 54, 27, 27));
  // The beam: a strip as long as it is tall, its origin at its start, so its x scale is its
  // length over its height; 12 px across, 24 at the widest flicker.
  add(entry("laser_sprite", 12, 12, 0, 6));
  // The beam's probe: 30 px along its run, 4 across (turned with the beam).
  add(entry("laser_dirn", 30, 4, 15, 2));

  // ---- In-level interface, panels, pause and hints (painted by name) ----
  // The in-level buttons' pictures (the hit box is the picture's size).
  add(entry("pause", 64, 64, 32, 32));
  add(entry("hint", 72, 72, 36, 36));
  add(entry("restart", 64, 64, 32, 32));
  add(entry("store", 64, 64, 32, 32));
  // Hit areas only (drawn at alpha 0): their sizes set the buttons' hit boxes.
  add(entry("gui_circle_hit", 100, 100, 50, 50));
  add(entry("ok_hit", 140, 70, 70, 35));
  add(entry("help_button_hit", 220, 80, 110, 40));
  add(entry("close_hit", 56, 56, 28, 28));
  add(entry("pause_button_hit", 120, 120, 60, 60));
  add(entry("toggle_hit", 96, 96, 48, 48));
  // The boxed-in check's probe: a cell, narrowed to half its width by the check's x scale.
  add(entry("check_player_stuck", 54, 54, 27, 27));

  // ---- The screens (splash, title, credits, level select, rating prompt, ending) ----
  add(entry("tri_sprite2", 40, 40, 20, 20));
  add(entry("developer_sprite", 80, 80, 40, 40));
  add(entry("music_sprite", 80, 80, 40, 40, 2));  // frame 0 on, 1 off
  add(entry("sound_sprite", 80, 80, 40, 40, 2));
  add(entry("star_button", 80, 80, 40, 40));
  add(entry("tap_sprite", 344, 60, 172, 30));  // the words and their light
  add(entry("light_line", 64, 32, 32, 0));  // a streak hanging from its origin; 6 px wide at x scale 0.1
  // Drawn at 1.2: rows stand 96 apart. Frame 0 locked, 1 done, 2 a place still to come.
  add(entry("level_button", 78, 78, 39, 39, 3));
  add(entry("slider_arrow", 48, 64, 24, 32));
  add(entry("nav_button", 120, 60, 60, 30));
  add(entry("credit_line", 40, 64, 20, 32));  // stretched 8 x 0.6 under a track's name

  // ---- The level editor: its older save button (a plain pill; the editor writes "Save" on it) ----
  add(entry("editor_save", 140, 70, 70, 35));
  return table;
}

}  // namespace

const std::vector<rt::SpriteInfo>& sprite_table() {
  static const std::vector<rt::SpriteInfo> table = make_sprite_table();
  return table;
}

std::vector<std::string> names_listed_twice() {
  std::vector<std::string> twice;
  std::set<std::string> seen;
  for (const rt::SpriteInfo& s : sprite_table())
    if (!seen.insert("sprite " + s.name).second) twice.push_back("sprite " + s.name);
  for (const rt::BackgroundInfo& b : background_table())
    if (!seen.insert("background " + b.name).second) twice.push_back("background " + b.name);
  return twice;
}

void register_sprites() { add_each_once(sprite_table(), rt::sprite_add, "sprite"); }

void register_all() {
  register_sprites();
  register_backgrounds();
  register_sounds();
  attach_painters();
}

}  // namespace art
