/*
 * Holds the room definitions and at most one pending change. Asking for a room only records its
 * index; the frame loop later collects it with take_change and passes it to enter, so a later
 * request replaces an earlier target.
 */
#include "runtime/room_sequence.h"

#include <algorithm>

#include "runtime/log.h"

namespace rt {

int RoomSequence::add(Room room) {
  rooms_.push_back(std::move(room));
  return static_cast<int>(rooms_.size()) - 1;
}

int RoomSequence::find(std::string_view name) const {
  for (size_t i = 0; i < rooms_.size(); ++i)
    if (rooms_[i].name == name) return static_cast<int>(i);
  return -1;
}

void RoomSequence::preset_views(const View& v, int first_room) {
  // Clamped because a negative index cast to size_t would be huge and skip every room.
  for (size_t i = static_cast<size_t>(std::max(0, first_room)); i < rooms_.size(); ++i) rooms_[i].view = v;
}

bool RoomSequence::go(int index) {
  if (index < 0 || index >= count()) {
    debug_log("room change to a room that does not exist: " + std::to_string(index));
    return false;
  }
  pending_ = index;
  return true;
}

bool RoomSequence::go(std::string_view name) {
  int i = find(name);
  if (i < 0) {
    debug_log("room change to an unknown room: " + std::string(name));
    return false;
  }
  return go(i);
}

void RoomSequence::restart_game() {
  restart_pending_ = true;
  pending_ = 0;
}

bool RoomSequence::take_change(Change& out) {
  if (pending_ == kNone) return false;
  out.target = pending_;
  out.restart_game = restart_pending_;
  pending_ = kNone;
  restart_pending_ = false;
  return true;
}

void RoomSequence::enter(int index) {
  index_ = index;
  // Play alters this copy only, so entering the room again starts from the stored definition.
  cur_ = rooms_.at(static_cast<size_t>(index));
}

}  // namespace rt
