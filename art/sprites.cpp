// The table of the game's sprites: name, size, origin, frames and mask box. Game logic reads
// only these numbers; the pictures are painted by the painters in art/.
// Entries added at the end by other parts of the game keep their numbers; a picture whose name
// no painter knows is shown as a plain light box until one is written.
#include "art/art.h"

#include <utility>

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

// Entries other parts of the game rely on; one already in the table keeps its numbers.
void add_if_missing(rt::SpriteInfo info) {
  if (!rt::sprite_known(info.name)) rt::sprite_add(std::move(info));
}

void background_if_missing(const char* name, int w, int h) {
  if (rt::background_known(name)) return;
  rt::BackgroundInfo b;
  b.name = name;
  b.width = w;
  b.height = h;
  rt::background_add(b);
}

}  // namespace

void register_sprites() {
  // The board's grid pieces (cell 54 px).
  rt::sprite_add(entry("vumble", 54, 54, 27, 27));
  // The gauge: a narrow bar standing on the square's centre, pointing up. At lengths 1.5 to 2
  // it reaches 40.5 to 54 px up: into the neighbouring cell only, never past it.
  rt::sprite_add(entry("dirn", 8, 27, 4, 27));
  rt::sprite_add(entry("vumble_back_test", 54, 54, 27, 54));
  rt::sprite_add(entry("vumble_back_test2", 54, 54, 27, 54));
  rt::sprite_add(entry("vumble_back_effect", 54, 54, 27, 27));
  rt::sprite_add(entry("vumble_back2", 48, 48, 24, 24));
  rt::sprite_add(entry("wall_up", 54, 22, 0, 0));
  rt::sprite_add(entry("wall_down", 54, 22, 0, 0));
  rt::sprite_add(entry("wall_left", 22, 54, 0, 0));
  rt::sprite_add(entry("wall_right", 22, 54, 0, 0));
  rt::sprite_add(entry("move_block", 54, 54, 27, 27));
  rt::sprite_add(entry("rube", 30, 30, 15, 15));
  rt::sprite_add(entry("reach", 40, 40, 20, 20));
  rt::sprite_add(entry("portal", 36, 36, 18, 18));

  // ---- The rest of the board, the interface and the screens. ----
  // The square's own pictures (the body, the tutorial square and the panel's copy of it).
  rt::sprite_add(entry("player_test", 54, 54, 27, 27));
  rt::sprite_add(entry("real_player", 54, 54, 27, 27));
  rt::sprite_add(entry("shadow", 54, 54, 27, 27));
  rt::sprite_add(entry("eye_white", 40, 40, 20, 20));
  rt::sprite_add(entry("smile", 40, 20, 20, 10));
  // Wall caps fill the 22 x 22 corner square beyond a wall's end (mirrored by the wall).
  rt::sprite_add(entry("border_corner", 22, 22, 0, 0));
  rt::sprite_add(entry("border", 54, 54, 0, 0));
  // Collectibles and the gate.
  rt::sprite_add(entry("part_sprite", 40, 80, 20, 40));
  rt::sprite_add(entry("shine", 40, 80, 20, 40));
  rt::sprite_add(entry("reach_effect", 40, 24, 20, 24));
  rt::sprite_add(entry("end_reach_effect", 64, 64, 32, 32));
  rt::sprite_add(entry("end_effect", 96, 96, 48, 48, 12));
  rt::sprite_add(entry("reach_active", 64, 64, 32, 32));
  rt::sprite_add(entry("square_effect", 40, 60, 20, 60));
  // The pick-up burst: a column of light rising from the cell's bottom edge.
  rt::sprite_add(entry("sphere", 20, 40, 10, 40));
  rt::sprite_add(entry("glow_part", 24, 24, 12, 12));
  // Panels and buttons. The nine-slice frame is a 3 x 3 grid of 30 px cells.
  rt::sprite_add(entry("gui_border", 90, 90, 0, 0));
  rt::sprite_add(entry("gui_border_center", 90, 90, 0, 0));
  rt::sprite_add(entry("gui_circle_sprite", 110, 110, 55, 55));
  rt::sprite_add(entry("gui_next", 56, 56, 28, 28));
  rt::sprite_add(entry("gui_reload", 56, 56, 28, 28));
  rt::sprite_add(entry("gui_menu", 56, 56, 28, 28));
  rt::sprite_add(entry("gui_box", 40, 24, 20, 0));
  rt::sprite_add(entry("gui_back", 64, 64, 32, 32));
  rt::sprite_add(entry("setting_sprite", 72, 72, 36, 36));
  rt::sprite_add(entry("music", 96, 96, 48, 48, 2));
  rt::sprite_add(entry("sound", 96, 96, 48, 48, 2));
  rt::sprite_add(entry("resume_sprite", 120, 120, 60, 60));
  rt::sprite_add(entry("home_sprite", 120, 120, 60, 60));
  rt::sprite_add(entry("help", 120, 120, 60, 60));
  rt::sprite_add(entry("help_button", 220, 80, 110, 40));
  rt::sprite_add(entry("use", 220, 80, 110, 40));
  rt::sprite_add(entry("close", 56, 56, 28, 28));
  rt::sprite_add(entry("mistake", 80, 80, 40, 40));
  rt::sprite_add(entry("arrow", 60, 80, 30, 40));
  rt::sprite_add(entry("glow_line", 400, 16, 200, 8));
  rt::sprite_add(entry("glow_line_dot", 32, 32, 16, 16));
  rt::sprite_add(entry("help_glow_line", 576, 32, 288, 16));
  rt::sprite_add(entry("star_sprite", 64, 64, 32, 32));
  rt::sprite_add(entry("never_sprite", 140, 70, 70, 35));
  rt::sprite_add(entry("cancel_sprite", 140, 70, 70, 35));
  rt::sprite_add(entry("ok", 140, 70, 70, 35));
  rt::sprite_add(entry("level_complete_font", 360, 70, 180, 35));
  rt::sprite_add(entry("level_complete_text", 340, 50, 170, 25));
  // The light timer's bar: 13 px per unit of x scale, reaching left from its origin.
  rt::sprite_add(entry("timer", 13, 14, 13, 7));
  rt::sprite_add(entry("timer_cap", 8, 14, 8, 7));
  rt::sprite_add(entry("light_effect", 256, 256, 128, 128));
  rt::sprite_add(entry("swipe_hand", 80, 100, 24, 8, 2));
  rt::sprite_add(entry("lock", 40, 48, 20, 24));
  rt::sprite_add(entry("slider", 400, 8, 200, 4));
  rt::sprite_add(entry("slider_bar", 40, 16, 20, 8));
  rt::sprite_add(entry("tap", 320, 50, 160, 25));
  rt::sprite_add(entry("developer", 80, 80, 40, 40));
  rt::sprite_add(entry("music_toggle", 80, 80, 40, 40, 2));
  rt::sprite_add(entry("sound_toggle", 80, 80, 40, 40, 2));
  rt::sprite_add(entry("star", 80, 80, 40, 40));
  rt::sprite_add(entry("vumble_ad", 120, 56, 60, 28));
  rt::sprite_add(entry("vumble_close", 56, 56, 28, 28));
  // The level editor's palette: one frame per piece kind code.
  rt::sprite_add(entry("tile_select", 32, 32, 0, 0, 13));
  rt::sprite_add(entry("main_tile", 32, 32, 0, 0, 13));
  rt::sprite_add(entry("use_tile_sprite", 54, 54, 0, 0, 13));
  rt::sprite_add(entry("divide_sprite", 576, 60, 0, 0));
  // The splash, the title and the ending.
  rt::sprite_add(entry("headphone", 160, 160, 80, 80));
  rt::sprite_add(entry("tarvo_sprite", 360, 160, 180, 80));
  rt::sprite_add(entry("tri_sprite", 40, 40, 20, 20));
  rt::sprite_add(entry("box", 32, 32, 16, 16));
  // Covers the GUI layer at scale 3.5 from (0, 0).
  rt::sprite_add(entry("dark", 168, 296, 0, 0));
  rt::sprite_add(entry("glow_part_sprite", 32, 32, 16, 16));
  rt::sprite_add(entry("bg_part", 32, 32, 16, 16));
  // The title's light streak hangs down from its origin, 32 px per unit of y scale.
  rt::sprite_add(entry("line", 40, 32, 20, 0));

  // ---- The look of play (body, effects, scenery, veils): sizes and origins the code relies
  // on; painted by name in art/painters_*.cpp. ----
  rt::sprite_add(entry("vumble_stuff", 54, 54, 27, 27));
  rt::sprite_add(entry("player_glow", 96, 96, 48, 48));
  rt::sprite_add(entry("eye", 20, 20, 10, 10));
  // The flash and the back glow stand on their base and grow outward at rotation 0 (up).
  rt::sprite_add(entry("strike_glow", 54, 16, 27, 16));
  rt::sprite_add(entry("strike_back", 54, 16, 27, 16));
  rt::sprite_add(entry("strike_part", 8, 24, 4, 12));
  rt::sprite_add(entry("effect", 64, 64, 32, 32));
  rt::sprite_add(entry("grass", 54, 42, 0, 0));
  rt::sprite_add(entry("tile_leaf", 24, 24, 12, 12));
  // A ray along +x from its origin; turned -90 it points down, its x scale is its length.
  rt::sprite_add(entry("tree_line", 400, 60, 0, 30));
  rt::sprite_add(entry("atmosphere_part", 32, 32, 16, 16));
  rt::sprite_add(entry("complete_flare", 64, 64, 32, 32));
  rt::sprite_add(entry("grass_sprite", 100, 60, 50, 30));
  // Veils stretch it far beyond the screen: x scale 30 covers 960 pixels about its origin.
  rt::sprite_add(entry("line_sprite", 32, 32, 16, 0));
  {
    rt::BackgroundInfo petals;
    petals.name = "petals";
    petals.width = 74;
    petals.height = 74;
    rt::background_add(petals);
  }
  // ---- Play core: entries the square, walls and probes need (painted by name) ----
  {
    add_if_missing(entry("shadow", 54, 54, 27, 27));
    add_if_missing(entry("border_corner", 22, 22, 0, 0));
    add_if_missing(entry("border", 54, 54, 0, 0));
    add_if_missing(entry("point", 10, 10, 5, 5));
    // Collectibles, goal and their effects.
    // The rube is drawn at scale 0.6; its mask, 30 x 30 on the board, is this box at that scale.
    add_if_missing(entry("rube_mask", 50, 50, 25, 25));
    add_if_missing(entry("part_sprite", 20, 40, 10, 20));
    add_if_missing(entry("shine", 20, 40, 10, 20));
    add_if_missing(entry("sphere", 20, 40, 10, 40));  // a streak standing up from its base
    add_if_missing(entry("glow_part", 24, 24, 12, 12));
    add_if_missing(entry("reach_active", 64, 64, 32, 32));
    add_if_missing(entry("reach_effect", 54, 20, 27, 20));  // the beam stands up from its origin
    add_if_missing(entry("end_effect", 96, 96, 48, 48, 20));  // 20 pictures, two frames each
    add_if_missing(entry("end_reach_effect", 64, 64, 32, 32));
    add_if_missing(entry("square_effect", 20, 40, 10, 40));
    // Panels: a 3 x 3 border picture and its fill.
    add_if_missing(entry("gui_border", 48, 48, 0, 0));
    add_if_missing(entry("gui_border_center", 48, 48, 0, 0));
    // Board tiles.
    background_if_missing("floor_tiles", 54, 54);
    background_if_missing("grass_tuft", 108, 84);
    background_if_missing("tree_large", 275, 248);
    background_if_missing("tree_small", 157, 259);
  }

  // ---- Portals, move block and lasers (painted by name) ----
  // (sizes, origins and masks that the logic relies on; an entry already made above is kept)
  add_if_missing(entry("portal_effect", 72, 72, 36, 36));
  add_if_missing(entry("portal_sprite", 54, 54, 27, 27, 2));
  add_if_missing(entry("portal_begin", 20, 40, 10, 40));
  add_if_missing(entry("portal_after", 54, 54, 27, 27));
  add_if_missing(entry("port_glow", 64, 64, 32, 32));
  add_if_missing(entry("port", 10, 20, 5, 20));  // a streak standing up from its origin
  add_if_missing(entry("end_point2", 40, 40, 20, 20));
  add_if_missing(entry("glow2", 64, 64, 32, 32));
  add_if_missing(entry("move_block_sprite", 54, 54, 27, 0));  // drawn from the cell's top edge
  add_if_missing(entry("glow_gradient", 54, 4, 27, 4));  // grows up from the cell's bottom edge
  add_if_missing(entry("laser", 54, 54, 27, 27));          // every emitter kind; its mask too
  add_if_missing(entry("laser_gradient", 54, 108, 27, 0));  // points down at rotation 0
  add_if_missing(entry("laser_dot", 20, 20, 10, 10));
  add_if_missing(entry("laser_beam", 80, 80, 40, 40));
  add_if_missing(entry("circle", 54, 54, 27, 27));
  add_if_missing(entry("laser_part", 16, 16, 8, 8));  // the charge particles and their masks
  add_if_missing(entry("contain", 54, 54, 27, 27));
  // The beam: a strip as long as it is tall, its origin at its start, so its x scale is its
  // length over its height; 12 px across, 24 at the widest flicker.
  add_if_missing(entry("laser_sprite", 12, 12, 0, 6));
  // The beam's probe: 30 px along its run, 4 across (turned with the beam).
  add_if_missing(entry("laser_dirn", 30, 4, 15, 2));

  // ---- In-level interface, panels, pause and hints (painted by name) ----
  // The in-level buttons' pictures (the hit box is the picture's size).
  add_if_missing(entry("pause", 64, 64, 32, 32));
  add_if_missing(entry("hint", 72, 72, 36, 36));
  add_if_missing(entry("restart", 64, 64, 32, 32));
  add_if_missing(entry("store", 64, 64, 32, 32));
  // Hit areas only (drawn at alpha 0): their sizes set the buttons' hit boxes.
  add_if_missing(entry("gui_circle_hit", 100, 100, 50, 50));
  add_if_missing(entry("ok_hit", 140, 70, 70, 35));
  add_if_missing(entry("help_button_hit", 220, 80, 110, 40));
  add_if_missing(entry("close_hit", 56, 56, 28, 28));
  add_if_missing(entry("pause_button_hit", 120, 120, 60, 60));
  add_if_missing(entry("toggle_hit", 96, 96, 48, 48));
  // The boxed-in check's probe: a cell, narrowed to half its width by the check's x scale.
  add_if_missing(entry("check_player_stuck", 54, 54, 27, 27));

  // ---- The screens (splash, title, credits, level select, rating prompt, ending): minimal
  // entries until the art is painted (an entry already made above is kept) ----
  add_if_missing(entry("headphone", 200, 160, 100, 80));
  add_if_missing(entry("box", 32, 32, 16, 16));  // the splash veil, stretched 28 x 34
  add_if_missing(entry("tarvo_sprite", 400, 200, 200, 100));
  add_if_missing(entry("tri_sprite", 40, 40, 20, 20));
  add_if_missing(entry("tri_sprite2", 40, 40, 20, 20));
  add_if_missing(entry("setting_sprite", 80, 80, 40, 40));
  add_if_missing(entry("gui_back", 64, 64, 32, 32));
  add_if_missing(entry("developer_sprite", 80, 80, 40, 40));
  add_if_missing(entry("music_sprite", 80, 80, 40, 40, 2));  // frame 0 on, 1 off
  add_if_missing(entry("sound_sprite", 80, 80, 40, 40, 2));
  add_if_missing(entry("star_button", 80, 80, 40, 40));
  add_if_missing(entry("tap_sprite", 300, 60, 150, 30));
  add_if_missing(entry("bg_part", 16, 16, 8, 8));
  add_if_missing(entry("light_line", 4, 32, 2, 0));  // a streak hanging from its origin
  add_if_missing(entry("glow_part_sprite", 32, 32, 16, 16));
  add_if_missing(entry("light_effect", 256, 256, 128, 128));
  add_if_missing(entry("level_button", 78, 78, 39, 39));  // drawn at 1.2: rows stand 96 apart
  add_if_missing(entry("lock", 40, 48, 20, 24));
  add_if_missing(entry("slider", 400, 12, 200, 6));
  add_if_missing(entry("slider_bar", 40, 16, 20, 8));
  add_if_missing(entry("slider_arrow", 48, 64, 24, 32));
  add_if_missing(entry("nav_button", 120, 60, 60, 30));
  add_if_missing(entry("gui_border", 96, 96, 0, 0));  // the panel frame: 3 x 3 cells of 32
  add_if_missing(entry("gui_border_center", 96, 96, 0, 0));
  add_if_missing(entry("gui_box", 32, 24, 16, 0));  // a bubble's pointer, hanging from its top
  add_if_missing(entry("star_sprite", 80, 80, 40, 40));
  add_if_missing(entry("player_test", 54, 54, 27, 27));
  add_if_missing(entry("eye_white", 54, 54, 27, 27));
  add_if_missing(entry("never_sprite", 120, 70, 60, 35));
  add_if_missing(entry("ok", 120, 70, 60, 35));
  add_if_missing(entry("cancel_sprite", 120, 70, 60, 35));
  add_if_missing(entry("credit_line", 40, 64, 20, 32));  // stretched 8 x 0.6 under a track's name
  add_if_missing(entry("smile", 120, 60, 60, 30));
  {
    background_if_missing("intro_back", 576, 1024);
    for (const char* name : {"title_back0", "title_back1", "title_back2", "title_back3", "title_back4", "title_back5"})
      background_if_missing(name, 720, 1280);
    background_if_missing("ending_back", 576, 2048);
    background_if_missing("ending_front", 576, 1024);
  }

  // ---- The level editor: its older save button (a plain pill; the editor writes "Save" on it) ----
  add_if_missing(entry("editor_save", 140, 70, 70, 35));
}

void register_all() {
  register_sprites();
  register_backgrounds();
  register_sounds();
  attach_painters();
}

}  // namespace art
