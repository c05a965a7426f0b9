// What one level file may ask for, for every room that builds from one (the level rooms, the
// test room and the editor): a record beyond these limits makes nothing, so a file far beyond
// any level still builds a board in bounded time and memory.
#pragma once

#include <string_view>

inline constexpr double kMaxLevelCoordinate = 10000;  // |x|, |y| in pixels
inline constexpr double kMaxLevelScale = 100;         // |image_xscale|, |image_yscale| in cells
inline constexpr int kMaxFloorTiles = 20000;          // floor tiles of one board
inline constexpr int kMaxLevelPieces = 1000;          // pieces of one board, floor tiles aside

// Whether a record's position and extents lie within the limits above.
bool within_level_limits(double x, double y, double xscale, double yscale);

// What a board takes from its file, record by record: the first square and the first goal
// wherever they stand, at most kMaxLevelPieces other pieces and kMaxFloorTiles floor tiles.
class PieceBudget {
 public:
  bool square() { return squares_++ == 0; }
  bool goal() { return goals_++ == 0; }
  // Room for `weight` more pieces (a large tree is six leaves).
  bool pieces(int weight);
  bool floor_tile();
  // One debug-log line for each kind of thing left out, naming the file.
  void report(std::string_view file) const;

 private:
  int squares_ = 0, goals_ = 0;
  int pieces_ = 0, pieces_left_out_ = 0;
  int floor_tiles_ = 0;
};
