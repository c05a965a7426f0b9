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

// What the four buttons share: the tap flag and the press animation.
struct pause_button_state : gui_button_state {
  int make = 0;  // tapped: the action runs in the next step
};

class resume : public rt::Kind<resume>, public pause_button_state {
 public:
  static constexpr const char* NAME = "resume";
  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

class home : public rt::Kind<home>, public pause_button_state {
 public:
  static constexpr const char* NAME = "home";
  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

class gui_music : public rt::Kind<gui_music>, public pause_button_state {
 public:
  static constexpr const char* NAME = "gui_music";
  int bg_song = 0;  // music was on when the overlay opened
  int time = 0;     // steps toward the slowed music; 25 once it plays
  int snd = -1;     // the slowed copy of the game music
  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

class gui_sound : public rt::Kind<gui_sound>, public pause_button_state {
 public:
  static constexpr const char* NAME = "gui_sound";
  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};
