// The title: an orbiting parallax picture with sparks and light streaks, a tap label and a
// settings gear with its four buttons (credits, music, sound, store page). A tap starts the game.
#pragma once

#include "runtime/game.h"

// The orbit centre; creates the tap label and the gear and spawns sparks and streaks.
class rotator : public rt::Kind<rotator> {
 public:
  static constexpr const char* NAME = "rotator";
  int spawn_due = 1;  // 1: spawn this step
  void on_create() override;
  void on_step() override;
  void on_alarm(int which) override;
  void on_draw() override {}
  void fields(rt::FieldList& f) const override { f("can", spawn_due); }
};

// Orbits the rotator, moves the background layers, takes the start tap and leads on.
class bg_rotator : public rt::Kind<bg_rotator> {
 public:
  static constexpr const char* NAME = "bg_rotator";
  rt::Instance* target = nullptr;
  double myspeed = 2, length = 128, place = 0;
  double alpha = 1, light_alpha = 1, rec_alpha = 0;
  int orbiting = 1;  // 1 until the start tap
  double init_x = 0, init_y = 0;
  double bg_fin2 = 0, bg_fin3 = 0, bg_fin4 = 0, bg_fin5 = 0, bg_fin6 = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_key_pressed(int code) override;
  void fields(rt::FieldList& f) const override;

 private:
  void begin_start();
  void go_on();
};

// The flickering tap label.
class tap : public rt::Kind<tap> {
 public:
  static constexpr const char* NAME = "tap";
  double alpha = 1;
  void on_create() override;
  void on_step() override;
  void on_key_pressed(int code) override;
  void fields(rt::FieldList& f) const override { f("alpha", alpha); }
};

// The settings gear; its sprite tells whether the settings are open.
class setting : public rt::Kind<setting> {
 public:
  static constexpr const char* NAME = "setting";
  int pressed_on = 0;  // pressed on the gear, until the next release with the gear enlarged
  double alpha = 1;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_pressed() override;
  void on_released() override;
  void on_global_released() override;
  void fields(rt::FieldList& f) const override {
    f("can", pressed_on);
    f("alpha", alpha);
  }
  bool open() const;
};

// The four settings buttons share their press animation; each does its own action.
template <class Self>
class settings_button : public rt::Kind<Self> {
 public:
  long born = -1;  // the frame it was made in
  void on_create() override;
  void on_step() override;
  void on_pressed() override;
  void on_released() override;
  void on_global_released() override;

 protected:
  virtual const char* picture() const = 0;
  virtual void act() = 0;
};

class developer : public settings_button<developer> {
 public:
  static constexpr const char* NAME = "developer";
 protected:
  const char* picture() const override { return "developer_sprite"; }
  void act() override;
};

class music_toggle : public settings_button<music_toggle> {
 public:
  static constexpr const char* NAME = "music_toggle";
  void on_step() override;
 protected:
  const char* picture() const override { return "music_sprite"; }
  void act() override;
};

class sound_toggle : public settings_button<sound_toggle> {
 public:
  static constexpr const char* NAME = "sound_toggle";
  void on_step() override;
 protected:
  const char* picture() const override { return "sound_sprite"; }
  void act() override;
};

class star : public settings_button<star> {
 public:
  static constexpr const char* NAME = "star";
 protected:
  const char* picture() const override { return "star_button"; }
  void act() override;
};

// A falling spark.
class bg_part : public rt::Kind<bg_part> {
 public:
  static constexpr const char* NAME = "bg_part";
  double time = 0;
  double alpha = 0.7;
  rt::Colour tint = rt::c_white;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override {
    f("time", time);
    f("alpha", alpha);
  }
};

// A light streak.
class line : public rt::Kind<line> {
 public:
  static constexpr const char* NAME = "line";
  int grow = 1;  // 1 while its y scale grows
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("grow", grow); }
};

// Builds rm_start: the orbit pair, then the room's own start (music). The room's camera
// controller (placed at (360, 0)) comes before them.
void place_rm_start();
