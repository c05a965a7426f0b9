// Tiles: parts of background pictures placed in the current room, drawn by depth among the
// instances. A room change removes them all.
#pragma once

#include <vector>

#include "runtime/colour.h"

namespace rt {

struct Tile {
  int id = 0;
  int background = -1;
  double left = 0, top = 0, width = 0, height = 0;  // part of the background picture
  double x = 0, y = 0, depth = 0;
  double xscale = 1, yscale = 1;
  Colour blend = c_white;
  double alpha = 1;
  bool visible = true;
};

class Tiles {
 public:
  // Places the part (left, top, w, h) of a background picture with its top-left at (x, y);
  // returns the tile's id.
  int add(int background, double left, double top, double w, double h, double x, double y, double depth);
  Tile* get(int id);  // nullptr when there is no such tile
  // Moves every tile at that depth by (dx, dy).
  void shift_layer(double depth, double dx, double dy);
  void clear() { tiles_.clear(); }

  // The tiles in the order they were added.
  const std::vector<Tile>& list() const { return tiles_; }
  auto begin() const { return tiles_.begin(); }
  auto end() const { return tiles_.end(); }
  const Tile& operator[](std::size_t i) const { return tiles_[i]; }
  std::size_t size() const { return tiles_.size(); }
  bool empty() const { return tiles_.empty(); }

 private:
  std::vector<Tile> tiles_;
  int next_id_ = 1;
};

}  // namespace rt
