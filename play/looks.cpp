#include "play/looks.h"

#include <algorithm>

#include "runtime/random.h"

double flicker(double value, double lo, double hi, const FlickerSteps& steps) {
  return std::clamp(value + steps[static_cast<size_t>(rt::rng().irandom(0, 2))], lo, hi);
}

void hue_bounce(double& hue, int& falling) {
  if (falling == 0) {
    hue += 1;
    if (hue >= 255) falling = 1;
  } else {
    hue -= 1;
    if (hue <= 0) falling = 0;
  }
}
