#pragma once

#include <cstdint>
#include <string_view>

namespace gunsim {

class Log;

/// Rounds a gun can count either way. A saved or designed count past this is
/// damaged data, and keeping counts within it keeps every sum of two of them
/// inside 32 bits.
inline constexpr std::int32_t kMaxRounds = 1'000'000;

/// `count` when it is within ±kMaxRounds; otherwise the nearer end, with a log
/// line naming `what` (a key or a field) and both values.
[[nodiscard]] std::int32_t saneRounds(std::int32_t count, std::string_view what, Log& log);

}  // namespace gunsim
