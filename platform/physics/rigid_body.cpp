/*
 * Gathers what is asked of a body between steps, for BulletWorld to take up as a friend of the
 * class. Forces, torques and impulses add up in world axes, while a velocity that is set replaces
 * the one set before. Reading a velocity bypasses these pending values and asks Bullet's body.
 */
#include "platform/physics/rigid_body.h"

#include <glm/geometric.hpp>

#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/physics/body_slot.h"
#include "platform/physics/bullet_math.h"

namespace gunsim {

void RigidBody::describe(Describe<RigidBody>& d) {
  d.field("mass", &RigidBody::mass)
      .field("useGravity", &RigidBody::useGravity)
      .field("drag", &RigidBody::drag)
      .field("angularDrag", &RigidBody::angularDrag)
      .field("isKinematic", &RigidBody::isKinematic)
      .field("continuousCollision", &RigidBody::continuousCollision);
}

RigidBody::~RigidBody() {
  if (slot_ != nullptr) world().physics().remove(*this);
}

void RigidBody::created() {
  world().physics().add(*this);
}

void RigidBody::activated() {
  world().physics().setEnabled(*this, true);
}

void RigidBody::deactivated() {
  world().physics().setEnabled(*this, false);
}

void RigidBody::addForce(const glm::vec3& force) {
  force_ += force;
}

void RigidBody::addRelativeForce(const glm::vec3& force) {
  force_ += object().rotation() * force;
}

void RigidBody::addTorque(const glm::vec3& torque) {
  torque_ += torque;
}

void RigidBody::addRelativeTorque(const glm::vec3& torque) {
  torque_ += object().rotation() * torque;
}

void RigidBody::addBlastForce(float power, const glm::vec3& centre, float radius,
                              float upwardsModifier) {
  const glm::vec3 at = object().position();
  const float distance = glm::length(at - centre);
  // Past this line radius is above 0 and distance below it, so the falloff's division is sound and
  // its factor stays above 0.
  if (radius <= 0.0f || distance >= radius) return;
  const glm::vec3 away = at - (centre - glm::vec3(0.0f, upwardsModifier, 0.0f));
  const float length = glm::length(away);
  // A body sitting exactly on the lowered centre has no direction to go.
  if (length <= 0.0f) return;
  // Direction comes from the lowered centre, but falloff from the true one. With power 100, radius
  // 10, upwardsModifier 3 and a body 4 units along x, away is (4, 3, 0), the strength is 60 and
  // the force (48, 36, 0).
  force_ += away / length * (power * (1.0f - distance / radius));
}

void RigidBody::addImpulse(const glm::vec3& impulse, const glm::vec3& at) {
  impulse_ += impulse;
  // The arm starts at the object's origin, the centre of mass, so a blow there turns nothing; (0,
  // 3, 0) struck 2 units along x adds (0, 0, 6).
  angularImpulse_ += glm::cross(at - object().position(), impulse);
}

void RigidBody::setVelocity(const glm::vec3& velocity) {
  // Being optional, a velocity set to zero still differs from none set.
  velocity_ = velocity;
}

void RigidBody::setAngularVelocity(const glm::vec3& angularVelocity) {
  angularVelocity_ = angularVelocity;
}

glm::vec3 RigidBody::velocity() const {
  return slot_ != nullptr && slot_->inWorld ? toGlm(slot_->body->getLinearVelocity())
                                            : glm::vec3(0.0f);
}

glm::vec3 RigidBody::angularVelocity() const {
  return slot_ != nullptr && slot_->inWorld ? toGlm(slot_->body->getAngularVelocity())
                                            : glm::vec3(0.0f);
}

std::string RigidBody::check() const {
  // Negated so that a NaN mass is refused too.
  if (!(mass > 0.0f)) return "a rigid body's mass must be more than 0";
  if (drag < 0.0f || angularDrag < 0.0f) return "a rigid body's drag cannot be negative";
  return {};
}

}  // namespace gunsim
