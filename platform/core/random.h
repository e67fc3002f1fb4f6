#pragma once

#include <cstdint>
#include <random>

namespace gunsim {

/// The World's one seedable source of random numbers.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(static_cast<std::uint32_t>(seed)) {}

  void seed(std::uint64_t seed) { engine_.seed(static_cast<std::uint32_t>(seed)); }

  /// Uniform in [0, 1]; both ends can come up.
  float u() { return static_cast<float>(static_cast<double>(engine_()) / 4294967295.0); }

  /// Uniform float in [lo, hi]; either end can come up.
  float range(float lo, float hi) { return lo + (hi - lo) * u(); }

  /// Uniform integer in [lo, hi); never hi. Returns lo when the range is empty.
  int range(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> pick(lo, hi - 1);
    return pick(engine_);
  }

 private:
  std::mt19937 engine_;
};

}  // namespace gunsim
