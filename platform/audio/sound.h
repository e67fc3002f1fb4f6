#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gunsim {

/// A sound clip asset: mono samples and the length they last at pitch 1.
struct Sound {
  std::string name;
  float length = 0.0f;  ///< seconds at pitch 1
  int sampleRate = 44'100;
  /// A recording's samples, or a recipe's once `pcm()` has made them.
  mutable std::vector<std::int16_t> samples;
  std::string category{};  ///< its category in the mix, or "" (a recording)
  bool placed = true;      ///< heard from where it plays, in the room; false: centred, dry
  /// Makes a recipe's samples; null for a recording and once they are made.
  mutable std::function<std::vector<std::int16_t>()> make{};

  /// The samples, made first when they are still to make. Sounds are only
  /// heard from the game's thread, so this is never called from two at once.
  const std::vector<std::int16_t>& pcm() const {
    if (make) {
      samples = make();
      make = nullptr;
    }
    return samples;
  }
};

}  // namespace gunsim
