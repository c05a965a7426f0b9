// The ending: the square flies up with its ribbon while a farewell text is typed, the screen
// goes black, a large eye opens and blinks, a smile and a thank-you fade in, and the player is
// asked for a rating.
#pragma once

#include <string>

#include "flow/widgets.h"
#include "play/ribbon.h"
#include "runtime/game.h"

// The flying square (placed in the room).
class vumble_character : public rt::Kind<vumble_character> {
 public:
  static constexpr const char* NAME = "vumble_character";
  double time = 0;   // steps so far
  double spd = -20;  // vertical speed, negative is up
  int flashed = 0;   // 1 once the flash has been made
  TrailHistory trail;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override {
    f("time", time);
    f("spd", spd);
    f("start", flashed);
  }
};

// The camera that follows the flying square (placed in the room).
class vumble_camera : public rt::Kind<vumble_camera> {
 public:
  static constexpr const char* NAME = "vumble_camera";
  void on_step() override;
  void on_draw() override {}
};

// The ending veil.
class end : public rt::Kind<end> {
 public:
  static constexpr const char* NAME = "end";
  double alpha = 1;
  int closing = 0;  // 1 once the farewell text has gone
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override {
    f("alpha", alpha);
    f("start", closing);
  }
};

// The farewell text: a speech bubble with its own hold, fade and pointer.
class end_text : public rt::Kind<end_text>, public speech_bubble {
 public:
  static constexpr const char* NAME = "end_text";
  double alpha = 0;
  std::string print;  // the part typed so far
  double time = 0;    // characters typed
  double next = 0;    // frames since the text became complete
  int fading = 0;

  static constexpr double kHold = 180, kFade = 0.025;

  void on_create() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

// The flash when the square stretches.
class game_end_effect : public rt::Kind<game_end_effect> {
 public:
  static constexpr const char* NAME = "game_end_effect";
  double scale = 0, alpha = 1;
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override {
    f("scale", scale);
    f("alpha", alpha);
  }
};

// The finale: the eye, the smile, the thanks and the rating.
class vumble_end : public rt::Kind<vumble_end> {
 public:
  static constexpr const char* NAME = "vumble_end";
  int finale = 0;  // the veil has closed again: the finale runs
  double scale = 0;
  int blink = 0;
  int blink_move = -1;
  int smile = 0;
  double alpha = 0, text_alpha = 0, rate_alpha = 0;
  double start_y = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_key_pressed(int code) override;
  void fields(rt::FieldList& f) const override;
};

// Builds room_end: the flying square and its camera, then the room's own start.
void place_room_end();

