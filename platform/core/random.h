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
    // Each C++ library picks its own way for uniform_int_distribution, so the
    // pick is written out here (a multiply and a shift, drawing again on the
    // few low products that would favour some values): every build of the
    // game then draws the same integers from the same seed.
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    std::uint64_t product = draw() * span;
    if (static_cast<std::uint32_t>(product) < span) {
      const std::uint32_t threshold = (0u - span) % span;  // 2^32 mod span
      while (static_cast<std::uint32_t>(product) < threshold) product = draw() * span;
    }
    return static_cast<int>(lo + static_cast<std::int64_t>(product >> 32));
  }

 private:
  std::uint64_t draw() { return static_cast<std::uint32_t>(engine_()); }

  std::mt19937 engine_;
};

}  // namespace gunsim
