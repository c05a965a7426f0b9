/*
 * Keeps the placed tiles in a vector and finds one again by scanning for its id.
 */
#include "runtime/tiles.h"

namespace rt {

int Tiles::add(int background, double left, double top, double w, double h, double x, double y, double depth) {
  Tile t;
  t.id = next_id_++;
  t.background = background;
  t.left = left; t.top = top; t.width = w; t.height = h;
  t.x = x; t.y = y; t.depth = depth;
  tiles_.push_back(t);
  return t.id;
}

// The pointer lasts only until the next add or clear, as the vector may move its elements.
Tile* Tiles::get(int id) {
  for (auto& t : tiles_)
    if (t.id == id) return &t;
  return nullptr;
}

void Tiles::shift_layer(double depth, double dx, double dy) {
  for (auto& t : tiles_)
    if (t.depth == depth) { t.x += dx; t.y += dy; }
}

}  // namespace rt
