#include "play/lasers.h"

#include "play/laser_beams.h"
#include "play/looks.h"
#include "play/square.h"
#include "runtime/assets.h"
#include "runtime/draw.h"
#include "runtime/input.h"

namespace {

constexpr double kEmitterDepth = -20, kPartDepth = -30;

// The square's flight after the goal stops new particles and shots. A room without a square
// (the board is still being laid out) counts as a square in play.
bool square_in_flight() {
  const vumble* v = rt::first<vumble>();
  return v && v->flying != 0;
}

}  // namespace

// ---- emitters ----

template <class Self, class Part>
void laser_emitter<Self, Part>::on_create() {
  static const int s = rt::spr("laser");
  this->sprite_index = s;
  this->image_speed = 0;
  this->depth = kEmitterDepth;
}

template <class Self, class Part>
void laser_emitter<Self, Part>::on_alarm(int which) {
  if (which == 0) laser_trig = 1;
}

template <class Self, class Part>
void laser_emitter<Self, Part>::on_step() {
  // Developer keys, at the start of the step.
  if constexpr (Self::DEV_ENTER) {
    if (rt::key_pressed(rt::key::enter)) rt::game_restart();
  }
  if constexpr (Self::DEV_SPACE) {
    if (rt::key_pressed(rt::key::space)) {
      gathering = 1;
      laser_time = kWindow;
    }
  }

  // 1. A new cycle.
  if (laser_trig == 1) {
    laser_trig = 0;
    this->alarm[0] = kCycle;
    gathering = 1;
    laser_time = kWindow;
  }
  // 2-3. Spawning while gathering.
  if (gathering == 1) ++let_time;
  if (let_time >= kSpawnEvery) {
    if (!square_in_flight()) {
      for (int i = 0; i < kSpawnCount; ++i) {
        double px = this->x + rt::rng().real(-100, 100);
        double py = this->y + rt::rng().real(-100, 100);
        rt::create<Part>(px, py);
      }
    }
    let_time = 0;
  }
  // 4. Charging.
  if (gathering == 1 && count >= kCharge) {
    alpha += 0.06;
    disc_scale -= 0.03;
    if (rt::at_most(disc_scale, 0)) {
      charged = 1;
      disc_scale = 0;
    }
  }
  // 5. The window runs down.
  if (laser_time > 0) --laser_time;
  // 6. Window closed: no charge builds; the glow fades and the emitter resets.
  if (laser_time == 0) {
    count = 0;
    if (rt::above(alpha, 0)) {
      alpha -= 0.05;
      if (rt::above(gradient_alpha, 0)) gradient_alpha -= 0.005;
    }
    if (rt::at_most(alpha, 0)) {
      charged = 0;
      may_fire = 1;
      gradient_alpha = 0.5;
      disc_scale = 1;
    }
  }
  // 7. A full charge stops the gathering for the rest of the cycle.
  if (charged == 1) gathering = 0;
  // 8. The dot settles after an arrival's pulse.
  if (rt::above(circle_scale, 1)) circle_scale -= 0.08;
  // 9. One shot per cycle.
  if (charged == 1 && may_fire == 1 && !square_in_flight()) {
    for (int i = 0; i < Self::BEAMS.n; ++i) {
      real_laser* beam = rt::create<real_laser>(this->x, this->y);
      beam->heading = Self::BEAMS.dir[static_cast<size_t>(i)];
    }
    may_fire = 0;
  }
}

template <class Self, class Part>
void laser_emitter<Self, Part>::on_draw() {
  static const int gradient = rt::spr("laser_gradient"), dot = rt::spr("laser_dot"),
                   beam = rt::spr("laser_beam"), circle = rt::spr("circle");
  this->draw_self();
  if (charged == 1)
    for (int i = 0; i < Self::BEAMS.n; ++i)
      rt::draw_sprite_ext(gradient, 0, this->x, this->y, 1, 1, Self::BEAMS.glow[static_cast<size_t>(i)], rt::c_red,
                          gradient_alpha);
  rt::draw_sprite_ext(dot, 0, this->x, this->y, circle_scale, circle_scale, 0, rt::c_white, 1);
  double a = std::clamp(alpha, 0.0, 1.0);  // above 1 draws opaque
  rt::draw_sprite_ext(beam, 0, this->x, this->y, 1, 1, 0, rt::c_white, a);
  rt::draw_sprite_ext(circle, 0, this->x, this->y, disc_scale, disc_scale, 0, rt::c_white, a);
}

template <class Self, class Part>
void laser_emitter<Self, Part>::fields(rt::FieldList& f) const {
  f("laser_trig", laser_trig);
  f("laser_time", laser_time);
  f("let", gathering);
  f("let_time", let_time);
  f("count", count);
  f("alpha", alpha);
  f("disc_scale", disc_scale);
  f("make", charged);
  f("happen", may_fire);
  f("gradient_alpha", gradient_alpha);
  f("circle_scale", circle_scale);
}

// ---- charge particles ----

template <class Self, class Emitter>
void charge_part<Self, Emitter>::on_create() {
  static const int s = rt::spr("laser_part");
  this->sprite_index = s;
  this->image_speed = 0;
  this->depth = kPartDepth;
  double scale = rt::rng().choose({0.2, 0.4, 0.6});
  this->image_xscale = this->image_yscale = scale;
}

template <class Self, class Emitter>
void charge_part<Self, Emitter>::on_step() {
  effect_scale = flicker(effect_scale, 0.1, 0.3);

  // Particles fly to the earliest emitter of their family; with none left they have nowhere
  // to go.
  Emitter* target = rt::first<Emitter>();
  if (!target) {
    this->destroy();
    return;
  }
  this->motion_set(rt::point_direction(this->x, this->y, target->x, target->y), kSpeed);

  // Arrival: the mask, moved 20 px up and left, meets an emitter of the family. A particle
  // that has reached its target's centre arrives too, so particles never pile up around an
  // emitter whose mask they cannot meet.
  bool arrived = this->template place_meeting<Emitter>(this->x - 20, this->y - 20) ||
                 rt::at_most(rt::point_distance(this->x, this->y, target->x, target->y), kSpeed);
  if (arrived) {
    this->destroy();
    rt::each<Emitter>([](Emitter& e) {
      e.count += 1;
      e.circle_scale = 1.3;
    });
  }
}

template <class Self, class Emitter>
void charge_part<Self, Emitter>::on_draw() {
  static const int glow = rt::spr("effect");
  rt::draw_set_blend(rt::Blend::add);
  this->draw_self();
  rt::draw_sprite_ext(glow, 0, this->x, this->y, effect_scale, effect_scale, 0, rt::c_white, 0.3);
  rt::draw_set_blend(rt::Blend::normal);
}

template <class Self, class Emitter>
void charge_part<Self, Emitter>::fields(rt::FieldList& f) const {
  f("effect_scale", effect_scale);
}

// ---- contain ----

void contain::on_create() {
  static const int s = rt::spr("contain");
  sprite_index = s;
  image_speed = 0;
  depth = kEmitterDepth;
}

#define VUMBLY_LASER_FAMILY(E, P)          \
  template class laser_emitter<E, P>;      \
  template class charge_part<P, E>;        \
  VUMBLY_KIND(E);                          \
  VUMBLY_KIND(P);
VUMBLY_LASER_FAMILY(laser, part2)
VUMBLY_LASER_FAMILY(laser2, part3)
VUMBLY_LASER_FAMILY(laser3, part4)
VUMBLY_LASER_FAMILY(laser4, part5)
VUMBLY_LASER_FAMILY(laser5, part6)
VUMBLY_LASER_FAMILY(laser6, part7)
VUMBLY_LASER_FAMILY(laser7, part8)
VUMBLY_LASER_FAMILY(laser8, part9)
VUMBLY_LASER_FAMILY(laser9, part10)
VUMBLY_LASER_FAMILY(laser10, part11)
#undef VUMBLY_LASER_FAMILY
VUMBLY_KIND(contain);
