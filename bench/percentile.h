#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace gunsim {

/// The value that `fraction` (0 to 1) of `values` lie at or below; reorders them.
inline double percentile(std::vector<double>& values, double fraction) {
  const auto at = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
  return values[at];
}

}  // namespace gunsim
