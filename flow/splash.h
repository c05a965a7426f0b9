// The splash: the headphone notice, then the maker's logo, each behind a black veil that opens
// and closes; then the title.
#pragma once

#include "runtime/game.h"

// The notice "Use Headphone For Best Experience"; makes the veil and the rising triangles.
class headphone : public rt::Kind<headphone> {
 public:
  static constexpr const char* NAME = "headphone";
  int spawn_due = 1;  // 1: spawn triangles this step
  void on_create() override;
  void on_step() override;
  void on_alarm(int which) override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("start", spawn_due); }
};

// The veil and the splash's timeline.
class intro : public rt::Kind<intro> {
 public:
  static constexpr const char* NAME = "intro";
  double alpha = 1;
  int holding = 0;  // 0 while the veil falls, 1 while it holds or rises
  double time = 0;  // hold counter, up to 105
  static constexpr double kDepth = -1000;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_key_pressed(int code) override;
  void fields(rt::FieldList& f) const override {
    f("alpha", alpha);
    f("start", holding);
    f("time", time);
  }
};

// The maker's logo, shrinking ever faster from 2 to 0.8.
class tarvo : public rt::Kind<tarvo> {
 public:
  static constexpr const char* NAME = "tarvo";
  double scale = 2, spd = 0;
  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override {
    f("scale", scale);
    f("spd", spd);
  }
};

// A rising, spinning, fading triangle; its creator gives it speed and direction.
class tri : public rt::Kind<tri> {
 public:
  static constexpr const char* NAME = "tri";
  double scale = 1, alpha = 1, rot = 1;
  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override {
    f("scale", scale);
    f("alpha", alpha);
    f("rot", rot);
  }
};

// Builds room_game_intro: the notice, then the room's own start (the controller).
void place_room_game_intro();
