// Generating and writing the game's data: every room's level file and hint file, and the
// developer test room's board; reading the shipped data back into one table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/author/generator.h"

namespace author {

struct RoomResult {
  const RoomRecord* room = nullptr;
  std::optional<Generated> made;
  std::string error;
};

// Generates the given rooms, several at a time; the result does not depend on the threads.
std::vector<RoomResult> generate_rooms(const std::vector<const RoomRecord*>& rooms, unsigned threads);
// Writes the level files, hint files and "game_world.ini" into a directory.
bool write_data(const std::string& dir, const std::vector<RoomResult>& results, std::string& error);

struct TableRow {
  const RoomRecord* room = nullptr;
  std::string mechanics;
  Solution solution;
  int hint_moves = -1;  // -1: no hint file
  std::string error;
};
// Reads and solves every shipped room.
std::vector<TableRow> read_table(const std::string& dir, unsigned threads);
std::string format_table(const std::vector<TableRow>& rows);

// The mechanics a level shows, from its board.
std::string mechanics_of(const Level& level);

}  // namespace author
