// The player's square and its swipe gauge, with the contact routines that move the square.
#pragma once

#include <vector>

#include "play/ribbon.h"
#include "runtime/game.h"

// The square. It is invisible (its picture is only its mask); its body draws it.
class vumble : public rt::Kind<vumble> {
 public:
  static constexpr const char* NAME = "vumble";
  double move_speed = 25;
  double hore = 0;              // horizontal motion a frame, + right
  double vert = 0;              // vertical motion a frame, + down
  int movement = 1;             // 1: at rest and ready for a swipe
  double direction = 400;       // the gauge's direction at the last release taken at rest
  int trail_state = 6;          // 0 a bar is due; 1 up, 2 down, 3 right, 4 left laid; 6 none due
  int move_count = 0;           // moves that laid a bar, and teleports (the trail ages by it)
  int trig_vumble_back = 0;     // the square has a trail and keeps a tail block
  int portal = 0;               // sits on the exit portal after a teleport
  int flying = 0;               // flies off after the goal
  int ending = 0;               // the level end has run
  int struck = 1;               // a boxed-in check is due when the square rests
  int time_trig = 10;           // steps at rest still to count before that check
  double initX = 0, initY = 0;  // pointer at the last press
  double fin_x = 0, fin_y = 0;  // pointer at the last release taken at rest
  std::vector<double> inst;     // the move record in memory
  int save_movement = 0;        // moves recorded in this attempt
  int save_start = 0;           // the entry of this step's move is still to be written
  TrailHistory trail;           // the ribbon's recent positions

  void on_create() override;
  void on_step() override;
  void on_draw() override;
  void on_draw_gui() override;
  void fields(rt::FieldList& f) const override;

 private:
  void start_move();
  void lay_bar();
};

// The swipe gauge: follows the drag, quantises it to four directions and measures it.
class dirn : public rt::Kind<dirn> {
 public:
  static constexpr const char* NAME = "dirn";
  double init_x = 0, init_y = 0;  // pointer at the last press
  double fin_x = 0, fin_y = 0;    // the drag so far, along its direction only
  int tracking = 0;               // a press has been seen: the gauge follows the drag
  int blocked = 0;                // it touches a wall, a trail bar or the tail block: no move

  void on_create() override;
  void on_step() override;
  void fields(rt::FieldList& f) const override {
    f("init_x", init_x); f("init_y", init_y); f("fin_x", fin_x); f("fin_y", fin_y); f("can", tracking);
    f("make", blocked);
  }
};

// The gauge's length at which a swipe becomes a move (a drag of 25 px).
inline constexpr double kMoveLength = 1.5;

// The contact routines: each moves or stops the square by its own hore and vert.
void collider(vumble& v);             // walls and move blocks: approaches, stops flush (shake 10), then moves
void stop_at_vumble_back(vumble& v);  // trail bars: approaches and stops flush (shake 5)
