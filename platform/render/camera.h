#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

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
/// A camera that clears only depth draws over the main camera's picture, in
/// rising `depth`, with its own field of view: a held weapon drawn this way
/// never sinks into a wall. What it draws (`drawsOnly`) the others leave out.
class Camera final : public Component {
 public:
  static constexpr const char* kKind = "Camera";
  static void describe(Describe<Camera>& d);
  /// The World keeps its active cameras, so the main one is found without a walk.
  void activated() override;
  void deactivated() override;

  float fieldOfView = 60.0f;  ///< vertical, degrees
  float nearClip = 0.05f;     ///< units
  float farClip = 500.0f;     ///< units
  bool main = false;          ///< whether this is the scene's main camera
  glm::vec3 background{0.08f, 0.09f, 0.11f};
  std::int32_t depth = 0;       ///< order among the cameras drawn over the main one
  bool clearDepthOnly = false;  ///< draws over the main camera, keeping its picture
  Ref<Object> drawsOnly;        ///< the meshes at and below this object; may be none (all)

  [[nodiscard]] glm::mat4 view() const;
  [[nodiscard]] glm::mat4 projection(glm::vec2 screen) const;
  /// The ray through a pixel of the logical screen (origin at the top left).
  [[nodiscard]] Ray screenRay(glm::vec2 pixel, glm::vec2 screen) const;
  /// Where a world point appears on the logical screen, in pixels.
  [[nodiscard]] glm::vec2 project(const glm::vec3& point, glm::vec2 screen) const;
};

}  // namespace gunsim
