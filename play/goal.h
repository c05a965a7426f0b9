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

// The pick-up burst, with a white flash over the screen.
class sphere : public rt::Kind<sphere> {
 public:
  static constexpr const char* NAME = "sphere";
  double scale = 0, xscale = 2;
  int can = 0;  // 0 rising, 1 falling
  double point_scale = 0, point_alpha = 1;
  double glow_scale = 0;
  int glow_fall = 0;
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
  int can = 0;       // the square has entered: the level is won
  double timer = 0;  // non-zero: the level is timed
  int avail = 0;     // no rube existed at room start: open from the first step
  int time = 0;      // steps since the gate opened, up to 6; entry needs 5
  int start = 1;     // a glow mote is due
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
