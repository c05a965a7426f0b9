// Portals: paired teleports for the square, and their effects.
//
// A square that slides onto a portal is held on its centre while its body shrinks; once the body
// is small enough the square stands at rest on the other portal of the pair. The first pair
// (`portal`) is used once: both of its portals vanish after the teleport.
#pragma once

#include "play/goal.h"
#include "runtime/game.h"

// The parent of the seven portal kinds; queries against it match every portal.
class portal_parent : public rt::Kind<portal_parent> {
 public:
  static constexpr const char* NAME = "portal_parent";
};

// The behaviour the seven portal kinds share. SingleUse: the first pair, which acts even after
// the goal was entered, clears the square's tail while the square is on it, and removes both of
// its portals after its one teleport.
template <class Self, bool SingleUse>
class portal_kind : public rt::Kind<Self, portal_parent> {
 public:
  int arrived = 0;      // the square, arrived by teleport, is on this portal: no burst, no hold
  int portal_time = 0;  // a burst existed at the start of this step
  double alpha = 0;     // flicker of the effect layers, 0.2 to 1
  double angle = 0;     // the base picture's turn, +2 a frame
  double color = 0;     // hue, 0 up to 255 and back down
  int hue_falling = 0;  // hue direction: 0 rising, 1 falling
  int let_go = 0;       // a portal without a partner has stopped the square and lets it go

  static constexpr double kTeleportScale = 0.2;  // the body's x scale that lets the teleport happen

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override;
};

class portal : public portal_kind<portal, true> {
 public:
  static constexpr const char* NAME = "portal";
};
class portal2 : public portal_kind<portal2, false> {
 public:
  static constexpr const char* NAME = "portal2";
};
class portal3 : public portal_kind<portal3, false> {
 public:
  static constexpr const char* NAME = "portal3";
};
class portal4 : public portal_kind<portal4, false> {
 public:
  static constexpr const char* NAME = "portal4";
};
class portal5 : public portal_kind<portal5, false> {
 public:
  static constexpr const char* NAME = "portal5";
};
class portal6 : public portal_kind<portal6, false> {
 public:
  static constexpr const char* NAME = "portal6";
};
class portal7 : public portal_kind<portal7, false> {
 public:
  static constexpr const char* NAME = "portal7";
};

// The portal's picture at (x, y): two crossed glows and the rim turned by `turn`, the base by
// `spin`, tinted by `hue`, the glows and the rim at `alpha` (the current level's button on the
// level select shows it too).
void draw_portal_picture(double x, double y, double scale, double turn, double spin, double hue, double alpha);

// The teleport's burst. While one exists a portal that holds the square may teleport it.
// It is gone once its streak has fallen to 0.
class portal_begin : public rt::Kind<portal_begin>, public burst_state {
 public:
  static constexpr const char* NAME = "portal_begin";

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override;
};

// The teleport's flash: a yellow cross-stroke that narrows and stretches.
class portal_after : public rt::Kind<portal_after> {
 public:
  static constexpr const char* NAME = "portal_after";
  void on_create() override;
  void on_step() override;
};

// A room-placed glow that throws up 15 streaks when it is created.
class port_glow : public rt::Kind<port_glow> {
 public:
  static constexpr const char* NAME = "port_glow";
  double scale = 0, alpha = 1;
  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override;
};

// One streak of a `port_glow`.
class port_part : public rt::Kind<port_part> {
 public:
  static constexpr const char* NAME = "port_part";
  double yscale = 4.4, part_y = 0.8, alpha = 1;
  double dir = 90;  // its flight direction
  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override;
};
