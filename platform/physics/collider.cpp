/*
 * Joins a collider to the physics world on creation, switches it with its object's activity, and
 * removes it on destruction if it still holds a slot.
 */
#include "platform/physics/collider.h"

#include "platform/core/world.h"

namespace gunsim {

Collider::~Collider() {
  if (slot_ != nullptr) world().physics().remove(*this);
}

void Collider::created() {
  world().physics().add(*this);
}

void Collider::activated() {
  world().physics().setEnabled(*this, true);
}

void Collider::deactivated() {
  world().physics().setEnabled(*this, false);
}

glm::vec3 Collider::worldCentre() const {
  return glm::vec3(object().worldMatrix() * glm::vec4(center, 1.0f));
}

}  // namespace gunsim
