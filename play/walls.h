// Walls: the fixed obstacles of the board, their parent kind, the frame piece and the probes.
#pragma once

#include "runtime/game.h"

// The parent of every wall kind; everything that must stop at a wall asks about this kind.
class wall_collision : public rt::Kind<wall_collision> {
 public:
  static constexpr const char* NAME = "wall_collision";
};

// A bar along the top (wall_up), bottom (wall_down), left (wall_left) or right (wall_right) of a
// run of cells; 54 px along per unit of scale, top-left origin. `hor` / `vert` is the corner
// cap: 0 none, 1 at the left or top end, 2 at the right or bottom end.
class wall_up : public rt::Kind<wall_up, wall_collision> {
 public:
  static constexpr const char* NAME = "wall_up";
  int hor = 0;
  void on_create() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("hor", hor); }
};
class wall_down : public rt::Kind<wall_down, wall_collision> {
 public:
  static constexpr const char* NAME = "wall_down";
  int hor = 0;
  void on_create() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("hor", hor); }
};
class wall_left : public rt::Kind<wall_left, wall_collision> {
 public:
  static constexpr const char* NAME = "wall_left";
  int vert = 0;
  void on_create() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("vert", vert); }
};
class wall_right : public rt::Kind<wall_right, wall_collision> {
 public:
  static constexpr const char* NAME = "wall_right";
  int vert = 0;
  void on_create() override;
  void on_draw() override;
  void fields(rt::FieldList& f) const override { f("vert", vert); }
};

// Where a wall draws its corner cap, and how; `draw` is false for cap flag 0 (or any other).
enum class WallSide { up, down, left, right };
struct WallCap {
  bool draw = false;
  double x = 0, y = 0, xscale = 1, yscale = 1, angle = 0;
};
WallCap wall_cap(const rt::Instance& wall, WallSide side, int flag);

// A frame piece a room may hold in its room data; it only draws itself.
class border : public rt::Kind<border> {
 public:
  static constexpr const char* NAME = "border";
  void on_create() override;
};

// Probes of the square's surroundings: each stands 30 px off one side of the square and notes
// in `blocked` whether a trail bar or a frame piece was where it stood.
template <class Self, int DX, int DY>
class square_probe : public rt::Kind<Self> {
 public:
  int blocked = 0;
  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override { f("can", blocked); }

 private:
  void follow();
};
class point_up : public square_probe<point_up, 0, -30> {
 public:
  static constexpr const char* NAME = "point_up";
};
class point_down : public square_probe<point_down, 0, 30> {
 public:
  static constexpr const char* NAME = "point_down";
};
class point_left : public square_probe<point_left, -30, 0> {
 public:
  static constexpr const char* NAME = "point_left";
};
class point_right : public square_probe<point_right, 30, 0> {
 public:
  static constexpr const char* NAME = "point_right";
};
