// The fading ribbon drawn behind a moving instance (the square, the tutorial's swipe hand, the
// ending's flying square).
#pragma once

#include <vector>

#include "runtime/colour.h"

// One remembered point of a ribbon: its position and the path length travelled up to it.
struct TrailRow {
  double x = 0, y = 0, d = 0;
};

// The point history a caller keeps for its ribbon; row 0 is the newest. Starts empty.
using TrailHistory = std::vector<TrailRow>;

// Draws the ribbon through the newest points of `ArrayTrail` and advances the history by one,
// taking (x, y) as the newest point. Called once a frame from the caller's drawing handler.
//   length  the number of points that make the ribbon (at most)
//   width   the full width at the head, in pixels
//   colour  the colour of every vertex
//   picture a sprite whose first frame textures the ribbon, or -1 for none
//   taper   0: constant width; 1: narrows to a point at the tail
//   alpha   the base alpha; the head is drawn at twice this value
void draw_trail(TrailHistory& ArrayTrail, int length, double width, rt::Colour colour, int picture, double taper,
                double alpha, double x, double y);
