/*
 * Passes physics calls on to the BulletWorld it owns, so that callers need not see Bullet's
 * headers. Ray casts get extra work here: a screen pixel is first turned into a ray by the main
 * camera, and a hit then gets its surface normal. Steps, overlaps and membership go straight
 * through.
 */
#include "platform/physics/physics.h"

#include "platform/core/world.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/surface_normal.h"
#include "platform/render/camera.h"

namespace gunsim {

Physics::Physics() : bullet_(std::make_unique<BulletWorld>()) {}

// Defined here, where BulletWorld is a complete type, because the unique_ptr must be able to
// delete it.
Physics::~Physics() = default;

void Physics::step(World&, double seconds) {
  bullet_->step(seconds);
}

std::optional<RayHit> Physics::raycast(const Ray& ray, float maxDistance) {
  std::optional<RayHit> hit = bullet_->raycast(ray, maxDistance);
  // Replaces any normal the cast left, and must stay behind the test, since without a hit there is
  // no collider to ask.
  if (hit) hit->normal = surfaceNormal(*hit->collider, hit->point);
  return hit;
}

std::optional<RayHit> Physics::raycastFromScreen(World& world, glm::vec2 pixel, float maxDistance) {
  const Camera* camera = world.mainCamera();
  if (camera == nullptr) return std::nullopt;
  return raycast(camera->screenRay(pixel, world.screenSize()), maxDistance);
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& centre, float radius) {
  return bullet_->overlapSphere(centre, radius);
}

void Physics::add(Collider& collider) {
  bullet_->add(collider);
}
void Physics::setEnabled(Collider& collider, bool enabled) {
  bullet_->setEnabled(collider, enabled);
}
void Physics::remove(Collider& collider) {
  bullet_->remove(collider);
}
void Physics::add(RigidBody& body) {
  bullet_->add(body);
}
void Physics::setEnabled(RigidBody& body, bool enabled) {
  bullet_->setEnabled(body, enabled);
}
void Physics::remove(RigidBody& body) {
  bullet_->remove(body);
}

}  // namespace gunsim
