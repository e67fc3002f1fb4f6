#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include <glm/vec3.hpp>

#include "platform/physics/ray_hit.h"

namespace gunsim {

class Collider;
class Object;
class RigidBody;
struct BodySlot;
struct ColliderSlot;
struct Ray;

/// The Bullet world behind Physics, and the bookkeeping that keeps it in step
/// with the scene: which colliders and bodies take part, where their objects
/// are, and which colliders make up which body.
class BulletWorld {
 public:
  /// Placing follows the count of transforms set that `transformChanges` holds.
  explicit BulletWorld(const std::uint64_t& transformChanges);
  ~BulletWorld();
  BulletWorld(const BulletWorld&) = delete;
  BulletWorld& operator=(const BulletWorld&) = delete;

  void add(Collider& collider);
  void setEnabled(Collider& collider, bool enabled);
  void remove(Collider& collider);
  void add(RigidBody& body);
  void setEnabled(RigidBody& body, bool enabled);
  void remove(RigidBody& body);

  void step(double seconds);
  [[nodiscard]] std::optional<RayHit> raycast(const Ray& ray, float maxDistance);
  [[nodiscard]] std::vector<Collider*> overlapSphere(const glm::vec3& centre, float radius);

 private:
  // Brings Bullet up to date with the scene as it is now: only what moved
  // since it was last placed, and nothing when no transform was set at all.
  // Touch-only colliders, which only queries see, are placed for a query
  // (`touches`) alone: a gun's touch boxes move with it on every frame of a
  // kick, and a step has no use for them.
  void sync(bool touches);
  // Joins and leaves what was shown, hidden or lost a body since the last
  // sync: bodies first, then colliders, each in the order they joined, as a
  // look over all of them would.
  void layOut();
  // Gives the collider the owner and filter group it has now.
  void layOut(ColliderSlot& slot);
  void toLayOut(ColliderSlot& slot);
  // Every collider on `object` and below it.
  void toLayOutBelow(const Object& object);
  [[nodiscard]] BodySlot* ownerOf(const Collider& collider) const;
  void join(ColliderSlot& slot, int group);
  void leave(ColliderSlot& slot);
  void join(BodySlot& slot);
  void leave(BodySlot& slot);
  // Wakes the resting bodies whose bounds meet these (or the object's).
  void wakeNear(const btVector3& low, const btVector3& high);
  void wakeNear(const btCollisionObject& object);
  void placeCollider(ColliderSlot& slot);
  void placeBody(BodySlot& slot);
  // Builds the body's compound from its parts at the poses in `poses_`.
  void rebuildCompound(BodySlot& slot);
  // Gives the body the solid it collides as, and drops what Bullet kept for the old one.
  void collideAs(BodySlot& slot, btCollisionShape& shape);
  void prepareForStep(BodySlot& slot, double seconds);
  // Continuous collision for bodies that ask for it: the sphere to sweep and
  // where the step begins.
  void sweepIfAsked(BodySlot& slot);
  // Stops a continuous body at the first solid its step passed through, as
  // its contact.
  void stopAtSweptHit(BodySlot& slot);
  // Puts a body that its step took deep into a fixed box back to where it
  // came in, as its contact: it lands on a floor rather than in it.
  void landInFixedBox(BodySlot& slot);
  void stopAt(BodySlot& slot, const btVector3& origin);
  // Adds what the body touched to its contacts, each collider once.
  static void touch(BodySlot& slot, Collider* other, const btVector3& point,
                    const btVector3& normal);
  void writeBack(BodySlot& slot);
  // Adds to every body's contacts what it touched during the step just taken.
  void reportContacts();

  // Bullet's own world, made as the first collider or body joins: its pools
  // cost a few milliseconds, which a World that never gets that far (the
  // loader's trial of a scene, a menu) need not pay.
  struct Dynamics;
  Dynamics& dynamics();
  std::unique_ptr<Dynamics> dynamics_;

  // Kept in the order they joined, so that Bullet sees them in the same order
  // on every run and steps come out the same.
  std::vector<std::unique_ptr<ColliderSlot>> colliders_;
  std::vector<std::unique_ptr<BodySlot>> bodies_;
  std::vector<btTransform> poses_;  // parts' poses in their body's frame, reused
  // The box colliders of no body in Bullet's world, in the order they joined:
  // what a step may take a body deep into.
  std::vector<const btCollisionObject*> fixedBoxes_;
  // What changed since the last sync, to be laid out anew; kept in the
  // order of changes, each once, and never shrunk.
  std::vector<BodySlot*> bodiesToLay_;
  std::vector<ColliderSlot*> collidersToLay_;
  std::uint64_t joined_ = 0;
  const std::uint64_t* transformChanges_;
  std::uint64_t synced_ = 0;  // *transformChanges_ at the last sync
  // At the last sync that placed touch-only colliders; never, while some wait to be.
  static constexpr std::uint64_t kNeverSynced = ~std::uint64_t{0};
  std::uint64_t touchesSynced_ = kNeverSynced;
};

}  // namespace gunsim
