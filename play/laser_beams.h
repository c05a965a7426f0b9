// Laser beams, their wall probes and the laser-death veil.
//
// A beam starts at its emitter's centre and reaches 27 px past its probe, which runs ahead at
// 30 px a frame and stops flush at the first wall. While bright, a beam that touches the square
// stops it and raises the veil; when the veil is opaque the room restarts.
#pragma once

#include "runtime/game.h"
#include "state/constants.h"

// The beam's probe: runs until a wall stops it.
class laser_dirn : public rt::Kind<laser_dirn> {
 public:
  static constexpr const char* NAME = "laser_dirn";
  double hsp = 0, vsp = 0;  // velocity, +-30 or 0; 0 once a wall has stopped it

  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override;
};

// One beam of a shot. Drawn as its own strip, stretched by its x scale from its origin.
class real_laser : public rt::Kind<real_laser> {
 public:
  static constexpr const char* NAME = "real_laser";
  double heading = 0;  // direction and rotation: 0 right, 90 up, 180 left, 270 down
  int launched = 0;    // the probe has been launched
  int inst_id = 0;     // the beam's own probe (instance id; 0 before the launch)
  double scale = 0;    // x scale: length / height of the strip picture
  double scale_y = 1;  // thickness factor, 1 to 2
  int time = 160;      // frames at full strength left

  static constexpr double kProbeSpeed = 30, kReachPastProbe = kHalfCell, kFade = 0.02, kKillAbove = 0.3;

  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override;
  // The beam's length as it stands.
  double length() const;
};

// The laser-death veil: darkens the whole GUI layer over 50 frames, then restarts the room.
// While one exists the square is dying.
class laser_col : public rt::Kind<laser_col> {
 public:
  static constexpr const char* NAME = "laser_col";
  double alpha = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override {}
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;
};
