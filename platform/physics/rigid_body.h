#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/physics/contact.h"

namespace gunsim {

struct BodySlot;
template <class T>
class Describe;

/// Makes its object a body that the physics step moves: gravity, forces,
/// collisions with the colliders of other objects. Its solid is made of the
/// colliders on its object and below it; its centre of mass is the object's
/// origin. After each step the body's pose is written to its object; moving
/// the object by hand carries the body along. A kinematic body is moved only
/// by its object and pushes others.
///
/// Forces and torques added between two steps act during the next step only,
/// integrated over it and divided by the mass (not impulses), then are cleared.
class RigidBody final : public Component {
 public:
  static constexpr const char* kKind = "RigidBody";
  static void describe(Describe<RigidBody>& d);

  ~RigidBody() override;
  void created() override;
  void activated() override;
  void deactivated() override;

  float mass = 1.0f;          ///< in mass units, more than 0
  bool useGravity = true;     ///< whether world gravity pulls it
  float drag = 0.0f;          ///< each step divides the velocity by 1 + drag·dt
  float angularDrag = 0.05f;  ///< the same for the turning speed
  bool isKinematic = false;   ///< moved by its object only; forces do nothing
  /// Sweeps the body's motion through each step, so that a small fast body
  /// (a slug) stops at a thin solid instead of passing through it.
  bool continuousCollision = false;

  /// A force in world axes, for the next step.
  void addForce(const glm::vec3& force);
  /// A force in the body's own axes as it is turned now, for the next step.
  void addRelativeForce(const glm::vec3& force);
  /// A torque in world axes, for the next step.
  void addTorque(const glm::vec3& torque);
  /// A torque in the body's own axes as it is turned now, for the next step.
  void addRelativeTorque(const glm::vec3& torque);
  /// A push away from `centre` lowered by `upwardsModifier` units along world
  /// up, towards the body; `power` at the centre, falling off linearly to 0 at
  /// `radius` from the centre and beyond. For the next step.
  void addBlastForce(float power, const glm::vec3& centre, float radius, float upwardsModifier);

  /// A blow of `impulse` (mass units × units per second, world axes) at the
  /// world point `at`: changes the body's speed and turning at the next step.
  void addImpulse(const glm::vec3& impulse, const glm::vec3& at);
  /// Sets the velocity, units per second in world axes, from the next step on;
  /// a body that has not joined the physics world yet starts with it.
  void setVelocity(const glm::vec3& velocity);
  /// Sets the turning speed, radians per second about world axes, the same way.
  void setAngularVelocity(const glm::vec3& angularVelocity);

  /// Units per second, world axes; 0 while the body takes no part in physics.
  [[nodiscard]] glm::vec3 velocity() const;
  /// What the body touched during the last step, each collider once.
  [[nodiscard]] const std::vector<Contact>& contacts() const { return contacts_; }
  /// Radians per second about world axes; 0 while it takes no part in physics.
  [[nodiscard]] glm::vec3 angularVelocity() const;

  /// The force and torque (world axes) waiting for the next step.
  [[nodiscard]] const glm::vec3& pendingForce() const { return force_; }
  [[nodiscard]] const glm::vec3& pendingTorque() const { return torque_; }

  /// Why level data for this body cannot work, or "".
  [[nodiscard]] std::string check() const override;

 private:
  friend class BulletWorld;
  BodySlot* slot_ = nullptr;
  glm::vec3 force_{0.0f};
  glm::vec3 torque_{0.0f};
  glm::vec3 impulse_{0.0f};
  glm::vec3 angularImpulse_{0.0f};
  std::optional<glm::vec3> velocity_;
  std::optional<glm::vec3> angularVelocity_;
  std::vector<Contact> contacts_;
};

}  // namespace gunsim
