// Input, sampled once a frame: one pointer (the left mouse button or the first finger), the
// keyboard and the mouse wheel.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace rt {

// Key codes: letters and digits are their upper-case ASCII codes; the rest follow.
namespace key {
inline constexpr int backspace = 8, tab = 9, enter = 13, shift = 16, control = 17, alt = 18, escape = 27,
                     space = 32, pageup = 33, pagedown = 34, end = 35, home = 36, left = 37, up = 38,
                     right = 39, down = 40, insert = 45, del = 46, f1 = 112, f12 = 123,
                     numpad0 = 96, numpad9 = 105, add = 107, subtract = 109, divide = 111;
}  // namespace key
// add, subtract and divide are the keypad's plus, minus and slash.
std::optional<int> key_from_name(std::string_view name);  // "up", "space", "a", "7", "f3", ...
std::string key_name(int code);

// What the backend reports for one frame. Pointer positions are fractions of the shown screen
// (0..1 across, 0..1 down); the game maps them into room and GUI coordinates.
struct InputFrame {
  bool pressed = false, held = false, released = false;
  bool right_pressed = false;  // the right mouse button went down (developer tools)
  double fx = 0, fy = 0;
  std::set<int> keys_pressed, keys_held, keys_released;
  int wheel = 0;  // +1 up, -1 down
};

// Builds frames from discrete events (used by the backends, the test harness and the runner).
class InputCollector {
 public:
  void pointer_down(double fx, double fy);
  void pointer_move(double fx, double fy);
  void pointer_up(double fx, double fy);
  void right_press(double fx, double fy);  // moves the pointer there too
  void key_down(int code);
  void key_up(int code);
  void wheel(int dir);
  InputFrame take();  // this frame's input; pressed/released/wheel are then cleared

 private:
  InputFrame cur_;
  bool down_ = false;
};

// ---- Polling, for kinds ----
bool pointer_pressed();
bool pointer_held();
bool pointer_released();
double pointer_x();       // room coordinates, through the current view
double pointer_y();
double pointer_gui_x();   // GUI layer coordinates
double pointer_gui_y();
bool key_pressed(int code);
bool key_held(int code);
bool wheel_up();
bool wheel_down();

}  // namespace rt
