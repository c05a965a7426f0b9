// The credits screen: a panel with the maker's logo, the credited people and the two music
// tracks (each line opens its track's page), rising triangles and a back button.
#pragma once

#include "flow/panel.h"
#include "flow/widgets.h"
#include "runtime/game.h"

// Its dimming is not drawn; the track lines take the contents' alpha as their own. Closing it
// closes the screen.
class developer_intro : public rt::Kind<developer_intro>, public dialog_state {
 public:
  static constexpr const char* NAME = "developer_intro";
  double box_alpha = 0;  // the closing veil
  int spawn_due = 1;     // 1: a burst of triangles on the next step
  int tween_x = 0, tween_y = 0;

  void on_create() override;
  void on_step() override;
  void on_alarm(int which) override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

// A track line under "Music".
class music_credit : public rt::Kind<music_credit> {
 public:
  static constexpr const char* NAME = "music_credit";
  int type = 0;  // 0 the first credited track, 1 the second
  double xscale = 8, yscale = 0.6;
  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void on_pressed() override;
  void on_released() override;
  void fields(rt::FieldList& f) const override {
    f("type", type);
    f("xscale", xscale);
    f("yscale", yscale);
  }
};

// The back button in the top left corner.
class back_developer : public rt::Kind<back_developer>, public tap_button_state {
 public:
  static constexpr const char* NAME = "back_developer";
  double alpha = 0;  // the glows, flickering
  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};

// Builds rm_developer.
void place_rm_developer();
