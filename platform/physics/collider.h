#pragma once

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/physics/collider_shape.h"

namespace gunsim {

struct ColliderSlot;

/// A solid for ray casts, overlaps and collisions, placed at its object and
/// scaled with it. Its tag and layer are its object's. It is moved by its object
/// (kinematic) unless it is part of a rigid body, on its object or an ancestor's.
/// Inactive or destroyed objects' colliders take no part in anything.
/// A touch-only one only answers queries.
class Collider : public Component {
 public:
  ~Collider() override;
  void created() override;
  void activated() override;
  void deactivated() override;

  glm::vec3 center{0.0f};  ///< offset from the object's origin, in its local units
  /// Answers rays and overlaps only: no body meets it, and it is no part of
  /// its body's solid (a touch box on a gun). Read as it joins the world.
  bool touchOnly = false;

  /// The centre in world space (the object's transform applied to `center`).
  [[nodiscard]] glm::vec3 worldCentre() const;
  /// The solid for an object scaled by `scale` (per local axis).
  [[nodiscard]] virtual ColliderShape scaledShape(const glm::vec3& scale) const = 0;

 private:
  friend class BulletWorld;
  ColliderSlot* slot_ = nullptr;
};

}  // namespace gunsim
