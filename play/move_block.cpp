/*
 * Draws a block as three stacked pictures and recolours it once the first `reach` in the room has
 * been entered. The step handler sets the new colours and fades in a light, and the drawing
 * handler asks about the goal again before it shows that light.
 */
#include "play/move_block.h"

#include "play/goal.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "state/constants.h"

namespace {

// With no goal in the room the answer is no, so the block keeps its first colours.
bool goal_entered() {
  const reach* goal = rt::first<reach>();
  return goal && goal->entered == 1;
}

}  // namespace

void move_block::on_create() {
  // Its mask: the whole 54 x 54 cell about its centre.
  static const int s = rt::spr("move_block");
  sprite_index = s;
  image_speed = 0;
}

void move_block::on_step() {
  if (!goal_entered()) return;
  glow_colour = rt::rgb(255, 236, 161);
  eye_colour = rt::c_black;
  back_colour = rt::c_white;
  // From 0 the light takes about 20 steps to get to 0.4.
  alpha = std::min(alpha + 0.02, 0.4);
}

void move_block::on_draw() {
  static const int back = rt::spr("move_block_sprite"), glow = rt::spr("player_glow"), eye = rt::spr("eye"),
                   light = rt::spr("glow_gradient");
  rt::draw_sprite_ext(back, 0, x, y - kHalfCell, 1, 1, 0, back_colour, 1);
  rt::draw_sprite_ext(glow, 0, x, y, image_xscale, image_yscale, 0, glow_colour, 1);
  rt::draw_sprite_ext(eye, 0, x, y - 4, 1, 1, 0, eye_colour, 1);
  if (goal_entered()) rt::draw_sprite_ext(light, 0, x, y + kHalfCell, 1, 30, 0, rt::c_white, alpha);
}

void move_block::fields(rt::FieldList& f) const {
  f("alpha", alpha);
  f("glow_colour", static_cast<double>(glow_colour));
  f("eye_colour", static_cast<double>(eye_colour));
  f("back_colour", static_cast<double>(back_colour));
}

VUMBLY_KIND(move_block);
