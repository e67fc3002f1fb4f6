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
};

}  // namespace gunsim
