// The rooms whose boards the tool authors: level number, room, level file, option set, hint
// file, the hint arrow's first direction and the room's camera (offsets and view size).
#pragma once

#include <string>
#include <vector>

namespace author {

enum class LaserStyle { none, set, pair };

struct OptionSet {
  int number = 1;
  bool grass_object = true;  // else grass tiles
  bool large_tree = true;    // else small trees
  bool move_blocks = false;
  LaserStyle lasers = LaserStyle::none;
  bool goal_timer = false;
  bool portal7 = false;
};
const OptionSet& option_set(int number);  // 1..18

enum class Role { level, tutorial1, tutorial2, tutorial3, spare };

struct RoomSpec {
  int level;            // 1..70, 0 for the other rooms
  const char* room;
  int file;             // "game_world<file>.ini"
  int options;          // option set
  int hint;             // "inst_<hint>.ini", 0 for none
  int first_dir;        // the hint arrow's first direction (move code)
  int dist_x, dist_y;   // camera offsets
  int view_w, view_h;   // view size
  Role role;

  std::string level_file() const { return "game_world" + std::to_string(file) + ".ini"; }
  std::string hint_file() const { return hint ? "inst_" + std::to_string(hint) + ".ini" : std::string(); }
  const OptionSet& opts() const { return option_set(options); }
  // Where the room's camera controller stands: x 360 in every room. The first tutorial room's
  // zoomed view (offset 450) then starts at x -90, and its full view at x 0.
  int control_x() const { return 360; }
  // The view's left and top edges in the room.
  int view_x() const { return control_x() - dist_x; }
  int view_y() const { return dist_y; }
};

// All 78 rooms: levels 1 to 70 in order, then the tutorial and spare rooms.
const std::vector<RoomSpec>& rooms();
const RoomSpec* find_room(const std::string& room);
const RoomSpec* find_level(int level);

// The interface's top band on the 576 x 1024 GUI layer: buttons, light timer and hint band.
inline constexpr int kTopBandGui = 250;
inline constexpr int kBottomMarginGui = 24;

}  // namespace author
