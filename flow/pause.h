// The pause overlay: freezes play under a dimmed still picture of the room, plays a slowed copy
// of the game music, and offers resume, home and the music and sound switches.
#pragma once

#include "flow/widgets.h"
#include "runtime/game.h"

class pause_overlay : public rt::Kind<pause_overlay> {
 public:
  static constexpr const char* NAME = "pause_overlay";
  int surf_pause = -1;  // the still picture of the room (an off-screen picture)

  void on_create() override;
  void on_alarm(int which) override;
  void on_end_step() override;
  void on_room_end() override;
  void on_draw() override;
  void on_draw_gui() override;
  void on_key_pressed(int code) override;
  void fields(rt::FieldList& f) const override { f("surf_pause", surf_pause); }

  // Frees the picture, reactivates every instance and destroys the overlay.
  void close();

 private:
  void take_picture();
};

// The overlay's four buttons share their press animation, their picture and their tap (any
// release inside the hit box); each acts in its own way in the step after the tap.
template <class Self>
class pause_button : public rt::Kind<Self>, public gui_button_state {
 public:
  int action_due = 0;  // tapped: the action runs in the next step

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;

 protected:
  // The tap's action; true when the button has gone with the overlay.
  virtual bool act() = 0;
};

// Closes the overlay and plays on.
class resume : public pause_button<resume> {
 public:
  static constexpr const char* NAME = "resume";
  static constexpr const char* PICTURE = "resume_sprite";
  static constexpr const char* HIT = "pause_button_hit";

 protected:
  bool act() override;
};

// Closes the overlay and goes to the level select.
class home : public pause_button<home> {
 public:
  static constexpr const char* NAME = "home";
  static constexpr const char* PICTURE = "home_sprite";
  static constexpr const char* HIT = "pause_button_hit";

 protected:
  bool act() override;
};

// The music switch; it also plays the slowed copy of the game music while the overlay is open.
class gui_music : public pause_button<gui_music> {
 public:
  static constexpr const char* NAME = "gui_music";
  static constexpr const char* PICTURE = "music";
  static constexpr const char* HIT = "toggle_hit";
  int bg_song = 0;  // music was on when the overlay opened
  int time = 0;     // steps toward the slowed music; 25 once it plays
  int snd = -1;     // the slowed copy of the game music
  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override;

 protected:
  bool act() override;
};

// The sound switch.
class gui_sound : public pause_button<gui_sound> {
 public:
  static constexpr const char* NAME = "gui_sound";
  static constexpr const char* PICTURE = "sound";
  static constexpr const char* HIT = "toggle_hit";
  void on_create() override;

 protected:
  bool act() override;
};
