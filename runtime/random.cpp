/*
 * Reseeds the generator; in repeatable mode the same starting seed gives the same sequence through
 * each reseed.
 */
#include "runtime/random.h"

#include <chrono>

#include "runtime/game.h"

namespace rt {

void Random::randomize() {
  if (repeatable_) {
    engine_.seed(engine_());
    return;
  }
  engine_.seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

Random& rng() { return game().random(); }

}  // namespace rt
