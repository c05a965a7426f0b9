/*
 * Runs the decorations around the board, which move by themselves and change nothing in play. The
 * tree and atmosphere emitters start on their first step and then set their own alarm again and
 * again; what they create shrinks or fades until it destroys itself. Leaves and petals are reused
 * instead: a spent one goes back to its starting area. Petals are tiles moved by layer, not
 * instances, so their emitter must do all their stepping.
 */
#include "play/scenery.h"

#include <algorithm>

#include "play/body.h"
#include "play/looks.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "state/constants.h"

VUMBLY_KIND(grass);
VUMBLY_KIND(tile_leaf);
VUMBLY_KIND(tree_control);
VUMBLY_KIND(tree_line);
VUMBLY_KIND(atmosphere_control);
VUMBLY_KIND(atmosphere_part);
VUMBLY_KIND(tile_part);
VUMBLY_KIND(level_complete_flare);

namespace {
// Scenery sits behind the board; what drifts over it sits in front.
constexpr double kBehindBoard = 50;
constexpr double kOverBoard = -20;
}  // namespace

// ---- grass ----

void grass::on_create() {
  sprite_index = rt::spr("grass");
  depth = kBehindBoard;
}

void grass::on_step() {
  // Up to 16 and straight back: the turn at the top is taken in the same step, at the bottom
  // in the next one.
  if (rising) {
    pos += 0.5;
    if (rt::at_least(pos, 16)) rising = 0;
  }
  // One full sway takes 63 steps: 32 up, the last of which ends at 15.5, and 31 down to 0.
  if (!rising) {
    pos -= 0.5;
    if (rt::at_most(pos, 0)) rising = 1;
  }
}

void grass::on_draw() {
  // Two tufts, a cell apart, each a cell wide.
  for (double dx : {0.0, kCell}) {
    // Only the upper corners take `pos`, so the tuft leans to the right over a fixed foot.
    rt::draw_sprite_pos(sprite_index, 0, x + dx - kHalfCell + pos, y - 21, x + dx + kHalfCell + pos, y - 21,
                        x + dx + kHalfCell, y + 21, x + dx - kHalfCell, y + 21, 1);
  }
}

// ---- tile_leaf ----

void tile_leaf::on_create() {
  sprite_index = rt::spr("tile_leaf");
  depth = kOverBoard;
  rt::rng().randomize();
  scale = 1;
  image_xscale = image_yscale = 1;
  image_alpha = 0;
  spin = rt::rng().choose({1.0, -1.0});
  image_angle += spin;
  start_drift();
  multiplied = 0;
}

void tile_leaf::start_drift() {
  const double spd = rt::rng().choose({0.4, 0.5, 0.7});
  // 210 to 260 degrees is down and to the left.
  motion_set(rt::rng().real(210, 260), spd);
}

void tile_leaf::on_step() {
  // The 0.004 does not add up to a fade, since the next clamp lifts the value again: at the low
  // end 0.196 goes back to 0.2 and then to 0.196.
  image_alpha = flicker(image_alpha, 0.2, 1.0) - 0.004;
  scale -= 0.004;
  image_angle += spin;

  // Half size comes after about 125 steps. `multiplied` is set even if no leaf was added, and a
  // restart does not clear it, so a leaf tries once. The new leaf begins at this one's starting
  // point, not where it has drifted to.
  if (!multiplied && rt::at_most(scale, 0.5)) {
    // Leaves multiply only while the board has no square on it (the first tutorial room).
    if (!rt::exists<vumble_stuff>() && rt::count<tile_leaf>() < kMaxLeaves) rt::create<tile_leaf>(xstart, ystart);
    multiplied = 1;
  }
  // After about 250 steps the leaf starts over instead of being destroyed. The image scale is set
  // below this, so the leaf is not drawn at 0 or less.
  if (rt::at_most(scale, 0)) {
    rt::rng().randomize();
    x = xstart;
    y = ystart;
    start_drift();
    scale = 1;
  }
  image_xscale = image_yscale = scale;
}

// ---- tree_control ----

void tree_control::on_create() {
  sprite_index = rt::spr("effect");
  depth = kBehindBoard;
}

// Sets the next alarm itself, so the single call from the first step keeps a pair of lines coming
// every 30 steps.
void tree_control::emit() {
  alarm[0] = 30;
  for (int k = 0; k < 2; ++k) rt::create<tree_line>(x + rt::rng().real(-40, 40), y - 18);
}

void tree_control::on_step() {
  if (!started) {
    started = 1;
    emit();
  }
  alpha = flicker(alpha, 0.5, 1.0);
}

void tree_control::on_alarm(int which) {
  if (which == 0) emit();
}

void tree_control::on_draw() { rt::draw_sprite_ext(sprite_index, 0, x, y, 1, 1, 0, rt::c_white, alpha); }

// ---- tree_line ----

void tree_line::on_create() {
  sprite_index = rt::spr("tree_line");
  // One nearer than the emitter's glow, so the lines show in front of it.
  depth = kBehindBoard - 1;
  image_angle = -90;
  image_xscale = 0;
  image_yscale = 0.4;
  image_blend = rt::rgb(255, 199, 251);
  image_alpha = 1;
}

void tree_line::on_step() {
  image_xscale += 0.007;
  // Full alpha lasts until step 36 (36 x 0.007 = 0.252); the fade then takes about 20 steps,
  // during which the line goes on growing.
  if (rt::at_least(image_xscale, 0.25)) {
    image_alpha -= 0.05;
    if (rt::at_most(image_alpha, 0)) destroy();
  }
}

// ---- atmosphere_control and its motes ----

void atmosphere_control::on_create() { depth = kOverBoard; }

void atmosphere_control::emit() {
  alarm[0] = 20;
  for (int k = 0; k < 2; ++k) {
    auto* p = rt::create<atmosphere_part>(x + rt::rng().real(-50, 50), y + rt::rng().real(-50, -20));
    const double spd = rt::rng().choose({2.0, 5.0, 3.0, 4.0});
    // 190 to 260 degrees is left and down, which is why the mote's step handler tests only the
    // left and bottom edges.
    p->motion_set(rt::rng().real(190, 260), spd);
  }
}

void atmosphere_control::on_step() {
  if (!started) {
    started = 1;
    emit();
  }
}

void atmosphere_control::on_alarm(int which) {
  if (which == 0) emit();
}

void atmosphere_part::on_create() {
  sprite_index = rt::spr("atmosphere_part");
  depth = kOverBoard;
  scale = rt::rng().choose({0.2, 0.3, 0.4, 0.5});
  spin = rt::rng().choose({-1.0, -2.0, 1.0, 2.0});
  image_angle = spin;
  image_xscale = image_yscale = scale;
}

void atmosphere_part::on_step() {
  if (rt::at_most(x, -50) || rt::at_least(y, 1074)) {
    destroy();
    return;
  }
  image_angle += spin;
  // A mote that stays inside the edges lasts 200 to 500 steps, depending on its first scale.
  scale -= 0.001;
  image_xscale = image_yscale = scale;
  if (rt::at_most(scale, 0)) destroy();
}

void atmosphere_part::on_draw() {
  // The blend mode outlasts this call, so it has to be put back to normal for whatever is drawn
  // next.
  rt::draw_set_blend(rt::Blend::add);
  draw_self();
  rt::draw_set_blend(rt::Blend::normal);
}

// ---- tile_part, the petal emitter ----

void tile_part::on_create() {
  sprite_index = rt::spr("grass_sprite");
  depth = kBehindBoard;
  add_petal(0);
  alarm[0] = 10;
}

void tile_part::new_drift(Petal& p) {
  p.hx = rt::rng().choose({-0.1, -0.15, -0.2});
  p.vy = rt::rng().choose({0.2, 0.3});
}

void tile_part::add_petal(int index) {
  static const int petals_bg = rt::bkg("petals");
  Petal& p = petals[static_cast<size_t>(index)];
  const double px = x + rt::rng().real(-30, 30), py = y + rt::rng().real(-20, 0);
  // Each petal gets a layer of its own, because on_step moves whole layers: two petals on one
  // layer would share both drifts.
  p.tile = rt::tiles().add(petals_bg, 0, 0, 74, 74, px, py, kFirstDepth + index);
  if (rt::Tile* t = rt::tiles().get(p.tile)) {
    t->xscale = t->yscale = 0.4;
    t->blend = rt::rgb(217, 0, 105);
  }
  p.scale = index == 5 ? 0.5 : 0.4;  // the sixth petal's first life starts a little larger
  new_drift(p);
}

void tile_part::on_alarm(int which) {
  // Petals 2 to 7, each one alarm after the last: 10, 20, 10, 30, 20 and 20 frames apart.
  static constexpr int kNext[6] = {20, 10, 30, 20, 20, -1};
  if (which < 0 || which > 5) return;
  add_petal(which + 1);
  // Alarm 0 fires at step 10 and adds index 1, alarm 1 at step 30 adds index 2, and so on until
  // alarm 5 adds index 6 at step 110, where -1 ends the chain.
  if (kNext[which] > 0) alarm[static_cast<size_t>(which) + 1] = kNext[which];
}

void tile_part::on_step() {
  for (int i = 0; i < kPetals; ++i) {
    Petal& p = petals[static_cast<size_t>(i)];
    // Petals whose alarm has not fired yet have no tile.
    if (!p.tile) continue;
    rt::Tile* t = rt::tiles().get(p.tile);
    if (!t) continue;
    p.scale -= 0.001;
    // A scale of 0.4 lasts about 400 steps. At 0.2 a step a petal falls only 80 pixels in that
    // time, so it is the scale that sends it back.
    if (rt::at_most(p.scale, 0)) {
      t->x = x + rt::rng().real(-30, 30);
      t->y = y + rt::rng().real(-10, 0);
      new_drift(p);
      p.scale = 0.4;
    }
    t->xscale = t->yscale = p.scale;
    // Reached by petals falling at 0.3, which need at least 334 steps for 100 pixels. They go back
    // up but keep their scale, so they continue to shrink from there.
    if (rt::at_least(t->y, y + 100)) {
      t->x = x + rt::rng().real(-30, 30);
      t->y = y + (i == 0 ? rt::rng().real(-20, 0) : rt::rng().real(-10, 0));
      new_drift(p);
    }
  }
  for (int i = 0; i < kPetals; ++i) {
    const Petal& p = petals[static_cast<size_t>(i)];
    if (p.tile) rt::tiles().shift_layer(kFirstDepth + i, p.hx, p.vy);
  }
}

void tile_part::on_draw() { rt::draw_sprite_ext(sprite_index, 0, x + 35, y + 100, 1, 1, 0, rt::c_white, 1); }

void tile_part::fields(rt::FieldList& f) const {
  // Needs one name per petal: if kPetals grew without new names, the added entries would be null.
  static const char* kScale[kPetals] = {"scale1", "scale2", "scale3", "scale4", "scale5", "scale6", "scale7"};
  for (int i = 0; i < kPetals; ++i) f(kScale[i], petals[static_cast<size_t>(i)].scale);
}

// ---- level_complete_flare ----

void level_complete_flare::on_create() {
  sprite_index = rt::spr("complete_flare");
  const double spd = rt::rng().choose({1.0, 2.0, 3.0, 4.0});
  motion_set(rt::rng().real(60, 120), spd);
  tint = rt::rng().choose({rt::rgb(91, 239, 255), rt::c_white});
}

void level_complete_flare::on_step() {
  // The flicker's band slides down with `low`, so the flare shrinks while it flickers.
  low -= 0.01;
  scale = flicker(scale, low, low + 0.4, {-0.1, 0.1, 0.0});
  alpha -= 0.009;
  flash = std::max(0.0, flash - 0.1);
  if (rt::at_most(alpha, 0)) destroy();
}

void level_complete_flare::on_draw_gui() {
  static const int effect = rt::spr("effect");
  rt::draw_set_blend(rt::Blend::add);
  rt::draw_sprite_ext(sprite_index, 0, x, y, scale, scale, 0, tint, alpha);
  rt::draw_sprite_ext(effect, 0, x, y, 0.3, 0.3, 0, tint, alpha);
  // Has a fixed size and loses 0.1 a step against 0.009 for alpha, so it shows only as a short
  // flash at the start.
  rt::draw_sprite_ext(sprite_index, 0, x, y, 1.2, 1.2, 0, rt::c_white, flash);
  rt::draw_set_blend(rt::Blend::normal);
}
