#include "runtime/random.h"

#include <chrono>

#include "runtime/game.h"

namespace rt {

void Random::randomize() {
  engine_.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

Random& rng() { return game().random(); }

}  // namespace rt
