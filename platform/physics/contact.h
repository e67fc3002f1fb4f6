#pragma once

#include <glm/vec3.hpp>

#include "platform/core/ref.h"

namespace gunsim {

class Collider;

/// One thing a rigid body touched during the last physics step.
struct Contact {
  Ref<Collider> collider;  ///< what it touched (none once that is destroyed)
  glm::vec3 point{0.0f};   ///< where, in world units
  glm::vec3 normal{0.0f};  ///< out of the touched surface, towards the body
};

}  // namespace gunsim
