#pragma once

#include <glm/vec3.hpp>

namespace gunsim {

/// The solid a collider stands for, with its object's scale applied, in units.
struct ColliderShape {
  enum class Kind { box, sphere };

  Kind kind = Kind::box;
  glm::vec3 halfExtents{0.0f};  ///< box only
  float radius = 0.0f;          ///< sphere only

  bool operator==(const ColliderShape&) const = default;

  /// Cubic units; a body shares its mass among its colliders by volume.
  [[nodiscard]] float volume() const {
    return kind == Kind::box ? 8.0f * halfExtents.x * halfExtents.y * halfExtents.z
                             : 4.18879f * radius * radius * radius;
  }
};

}  // namespace gunsim
