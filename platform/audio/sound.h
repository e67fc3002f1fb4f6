#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gunsim {

/// A sound clip asset: mono samples and the length they last at pitch 1.
struct Sound {
  std::string name;
  float length = 0.0f;  ///< seconds at pitch 1
  int sampleRate = 44'100;
  std::vector<std::int16_t> samples;
  std::string category{};  ///< its category in the mix, or "" (a recording)
  bool placed = true;      ///< heard from where it plays, in the room; false: centred, dry
};

}  // namespace gunsim
