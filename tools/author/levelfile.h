// Level files (one line of JSON records, each followed by "|") and hint files (section "inst",
// keys "0" to "69"): writing them the way the game's editor does, reading them back strictly,
// and turning records into a board the model plays, checking every rule of a shipped level.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/author/model.h"
#include "tools/author/rooms.h"

namespace author {

// Piece kind codes of the level file.
enum Code : int {
  kWallUp = 0, kWallLeft = 1, kWallRight = 2, kWallDown = 3, kFloor = 4, kPlayer = 5, kPortal = 6,
  kRube = 7, kGoal = 8, kGrass = 9, kTree = 10, kMoveBlock = 11, kLaser = 12,
};

struct Record {
  int x = 0, y = 0;
  int image_index = 0;
  int image_yscale = 1, image_xscale = 1;
  int vert = 0, hor = 0;
  int port_number = 0;
  int timer = 0;
  bool operator==(const Record&) const = default;
};

// A board placed in a room: local cell (c, r) is room cell (c0 + c, r0 + r).
struct Level {
  Board board;
  int c0 = 0, r0 = 0;
  bool timed = false;
  std::vector<Record> scenery;  // grass and trees, off the board
};

// The level file's text: every record with all nine keys, each followed by "|", no line break.
std::string write_level_text(const std::vector<Record>& records);
// Reads a level file's text. On a break of the format returns nullopt and sets `error` to a
// message naming the record and the rule ("record 3: key \"hor\" is missing").
std::optional<std::vector<Record>> read_level_text(const std::string& text, std::string& error);

// The records of a level, in the order the room creates them: the square, the rubes, the
// goal, the portals, the move blocks, the floor, the walls, then the scenery.
std::vector<Record> level_records(const Level& level);
// A level from records, checked against the rules of its room; nullopt and `error` on a break.
std::optional<Level> level_from_records(const std::vector<Record>& records, const RoomRecord& room,
                                        std::string& error);
// Checks that a placed level fits its room: inside the view, every cell below the top band.
bool fits_room(const Level& level, const RoomRecord& room, std::string& error);

// Hint files: the moves of a solution under keys "1" on, 0 in every other key up to "69".
inline constexpr int kHintKeys = 70;
std::optional<std::string> write_hint_text(const std::vector<Dir>& moves, std::string& error);
std::optional<std::vector<Dir>> read_hint_file(const std::string& path, std::string& error);

// The developer test room's board, in the older palette on its 57-pixel grid.
std::vector<Record> test_room_records();

// Whole files.
bool read_text_file(const std::string& path, std::string& out);
bool write_text_file(const std::string& path, const std::string& text);
// Reads and checks one shipped level file; the message names the file.
std::optional<Level> load_level_file(const std::string& path, const RoomRecord& room, std::string& error);

}  // namespace author
