// Laser emitters, their charge particles and the `contain` piece.
//
// Every emitter runs a 300-frame cycle: for 200 frames it spawns charge particles around itself
// that fly back into it; once nine have arrived the glow grows and the disc collapses, and when
// the disc is gone the emitter fires its beams. The ten emitter kinds differ only in their beams
// and their particle kind; each emitter kind and its particle kind form a family of their own
// (a particle counts for the emitters of its own kind only).
#pragma once

#include <array>

#include "runtime/game.h"

// The beams of one emitter kind: directions (0 right, 90 up, 180 left, 270 down) in firing
// order, and the rotation of each beam's red side glow.
struct LaserBeams {
  int n = 1;
  std::array<double, 2> dir{};
  std::array<double, 2> glow{};
};

// The shared behaviour of the emitter kinds. Self supplies NAME, BEAMS and the developer-key
// flags DEV_SPACE (Space opens a fresh charging window) and DEV_ENTER (Enter restarts the game).
template <class Self, class Part>
class laser_emitter : public rt::Kind<Self> {
 public:
  int laser_trig = 1;     // start a new cycle on this frame's step (set by alarm 0)
  int laser_time = 0;     // frames left in the charging window
  int gathering = 0;      // gathering: particles spawn, the charge may grow
  int let_time = 0;       // spawn counter, kept from one cycle to the next
  int count = 0;          // particles of this family arrived in the current window
  double alpha = 0;       // charge glow and disc alpha (drawn opaque above 1)
  double disc_scale = 1;  // the collapsing disc
  int charged = 0;        // the charge is complete in this cycle
  int may_fire = 1;       // may still fire in this cycle
  double gradient_alpha = 0.5;
  double circle_scale = 1;    // the dot; pulses to 1.3 at each arrival

  static constexpr int kCycle = 300, kWindow = 200, kSpawnEvery = 10, kSpawnCount = 5, kCharge = 9;

  void on_create() override;
  void on_alarm(int which) override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override;
};

// The shared behaviour of the particle kinds: Emitter is the kind it flies to and counts for.
template <class Self, class Emitter>
class charge_part : public rt::Kind<Self> {
 public:
  double effect_scale = 1;  // the soft glow's scale, 0.1 to 0.3 from the first step on

  static constexpr double kSpeed = 4;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override;
};

class part2; class part3; class part4; class part5; class part6;
class part7; class part8; class part9; class part10; class part11;

#define VUMBLY_EMITTER(KIND, PART, N, D0, D1, G0, G1, SPACE, ENTER)      \
  class KIND : public laser_emitter<KIND, PART> {                        \
   public:                                                               \
    static constexpr const char* NAME = #KIND;                           \
    static constexpr LaserBeams BEAMS{N, {D0, D1}, {G0, G1}};            \
    static constexpr bool DEV_SPACE = SPACE, DEV_ENTER = ENTER;          \
  };

//             kind     part    beams  directions  glow rotations  Space  Enter
VUMBLY_EMITTER(laser,   part2,  1,     90, 0,      180, 0,         false, false)
VUMBLY_EMITTER(laser2,  part3,  1,     270, 0,     0, 0,           false, false)
VUMBLY_EMITTER(laser3,  part4,  1,     0, 0,       90, 0,          false, false)
VUMBLY_EMITTER(laser4,  part5,  1,     180, 0,     270, 0,         false, false)
VUMBLY_EMITTER(laser5,  part6,  2,     90, 270,    180, 0,         false, false)
VUMBLY_EMITTER(laser6,  part7,  2,     0, 180,     90, 270,        false, false)
VUMBLY_EMITTER(laser7,  part8,  2,     0, 270,     0, 90,          false, false)
VUMBLY_EMITTER(laser8,  part9,  2,     180, 270,   0, 270,         true,  true)
VUMBLY_EMITTER(laser9,  part10, 2,     0, 90,      180, 90,        true,  false)
VUMBLY_EMITTER(laser10, part11, 2,     0, 270,     90, 0,          false, false)
#undef VUMBLY_EMITTER

#define VUMBLY_CHARGE_PART(KIND, EMITTER)          \
  class KIND : public charge_part<KIND, EMITTER> { \
   public:                                         \
    static constexpr const char* NAME = #KIND;     \
  };

VUMBLY_CHARGE_PART(part2, laser)
VUMBLY_CHARGE_PART(part3, laser2)
VUMBLY_CHARGE_PART(part4, laser3)
VUMBLY_CHARGE_PART(part5, laser4)
VUMBLY_CHARGE_PART(part6, laser5)
VUMBLY_CHARGE_PART(part7, laser6)
VUMBLY_CHARGE_PART(part8, laser7)
VUMBLY_CHARGE_PART(part9, laser8)
VUMBLY_CHARGE_PART(part10, laser9)
VUMBLY_CHARGE_PART(part11, laser10)
#undef VUMBLY_CHARGE_PART

// The pair-layout room's extra piece: it only shows its picture.
class contain : public rt::Kind<contain> {
 public:
  static constexpr const char* NAME = "contain";
  void on_create() override;
};

// The handlers are defined in lasers.cpp and instantiated there for the ten families.
