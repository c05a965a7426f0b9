#include "tools/author/rooms.h"

#include <cstdlib>
#include <cstring>

namespace author {

const std::vector<const RoomRecord*>& rooms() {
  static const std::vector<const RoomRecord*> list = [] {
    std::vector<const RoomRecord*> out;
    for (const RoomRecord& r : room_records())
      if (r.has_level_file()) out.push_back(&r);
    return out;
  }();
  return list;
}

const RoomRecord* find_room(std::string_view room) {
  const RoomRecord* r = room_record(room);
  return r && r->has_level_file() ? r : nullptr;
}

const RoomRecord* find_level(int level) { return level_room(level); }

int file_number(const RoomRecord& room) {
  static constexpr char kPrefix[] = "game_world";
  return std::atoi(room.level_file + std::strlen(kPrefix));
}

const LevelOptions& options_of(const RoomRecord& room) { return level_option_set(room.option_set); }

Dir first_move(const RoomRecord& room) {
  if (room.tutorial == TutorialStep::second) return right;
  return static_cast<Dir>(room.first_hint);
}

RoomView room_view(const RoomRecord& room) {
  return {kControllerX - room.dist_x, room.dist_y, room.view_w > 0 ? room.view_w : kScreenWidth,
          room.view_h > 0 ? room.view_h : kScreenHeight};
}

}  // namespace author
