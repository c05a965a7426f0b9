#include "flow/veil.h"

#include <algorithm>

#include "flow/tutorial.h"
#include "flow/widgets.h"
#include "play/goal.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "state/game_state.h"
#include "state/room_table.h"

VUMBLY_KIND(start);

void start::on_create() {
  sprite_index = rt::spr("line_sprite");
  depth = kDepth;
  alpha = 1;
  on_title_ = current_room().kind == RoomKind::title;
}

void start::on_step() {
  // Held dark until the tutorial's zoom has begun it; the title clears regardless.
  if (game_state.main_tut != 0) alpha -= 0.008;
  if (on_title_) alpha -= 0.01;
  if (rt::at_most(alpha, 0)) {
    destroy();
    // In the tutorial's first step the veil hands over to the "Gate of Light" bubble; the
    // tutorial square and the goal stand in that room whenever the step is 1.
    if (game_state.main_tut == 1) {
      const vumble_tut* tut = rt::first<vumble_tut>();
      const reach* goal = rt::first<reach>();
      if (tut && goal) spawn_text("This is the 'Gate of Light'", 0.3, tut->x, goal->y - 140, 360);
    }
  }
}

void start::on_draw() {
  rt::draw_sprite_ext(sprite_index, 0, rt::room_width() / 2.0, -100, 30, 60, 0, rt::c_black, alpha);
}

void draw_gui_veil(double x, double y, double xscale, double yscale, double alpha) {
  static const int veil = rt::spr("line_sprite");
  if (const rt::SpriteInfo* s = rt::sprite_get(veil)) {
    const rt::Box pic = rt::gui_picture_box();
    constexpr double kPast = 2;  // past the picture's edges, which lie on whole pixels of the window
    // How far the picture reaches from (x, y) each way, over how far the sprite does per unit of scale.
    auto reach = [](double picture, double sprite) { return sprite > 0 ? picture / sprite : 0.0; };
    xscale = std::max({xscale, reach(x - pic.x0 + kPast, s->xorigin), reach(pic.x1 + kPast - x, s->width - s->xorigin)});
    yscale = std::max({yscale, reach(y - pic.y0 + kPast, s->yorigin), reach(pic.y1 + kPast - y, s->height - s->yorigin)});
  }
  rt::draw_sprite_ext(veil, 0, x, y, xscale, yscale, 0, rt::c_black, alpha);
}
