// The game's one seeded random generator. It drives only looks and the laser charge frame.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <random>

namespace rt {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void seed(std::uint64_t s) { engine_.seed(s); }
  // A fresh seed: from the clock, or, once made repeatable (headless runs with a fixed seed),
  // drawn from the generator itself so that a run can be replayed.
  void randomize();
  void set_repeatable(bool on) { repeatable_ = on; }
  // A real in [lo, hi).
  double real(double lo, double hi) {
    if (hi < lo) std::swap(lo, hi);
    return lo + (hi - lo) * unit();
  }
  double real(double hi) { return real(0.0, hi); }
  // An integer in [lo, hi], both included.
  long irandom(long lo, long hi) {
    if (hi < lo) std::swap(lo, hi);
    return lo + static_cast<long>(unit() * static_cast<double>(hi - lo + 1));
  }
  template <class T>
  T choose(std::initializer_list<T> values) {
    auto n = static_cast<long>(values.size());
    return *(values.begin() + irandom(0, n - 1));
  }

 private:
  double unit() { return static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740992.0); }
  std::mt19937_64 engine_;
  bool repeatable_ = false;
};

Random& rng();

}  // namespace rt
