#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace gunsim {

/// One moving part of a clip: keyframes of a child's local position and
/// rotation (Euler degrees), at times in seconds from the clip's start.
struct AnimTrack {
  std::string target;  ///< path below the animated object; "" is the object itself
  std::vector<float> times;
  std::vector<glm::vec3> positions;  ///< empty when the track leaves position alone
  std::vector<glm::vec3> rotations;  ///< empty when the track leaves rotation alone
};

/// A clip asset: a named motion of a fixed length.
struct AnimClip {
  std::string name;
  float length = 0.0f;  ///< seconds at speed 1
  std::vector<AnimTrack> tracks;
};

}  // namespace gunsim
