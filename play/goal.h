// Collectibles and the goal, with their effects.
#pragma once

#include "runtime/game.h"

// A collectible: taken by any overlap with the square.
class rube : public rt::Kind<rube> {
 public:
  static constexpr const char* NAME = "rube";
  double alpha = 0;  // its glow's alpha, flickering in 0.2 .. 1
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("alpha", alpha); }
};

// A pick-up spark.
class part : public rt::Kind<part> {
 public:
  static constexpr const char* NAME = "part";
  double scale = 0.5, spd = 2;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("scale", scale); f("spd", spd); }
};

// The burst of a pick-up (`sphere`) and of a teleport (`portal_begin`): a streak of the kind's own
// picture that rises and falls back, the gate's picture turned 45 degrees growing and fading
// above it, and a soft glow that swells and sinks.
struct burst_state {
  double scale = 0;                         // the streak: rises by 0.3 to 3, then falls by 0.1
  double xscale = 2;                        // the streak's width, down by 0.05 while 1 or more
  int falling = 0;                          // 0 rising, 1 falling
  double point_scale = 0, point_alpha = 1;  // the gate picture
  double glow_scale = 0;                    // the soft glow: up by 0.2 to 2, then down (each kind its own way)
  int glow_fall = 0;

  // The streak's rise or fall, the gate picture, the width and the glow's rise, in that order.
  void burst_step();
  // Drawn additively at (x, y) with the streak picture `streak`.
  void draw_burst(int streak, double x, double y) const;
  void burst_fields(rt::FieldList& f) const;
};

// The pick-up burst, with a white flash over the screen.
class sphere : public rt::Kind<sphere>, public burst_state {
 public:
  static constexpr const char* NAME = "sphere";
  double flash = 0;
  int flash_fall = 0;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

// The goal: closed while any rube is left; the square that slides into the open goal wins.
class reach : public rt::Kind<reach> {
 public:
  static constexpr const char* NAME = "reach";
  int entered = 0;   // the square has entered: the level is won
  double timer = 0;  // non-zero: the level is timed
  int avail = 0;     // no rube existed at room start: open from the first step
  int time = 0;      // steps since the gate opened, up to 6; entry needs 5
  int mote_due = 1;  // a glow mote is due
  int glow_start = 0;
  double glow_scale = 0, glow_alpha = 1;

  void on_create() override;
  void on_room_start() override;
  void on_alarm(int which) override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override;

  bool open() const { return image_alpha == 1; }

 private:
  void enter(bool by_key);
};

// A mote rising from the goal.
class glow_part : public rt::Kind<glow_part> {
 public:
  static constexpr const char* NAME = "glow_part";
  double scale = 0.5;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("scale", scale); }
};

// The ring made when the goal opens and when the square leaves the view; in the tutorial it
// takes the game on to the next room.
class reach_active : public rt::Kind<reach_active> {
 public:
  static constexpr const char* NAME = "reach_active";
  double scale = 0, alpha = 1;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("scale", scale); f("alpha", alpha); }
};

// The entered goal's light beam; lasts until the room ends.
class reach_effect : public rt::Kind<reach_effect> {
 public:
  static constexpr const char* NAME = "reach_effect";
  double point_scale = 0, point_alpha = 1;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("point_scale", point_scale); f("point_alpha", point_alpha); }
};

// The completion animation; its end starts the body's exit stretch.
class end_effect : public rt::Kind<end_effect> {
 public:
  static constexpr const char* NAME = "end_effect";
  void on_create() override;
  void on_animation_end() override;
  void on_draw() override;
};

// The completion ring.
class end_reach_effect : public rt::Kind<end_reach_effect> {
 public:
  static constexpr const char* NAME = "end_reach_effect";
  double scale = 0;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("scale", scale); }
};

// A rising streak a room may hold in its room data.
class square_effect : public rt::Kind<square_effect> {
 public:
  static constexpr const char* NAME = "square_effect";
  void on_create() override;
  void on_step() override;
  void on_draw() override;
};
