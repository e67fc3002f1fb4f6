#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace gunsim {

/// The studio lights every scene is shown under. They turn with the camera, so
/// that whatever it looks at is lit from the upper left, filled from the right
/// and outlined from behind, however the scene is laid out.
struct LightRig {
  glm::vec3 keyToward{0.0f};  ///< unit vector from a lit point toward the key light
  glm::vec3 keyColor{0.0f};   ///< linear colour times intensity
  glm::vec3 fillToward{0.0f};
  glm::vec3 fillColor{0.0f};
  glm::vec3 rimToward{0.0f};
  glm::vec3 rimColor{0.0f};
  glm::vec3 sky{0.0f};     ///< ambient light from above
  glm::vec3 ground{0.0f};  ///< ambient light from below

  /// The rig for a camera with this world rotation.
  [[nodiscard]] static LightRig facing(const glm::quat& cameraRotation);
};

}  // namespace gunsim
