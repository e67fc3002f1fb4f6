#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "platform/physics/ray_hit.h"
#include "platform/render/camera.h"

namespace gunsim {

class World;

/// A touch cast from the main camera through a screen point, as
/// `Physics::raycastFromScreen` casts it, keeping the camera's ray between
/// casts: it is made again only when the point, the screen, the main camera,
/// its place or its lens changed. The cast itself runs every time, since
/// anything in the world may have moved into the ray.
class TouchRay {
 public:
  [[nodiscard]] std::optional<RayHit> cast(World& world, glm::vec2 pixel, float reach);

 private:
  // What the kept ray was made from.
  std::uint64_t cameraId_ = 0;
  std::uint64_t cameraVersion_ = 0;
  float fieldOfView_ = 0.0f;
  float nearClip_ = 0.0f;
  float farClip_ = 0.0f;
  glm::vec2 pixel_{0.0f};
  glm::vec2 screen_{0.0f};
  bool made_ = false;
  Ray ray_;
};

}  // namespace gunsim
