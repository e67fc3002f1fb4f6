#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/physics/ray_hit.h"

namespace gunsim {

class BulletWorld;
class Collider;
class RigidBody;
class World;
struct Ray;

/// The physics world: colliders, rigid bodies, ray casts and overlaps. Queries
/// see every collider where its object is at the moment of the query, even if
/// the object moved since the last step.
class Physics {
 public:
  /// Downward pull of gravity, units per second squared.
  static constexpr float kGravity = 9.81f;

  /// `transformChanges` is the World's count of transforms set (see
  /// World::transformChanges): while it stands still, nothing is placed anew.
  explicit Physics(const std::uint64_t& transformChanges);
  ~Physics();
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// Applies the forces added since the last step and moves the bodies by
  /// `seconds`; their objects then take the bodies' poses.
  void step(World& world, double seconds);

  /// The nearest collider along `ray` within `maxDistance` units, passing over
  /// colliders on Object::kIgnoreRaycastLayer.
  [[nodiscard]] std::optional<RayHit> raycast(const Ray& ray, float maxDistance);
  /// `raycast` from the world's main camera through a pixel of the logical
  /// screen (origin top left); no hit without a main camera.
  [[nodiscard]] std::optional<RayHit> raycastFromScreen(World& world, glm::vec2 pixel,
                                                        float maxDistance);
  /// Every collider touching the sphere, on any layer, in the order they joined
  /// the physics world.
  [[nodiscard]] std::vector<Collider*> overlapSphere(const glm::vec3& centre, float radius);

  /// Components join on creation, take part while active, and leave when destroyed.
  void add(Collider& collider);
  void setEnabled(Collider& collider, bool enabled);
  void remove(Collider& collider);
  void add(RigidBody& body);
  void setEnabled(RigidBody& body, bool enabled);
  void remove(RigidBody& body);

 private:
  std::unique_ptr<BulletWorld> bullet_;
};

}  // namespace gunsim
