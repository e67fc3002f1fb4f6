#pragma once

#include <cmath>
#include <cstdint>

namespace gunsim {

/// Game time in whole microseconds. The clock never holds float seconds, so that
/// 0.35 s armed twice lands exactly on 0.7 s.
using Micros = std::int64_t;

inline constexpr Micros kMicrosPerSecond = 1'000'000;

/// Seconds to microseconds, rounded to the nearest; negative delays count as 0.
inline Micros toMicros(double seconds) {
  return seconds <= 0.0 ? 0 : static_cast<Micros>(std::llround(seconds * 1e6));
}

/// Microseconds to seconds.
inline double toSeconds(Micros micros) {
  return static_cast<double>(micros) / 1e6;
}

}  // namespace gunsim
