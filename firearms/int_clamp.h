#pragma once

#include <cstdint>

namespace gunsim {

/// The guns' integer clamp: `lo` if v < lo, otherwise `hi` if v > hi, otherwise
/// v. The lower bound is tested first, so with lo > hi it gives lo for v < lo
/// and hi for every other v (a reload that began below zero relies on this).
constexpr std::int32_t intClamp(std::int32_t v, std::int32_t lo, std::int32_t hi) {
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}

}  // namespace gunsim
