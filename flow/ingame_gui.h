// The in-level interface: pause, hint, restart and store buttons on the GUI layer, the corner
// lights, the light timer of timed levels, the interstitial request at the start of a level room
// and the one-time light-timer notice of the first timed room.
#pragma once

#include <string>

#include "runtime/game.h"
#include "state/room_table.h"

class main_gui : public rt::Kind<main_gui> {
 public:
  static constexpr const char* NAME = "main_gui";
  int buttons_active = 1;     // the hint, restart and store buttons act only while 1
  int tutorial_room = 0;      // a tutorial room: no pause or hint button
  int pause = 0;              // the pause overlay is open, or closed less than 4 steps ago
  int pause_time = 0;         // steps counted with pause at 1
  double mo_x = 0, mo_y = 0;  // the pointer's room position at the last press
  double rotation = 0;        // the restart picture's rotation
  double alpha = 0;           // the corner lights' alpha

  // The light timer (stepped and drawn by light_timer.cpp).
  double timer = 20;          // the light left; 13 px of bar per unit
  double timer_rate = 0.01;   // light used per frame
  double timer_alpha = 0;     // the darkening
  std::string timer_text = "Light Time";
  double timer_text_alpha = 1;
  double timer_alpha2 = 0;    // the black veil, once the darkening is complete
  int timer_part = 0;         // the sparks have been made
  int timer_restart = 0;      // the final fade has begun
  double timer_restart_alpha = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void on_key_pressed(int code) override;
  void fields(rt::FieldList& f) const override;

 private:
  const RoomRecord* room_ = &kUnlistedRoom;  // its room's record, found once at creation
  void draw_buttons();
  void draw_tutorial_restart();
  bool restart_button(bool counted);  // true when it restarted the room
};

// The persistent controller's fields that the interface and its panels set: `interstitial_due`
// (show the video interstitial on its next step) and `rate_count` (next taps toward the rating
// prompt).
void set_interstitial_due();
void add_rating_count();
