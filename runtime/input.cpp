/*
 * Translates key names to codes and back, and gathers separate input events into one InputFrame
 * per frame. The event methods of InputCollector all write to the pending frame cur_, while down_
 * remembers across frames whether the pointer is down. take() hands out a copy of cur_ and then
 * resets what belongs to a single frame. The polling functions at the end read game().input(), not
 * a collector, so events still being gathered don't show in them.
 */
#include "runtime/input.h"

#include <cctype>

#include "runtime/game.h"

namespace rt {

namespace {
struct Named { const char* name; int code; };
// Several names may share a code. key_name returns the first match, so order matters: 13 gives
// "enter", not "return".
constexpr Named kNames[] = {
    {"backspace", key::backspace}, {"tab", key::tab}, {"enter", key::enter}, {"return", key::enter},
    {"shift", key::shift}, {"control", key::control}, {"ctrl", key::control}, {"alt", key::alt},
    {"escape", key::escape}, {"esc", key::escape}, {"space", key::space}, {"pageup", key::pageup},
    {"pagedown", key::pagedown}, {"end", key::end}, {"home", key::home}, {"left", key::left},
    {"up", key::up}, {"right", key::right}, {"down", key::down}, {"insert", key::insert},
    {"delete", key::del}, {"add", key::add}, {"plus", key::add}, {"subtract", key::subtract},
    {"minus", key::subtract}, {"divide", key::divide},
};
}  // namespace

std::optional<int> key_from_name(std::string_view name) {
  std::string n;
  for (char c : name) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0])))
    return std::toupper(static_cast<unsigned char>(n[0]));
  for (const auto& k : kNames)
    if (n == k.name) return k.code;
  if (n.size() >= 2 && n[0] == 'f') {
    int f = 0;
    for (size_t i = 1; i < n.size(); ++i) {
      if (!std::isdigit(static_cast<unsigned char>(n[i]))) return std::nullopt;
      f = f * 10 + (n[i] - '0');
      // Checked after each digit, so a long run of digits can't overflow f: "f13" gives 1, then
      // 13, and stops.
      if (f > 12) return std::nullopt;
    }
    // "f12" gives 112 + 12 - 1 = 123; "f0" falls through to nullopt.
    if (f >= 1) return key::f1 + f - 1;
  }
  if (n.rfind("numpad", 0) == 0 && n.size() == 7 && std::isdigit(static_cast<unsigned char>(n[6])))
    return key::numpad0 + (n[6] - '0');
  return std::nullopt;
}

std::string key_name(int code) {
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9'))
    return std::string(1, static_cast<char>(std::tolower(code)));
  for (const auto& k : kNames)
    if (k.code == code) return k.name;
  // Appended rather than "literal" + std::string, on which GCC 12 warns falsely at -O3 (-Wrestrict).
  const bool function_key = code >= key::f1 && code <= key::f12;
  std::string name = function_key ? "f" : "#";
  name += std::to_string(function_key ? code - key::f1 + 1 : code);
  return name;
}

void InputCollector::pointer_down(double fx, double fy) {
  cur_.fx = fx;
  cur_.fy = fy;
  // A repeated down without an up between them is not a new press.
  if (!down_) cur_.pressed = true;
  down_ = true;
  cur_.held = true;
}
void InputCollector::pointer_move(double fx, double fy) {
  cur_.fx = fx;
  cur_.fy = fy;
}
void InputCollector::pointer_up(double fx, double fy) {
  cur_.fx = fx;
  cur_.fy = fy;
  if (down_) cur_.released = true;
  down_ = false;
  cur_.held = false;  // not held in its release frame (unless it was pressed in that frame too)
}
void InputCollector::right_press(double fx, double fy) {
  cur_.fx = fx;
  cur_.fy = fy;
  cur_.right_pressed = true;
}
void InputCollector::key_down(int code) {
  // Key repeat sends further downs for a held key; only the first counts as pressed.
  if (!cur_.keys_held.count(code)) cur_.keys_pressed.insert(code);
  cur_.keys_held.insert(code);
}
void InputCollector::key_up(int code) {
  if (cur_.keys_held.erase(code)) cur_.keys_released.insert(code);
}
// The last event of a frame wins; steps don't add up.
void InputCollector::wheel(int dir) { cur_.wheel = dir > 0 ? 1 : -1; }

InputFrame InputCollector::take() {
  InputFrame f = cur_;
  // A press and release within one frame still shows as held in that frame.
  if (f.pressed) f.held = true;
  // Cleared only after the copy is made. Position and keys_held carry over, since they last until
  // another event changes them.
  cur_.pressed = cur_.released = cur_.right_pressed = false;
  // After a press and release in one frame, the copy has held true, but the next frame starts with
  // false.
  cur_.held = down_;
  cur_.keys_pressed.clear();
  cur_.keys_released.clear();
  cur_.wheel = 0;
  return f;
}

bool pointer_pressed() { return game().input().pressed; }
bool pointer_held() { return game().input().held; }
bool pointer_released() { return game().input().released; }
double pointer_x() { return game().pointer_room_x(); }
double pointer_y() { return game().pointer_room_y(); }
double pointer_gui_x() { return game().pointer_gui_x(); }
double pointer_gui_y() { return game().pointer_gui_y(); }
bool key_pressed(int code) { return game().input().keys_pressed.count(code) > 0; }
bool key_held(int code) { return game().input().keys_held.count(code) > 0; }
bool wheel_up() { return game().input().wheel > 0; }
bool wheel_down() { return game().input().wheel < 0; }

}  // namespace rt
