#include "play/laser_beams.h"

#include "play/looks.h"
#include "play/square.h"
#include "play/walls.h"
#include "runtime/assets.h"
#include "runtime/draw.h"

namespace {

constexpr double kBeamDepth = -15;

}  // namespace

// ---- the probe ----

void laser_dirn::on_create() {
  // A bar 30 px along its run and 4 px across: long enough that a 30 px step never jumps a
  // 22 px wall, narrow enough to pass walls that line the faces of the cells beside its row.
  static const int s = rt::spr("laser_dirn");
  sprite_index = s;
  image_speed = 0;
  visible = false;
}

void laser_dirn::on_step() {
  // The pixel approach: stop flush when the next full step would meet a wall.
  if (hsp != 0) {
    if (place_meeting<wall_collision>(x + hsp, y)) {
      double s = rt::sign(hsp);
      while (!place_meeting<wall_collision>(x + s, y)) x += s;
      hsp = 0;
    }
    x += hsp;
  }
  if (vsp != 0) {
    if (place_meeting<wall_collision>(x, y + vsp)) {
      double s = rt::sign(vsp);
      while (!place_meeting<wall_collision>(x, y + s)) y += s;
      vsp = 0;
    }
    y += vsp;
  }
}

void laser_dirn::fields(rt::FieldList& f) const {
  f("hsp", hsp);
  f("vsp", vsp);
}

// ---- the beam ----

void real_laser::on_create() {
  static const int s = rt::spr("laser_sprite");
  sprite_index = s;
  image_speed = 0;
  depth = kBeamDepth;
  image_xscale = scale;
  image_yscale = scale_y;
  image_alpha = 1;
}

double real_laser::length() const {
  const rt::SpriteInfo* info = rt::sprite_get(sprite_index);
  return scale * (info ? info->height : 1);
}

void real_laser::on_step() {
  // 1. Launch the probe, 30 px out along the beam.
  if (launched == 0) {
    double dx = rt::lengthdir_x(kProbeSpeed, heading), dy = rt::lengthdir_y(kProbeSpeed, heading);
    laser_dirn* probe = rt::create<laser_dirn>(x + dx, y + dy);
    probe->hsp = dx;
    probe->vsp = dy;
    probe->image_angle = heading;  // the probe's bar lies along the beam
    inst_id = probe->id;
    launched = 1;
  }
  // 2. Rotation.
  image_angle = heading;
  // 3. Length: 27 px past the probe, measured against the strip picture's height.
  if (auto* probe = dynamic_cast<laser_dirn*>(rt::world().find(inst_id)); probe && probe->alive()) {
    const rt::SpriteInfo* info = rt::sprite_get(sprite_index);
    double h = info ? info->height : 1;
    scale = (rt::point_distance(x, y, probe->x, probe->y) + kReachPastProbe) / h;
    image_xscale = scale;
  }
  // 4. Thickness flicker.
  scale_y = flicker(scale_y, 1.0, 2.0);
  image_yscale = scale_y;
  // 5. Life: full strength, then the fade; the beam takes only its own probe with it.
  time -= 1;
  if (time <= 0) {
    image_alpha -= kFade;
    if (rt::at_most(image_alpha, 0)) {
      if (rt::Instance* probe = rt::world().find(inst_id)) probe->destroy();
      destroy();
    }
  }
  // 6. The kill test, while the beam is bright and the square still in play.
  if (rt::above(image_alpha, kKillAbove)) {
    vumble* v = rt::first<vumble>();
    if (v && v->flying == 0 && mask_overlaps(*v, x, y)) {
      v->hore = 0;
      v->vert = 0;
      if (!rt::exists<laser_col>()) rt::create<laser_col>(x, y);
    }
  }
}

void real_laser::fields(rt::FieldList& f) const {
  f("dirn", heading);
  f("can", launched);
  f("inst_id", inst_id);
  f("scale", scale);
  f("scale_y", scale_y);
  f("time", time);
  f("alpha", image_alpha);
}

// ---- the veil ----

void laser_col::on_create() {
  alpha = 0;
  depth = -100000;  // over the in-level interface
}

void laser_col::on_step() {
  alpha += 0.02;
  if (rt::at_least(alpha, 1)) rt::room_restart();
}

void laser_col::on_draw_gui() {
  static const int s = rt::spr("line_sprite");
  rt::draw_sprite_ext(s, 0, rt::room_width() / 2.0, -50, 28, 42, 0, rt::c_black, std::min(alpha, 1.0));
}

void laser_col::fields(rt::FieldList& f) const { f("alpha", alpha); }

VUMBLY_KIND(laser_dirn);
VUMBLY_KIND(real_laser);
VUMBLY_KIND(laser_col);
