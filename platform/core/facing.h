#pragma once

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gunsim {

/// The rotation that turns +z onto `normal` (a mark or a puff facing out of
/// a surface); none for a zero normal.
inline glm::quat facing(const glm::vec3& normal) {
  const float length = glm::length(normal);
  if (!(length > 0.0f)) return {1.0f, 0.0f, 0.0f, 0.0f};
  return glm::quat(glm::vec3(0.0f, 0.0f, 1.0f), normal / length);
}

}  // namespace gunsim
