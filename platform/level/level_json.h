#pragma once

#include <cstdint>
#include <vector>

#include "platform/level/codec.h"
#include "platform/level/level_limits.h"

namespace gunsim {

/// Parses the bytes of a level file. Throws LevelError "line L, column C: why"
/// for bad JSON, and "<JSON pointer>: <reason>" where a value nests deeper
/// than kDeepestNesting; the parse stops there, so deep input costs no more
/// than the allowed depth.
Json parseLevelJson(const std::vector<std::uint8_t>& bytes);

}  // namespace gunsim
