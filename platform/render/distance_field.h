#pragma once

#include <cstdint>
#include <vector>

namespace gunsim {

/// Turns an anti-aliased coverage bitmap (0 outside, 255 inside) into a signed
/// distance field of the same size: 128 on the edge, higher inside, and 128 /
/// `spread` a pixel away from it, clamped at 0 and 255. Linear in the pixels.
[[nodiscard]] std::vector<std::uint8_t> distanceField(const std::vector<std::uint8_t>& coverage,
                                                      int width, int height, float spread);

}  // namespace gunsim
