#pragma once

#include <cstdint>

namespace gunsim {

/// A fast, seeded noise generator (xorshift with a splitmix seed): the same
/// seed gives the same samples on every machine.
class WhiteNoise {
 public:
  explicit WhiteNoise(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    state_ = (z ^ (z >> 31)) | 1u;
  }

  /// Uniform in [-1, 1).
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<float>(static_cast<std::int32_t>(state_ >> 32)) * (1.0f / 2147483648.0f);
  }

 private:
  std::uint64_t state_;
};

}  // namespace gunsim
