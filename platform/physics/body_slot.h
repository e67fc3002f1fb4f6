#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace gunsim {

class RigidBody;
struct ColliderSlot;

/// Bullet's side of one rigid body: a compound of its colliders' shapes (or the
/// one collider's own, when it stands alone at the body's origin) and
/// the body, and what it was last given and last wrote to its object.
struct BodySlot {
  explicit BodySlot(RigidBody& owner);

  /// The diagonal inertia for `mass` spread over the parts by volume, about
  /// the object's origin.
  [[nodiscard]] btVector3 inertia(float mass) const;

  RigidBody* rigidBody;
  std::uint64_t order = 0;  ///< when it joined, counted with the colliders
  btCompoundShape compound{false};
  std::unique_ptr<btRigidBody> body;
  std::vector<ColliderSlot*> parts;  ///< in the compound's child order
  bool enabled = false;
  bool toLayOut = false;  ///< waits to join or leave at the next sync
  bool inWorld = false;
  bool kinematic = false;    ///< as Bullet was set up
  float massGiven = 0.0f;    ///< mass Bullet was last given
  bool partsChanged = true;  ///< the compound needs building anew
  bool inertiaStale = true;  ///< the compound changed since the mass was given
  bool written = false;
  bool partMoved = true;  ///< a part was placed anew since the body was
  /// One part, on the body's own object at its origin: the body collides as
  /// that part's solid, and the part stands where the body does.
  bool alone = false;
  /// The object's transform version when the body was last placed or written.
  std::uint64_t placedVersion = ~std::uint64_t{0};
  btTransform writtenPose;   ///< the object's pose right after the last write
  btVector3 stepFrom;        ///< where the body's origin began the step
  float sweepRadius = 0.0f;  ///< of the sphere swept along its motion; 0: none
  /// The drags (per second) and step (seconds) Bullet's damping was last
  /// worked out for; a negative step: never.
  float dampedDrag = 0.0f;
  float dampedTurn = 0.0f;
  double dampedSeconds = -1.0;
};

}  // namespace gunsim
