#pragma once

#include <cstdint>
#include <limits>

namespace gunsim {

/// The guns' integer clamp: `lo` if v < lo, otherwise `hi` if v > hi, otherwise
/// v. The lower bound is tested first, so with lo > hi it gives lo for v < lo
/// and hi for every other v (a reload that began below zero relies on this).
/// It works in 64 bits, so that differences of two counts cannot overflow.
constexpr std::int64_t intClamp(std::int64_t v, std::int64_t lo, std::int64_t hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

/// A count worked out in 64 bits, brought back to a 32-bit field: past either
/// end it stays at that end rather than wrapping.
constexpr std::int32_t saturated(std::int64_t v) {
  return static_cast<std::int32_t>(intClamp(v, std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace gunsim
