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
class Collider : public Component {
 public:
  ~Collider() override;
  void created() override;
  void activated() override;
  void deactivated() override;

  glm::vec3 center{0.0f};  ///< offset from the object's origin, in its local units

  /// The centre in world space (the object's transform applied to `center`).
  [[nodiscard]] glm::vec3 worldCentre() const;
  /// The solid for an object scaled by `scale` (per local axis).
  [[nodiscard]] virtual ColliderShape scaledShape(const glm::vec3& scale) const = 0;

 private:
  friend class BulletWorld;
  ColliderSlot* slot_ = nullptr;
};

}  // namespace gunsim
