#include "flow/veil.h"

#include "flow/tutorial.h"
#include "flow/widgets.h"
#include "play/goal.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "state/game_state.h"

VUMBLY_KIND(start);

void start::on_create() {
  sprite_index = rt::spr("line_sprite");
  depth = kDepth;
  alpha = 1;
}

void start::on_step() {
  // Held dark until the tutorial's zoom has begun it; the title clears regardless.
  if (game_state.main_tut != 0) alpha -= 0.008;
  if (rt::room_name() == "rm_start") alpha -= 0.01;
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
