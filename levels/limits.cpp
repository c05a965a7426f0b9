/*
 * Checks a record's numbers against the level limits and keeps the running counts of what one
 * board has taken.
 */
#include "levels/limits.h"

#include <cmath>
#include <string>

#include "runtime/log.h"

// The limits themselves are allowed. A NaN fails every comparison and so is refused.
bool within_level_limits(double x, double y, double xscale, double yscale) {
  return std::fabs(x) <= kMaxLevelCoordinate && std::fabs(y) <= kMaxLevelCoordinate &&
         std::fabs(xscale) <= kMaxLevelScale && std::fabs(yscale) <= kMaxLevelScale;
}

// A weight is taken whole or not at all: at 995 pieces a tree of six is refused, yet a single
// piece still fits.
bool PieceBudget::pieces(int weight) {
  if (pieces_ + weight > kMaxLevelPieces) {
    ++pieces_left_out_;
    return false;
  }
  pieces_ += weight;
  return true;
}

bool PieceBudget::floor_tile() {
  if (floor_tiles_ >= kMaxFloorTiles) return false;
  ++floor_tiles_;
  return true;
}

void PieceBudget::report(std::string_view file) const {
  const std::string name(file);
  // The count includes the one admitted, so three squares asked for report two more left out.
  if (squares_ > 1)
    rt::debug_log(name + ": " + std::to_string(squares_ - 1) + (squares_ == 2 ? " more square" : " more squares") +
                  " left out");
  if (goals_ > 1)
    rt::debug_log(name + ": " + std::to_string(goals_ - 1) + (goals_ == 2 ? " more goal" : " more goals") + " left out");
  if (pieces_left_out_ > 0)
    rt::debug_log(name + ": records past the limit of " + std::to_string(kMaxLevelPieces) + " pieces left out (" +
                  std::to_string(pieces_left_out_) + ")");
}
