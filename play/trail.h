// The square's trail: the bars it lays behind every move, their break effect, and the tail
// block that sits behind the square while it has a trail.
#pragma once

#include "runtime/game.h"

// A trail bar. It grows from the square's starting point to its trailing edge while the move
// that laid it lasts, then stands as an obstacle; it ages by the square's `move_count`: second
// look one move later, warning three moves later, broken four moves later.
class vumble_back : public rt::Kind<vumble_back> {
 public:
  static constexpr const char* NAME = "vumble_back";
  int bt = 0;            // the move number at which it was laid
  int ft = 0;            // bt + 4: the move number at which it breaks
  int move_dir = 0;      // the direction of its move: 0 up, 1 down, 2 left, 3 right
  double scale = 1;      // its length in units of the picture's height
  double color = 0;      // green of the warning tint
  int pulse_rising = 1;  // the warning pulse: 1 rising, 0 falling
  // Laid in the square's step of this frame and not yet measured: it still has its creation
  // length of one cell, which lies over the square's own starting cell.
  bool unmeasured = true;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override {
    f("bt", bt); f("ft", ft); f("can", move_dir); f("scale", scale); f("color", color); f("start", pulse_rising);
  }
};

// What is left of a broken bar for a few frames.
class vumble_back_fake : public rt::Kind<vumble_back_fake> {
 public:
  static constexpr const char* NAME = "vumble_back_fake";
  int move_dir = 0;
  double scale = 0;

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("can", move_dir); f("scale", scale); }
};

// The tail block: 57 px behind the square's facing, kept while any trail bar exists. It never
// stops the square; it makes the gauge refuse a swipe back the way the square came.
class vumble_back2 : public rt::Kind<vumble_back2> {
 public:
  static constexpr const char* NAME = "vumble_back2";
  void on_create() override;
  void on_step() override;
};
