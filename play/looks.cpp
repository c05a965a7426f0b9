/*
 * Moves one value a step per call; the ramps keep their direction in a flag the caller stores, so
 * value and flag must stay together between calls.
 */
#include "play/looks.h"

#include <algorithm>

#include "runtime/mathx.h"
#include "runtime/random.h"

double flicker(double value, double lo, double hi, const FlickerSteps& steps) {
  return std::clamp(value + steps[static_cast<size_t>(rt::rng().irandom(0, 2))], lo, hi);
}

void bounce(double& value, int& falling, double step, double lo, double hi) {
  if (falling == 0) {
    value += step;
    if (value >= hi) falling = 1;
  } else {
    value -= step;
    if (value <= lo) falling = 0;
  }
}

void rise_then_fall(double& value, int& falling, double grow, double peak, double shrink) {
  if (falling == 0) {
    value += grow;
    if (rt::at_least(value, peak)) falling = 1;
  }
  // Not an else: the call that reaches the peak already takes off one shrink.
  if (falling == 1) value -= shrink;
}
