#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/component.h"

namespace gunsim {

template <class T>
class Describe;

/// A ray in world space: an origin and a unit direction.
struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

/// A perspective camera looking down its object's -z axis. The game eases its
/// vertical field of view; the main camera is the one touches are cast from.
class Camera final : public Component {
 public:
  static constexpr const char* kKind = "Camera";
  static void describe(Describe<Camera>& d);

  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClip = 0.05f;     ///< units
  float farClip = 500.0f;     ///< units
  bool main = false;          ///< whether this is the scene's main camera
  glm::vec3 background{0.08f, 0.09f, 0.11f};

  [[nodiscard]] glm::mat4 view() const;
  [[nodiscard]] glm::mat4 projection(glm::vec2 screen) const;
  /// The ray through a pixel of the logical screen (origin at the top left).
  [[nodiscard]] Ray screenRay(glm::vec2 pixel, glm::vec2 screen) const;
  /// Where a world point appears on the logical screen, in pixels.
  [[nodiscard]] glm::vec2 project(const glm::vec3& point, glm::vec2 screen) const;
};

}  // namespace gunsim
