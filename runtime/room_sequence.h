// The room sequence: the game's rooms in their fixed order, which one is current (a fresh copy
// of its definition, with the live view and backgrounds), and the room change asked for. A
// change takes effect after the handler that asks for it; the frame loop carries it out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/room.h"

namespace rt {

class RoomSequence {
 public:
  // ---- the list ----
  int add(Room room);  // returns the room's index
  int count() const { return static_cast<int>(rooms_.size()); }
  int find(std::string_view name) const;  // -1 when unknown
  Room& at(int index) { return rooms_.at(static_cast<size_t>(index)); }
  // Presets the view of every room from `first_room` on (used when the window's shape decides
  // how much of each room shows); the current room keeps its live view until it is entered again.
  void preset_views(const View& v, int first_room = 0);

  // ---- the current room ----
  int index() const { return index_; }  // -1 before the first room
  const std::string& name() const { return cur_.name; }
  int width() const { return cur_.width; }
  int height() const { return cur_.height; }
  Room& current() { return cur_; }
  const Room& current() const { return cur_; }
  View& view() { return cur_.view; }
  BackgroundLayer& background(int layer) { return cur_.backgrounds.at(static_cast<size_t>(layer)); }

  // ---- changes ----
  // A room that does not exist is refused (false) and logged.
  bool go(int index);
  bool go(std::string_view name);
  void go_next() { go(index_ + 1); }
  void go_previous() { go(index_ - 1); }
  void restart() { go(index_); }
  void restart_game();  // back to the first room with nothing kept
  bool change_pending() const { return pending_ != kNone; }

  // For the frame loop: takes the change asked for (false when there is none) ...
  struct Change {
    int target = 0;
    bool restart_game = false;
  };
  bool take_change(Change& out);
  // ... and makes room `index` the current one.
  void enter(int index);

 private:
  static constexpr int kNone = -1000000;
  std::vector<Room> rooms_;
  Room cur_;
  int index_ = -1;
  int pending_ = kNone;
  bool restart_pending_ = false;
};

}  // namespace rt
