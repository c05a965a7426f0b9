// What the board tells the game around it, and the two things it asks of it. The board includes
// nothing of the game flow: the flow registers its listener at set-up (flow/board_listener.h),
// and without one the board plays on its own.
#pragma once

class BoardEvents {
 public:
  virtual ~BoardEvents() = default;

  // ---- asked ----
  // A dialog over the board takes the pointer (the hint dialog): the square takes no swipe and
  // its body starts no animation.
  virtual bool dialog_open() const { return false; }
  // The level-complete panel stands over the board: the square rests and is not drawn.
  virtual bool level_panel_shown() const { return false; }

  // ---- told ----
  // The room's camera controller has been made (not in the intro room).
  virtual void room_opened() {}
  // The first tutorial room's zoom-out has reached the whole screen.
  virtual void zoom_out_finished() {}
  // The square has started a swiped move (its move code, see play/move_record.h).
  virtual void move_started(int /*move_code*/) {}
  // The boxed-in check found every side of the resting square blocked; (x, y) is where it stands.
  virtual void boxed_in(double /*x*/, double /*y*/) {}
  // The square has entered the open goal (by_key: by the developer key, from anywhere).
  virtual void goal_entered(bool /*by_key*/) {}
  // The square, flying off after the goal, has left the top of the view: the level is finished.
  virtual void level_finished() {}
};

// The listener (not owned; nullptr for none) and the one the board talks to.
void set_board_events(BoardEvents* events);
BoardEvents& board_events();
