// The seeded generator of the shipped levels: per room a plan (mechanics and difficulty), a
// stream of candidate boards, and the best one that meets every rule.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/author/levelfile.h"
#include "tools/author/model.h"
#include "tools/author/rooms.h"

namespace author {

struct Plan {
  const RoomRecord* room = nullptr;
  int moves_lo = 1, moves_hi = 3;  // wanted length of the shortest solution
  int rubes_lo = 1, rubes_hi = 1;
  int w_lo = 3, w_hi = 4, h_lo = 3, h_hi = 4;
  int islands_hi = 0;              // interior cells cut out of the board
  int notches_hi = 0;              // corners cut off the board
  int blocks_lo = 0, blocks_hi = 0;  // move blocks
  int reusable_pairs = 0;          // portal pairs 2..6 (7 in the room that makes it)
  bool single_pair = false;        // the single-use pair 1
  bool pair7 = false;
  bool timed = false;
  int lasers = 0;                  // laser emitters, each of its own kind
  int attempts = 600;
  std::uint64_t seed = 0;
  std::string mechanics;           // for the table: "plain", "blocks", "portals", ...
};

Plan plan_for(const RoomRecord& room);

struct Generated {
  Level level;
  Solution solution;
  int candidates = 0;  // boards tried
};

// The best level for a plan, or nullopt when no candidate met every rule.
std::optional<Generated> generate(const Plan& plan);

// Scenery that frames a board placed in its room: grass at the foot of its first and last
// columns, and a tree by an upper corner (which one the seed says).
std::vector<Record> frame_scenery(const Level& level, const RoomRecord& room, std::uint64_t seed);

// Checks a level against the rules of its room and its solution; "" when it meets them all.
std::string check_level(const Level& level, const RoomRecord& room, const Solution& sol);

// A 64-bit generator that gives the same numbers everywhere.
class Rng {
 public:
  explicit Rng(std::uint64_t seed) : s_(seed) {}
  std::uint64_t next();
  int range(int lo, int hi);  // lo..hi inclusive
 private:
  std::uint64_t s_;
};

// The board as text rows (as board_from_text reads them).
std::vector<std::string> board_text(const Board& b);

}  // namespace author
