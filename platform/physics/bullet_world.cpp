#include "platform/physics/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/object.h"
#include "platform/physics/body_slot.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_slot.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"

namespace gunsim {
namespace {

// Filter groups. Colliders of no body are moved by their objects and meet
// bodies; colliders that are parts of a body only answer queries, while the
// body's compound of their shapes does the colliding.
constexpr int kFixedGroup = 1;
constexpr int kProbeGroup = 2;
constexpr int kPartGroup = 4;
constexpr int kBodyGroup = 8;

constexpr int maskOf(int group) {
  switch (group) {
    case kFixedGroup:
      return kBodyGroup | kProbeGroup;
    case kPartGroup:
      return kProbeGroup;
    case kProbeGroup:
      return kFixedGroup | kPartGroup;
    default:
      return kFixedGroup | kBodyGroup;
  }
}

// Bullet gives a zero mass to static bodies; a dynamic one never gets that low.
constexpr float kLightest = 1e-4f;

// Bullet's damping keeps (1 - d)^dt of the velocity; choose d so that a step
// divides it by 1 + drag·dt.
float dampingFor(float drag, double seconds) {
  if (drag <= 0.0f || seconds <= 0.0) return 0.0f;
  return static_cast<float>(1.0 - std::pow(1.0 + drag * seconds, -1.0 / seconds));
}

glm::vec3 scaleOf(const glm::mat4& m) {
  return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

const ColliderSlot& slotOf(const btCollisionObject& object) {
  return *static_cast<const ColliderSlot*>(object.getUserPointer());
}

// Contact points stay in a manifold while the solids are this close; only
// points this near or deeper count as touching.
constexpr float kTouching = 0.005f;

BodySlot* bodyOf(const btCollisionObject& object) {
  if (btRigidBody::upcast(&object) == nullptr) return nullptr;
  return static_cast<BodySlot*>(object.getUserPointer());
}

// The collider that `object` stands for at a contact: itself when it is a
// collider of no body, else the body's part with the compound's child index.
Collider* touchedCollider(const btCollisionObject& object, int childIndex) {
  BodySlot* body = bodyOf(object);
  if (body == nullptr) return slotOf(object).collider;
  if (body->parts.empty()) return nullptr;
  const auto index = static_cast<std::size_t>(childIndex);
  return (childIndex >= 0 && index < body->parts.size() ? body->parts[index] : body->parts[0])
      ->collider;
}

struct NearestHit final : btCollisionWorld::ClosestRayResultCallback {
  using ClosestRayResultCallback::ClosestRayResultCallback;

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return slotOf(object).collider->object().layer() != Object::kIgnoreRaycastLayer;
  }
};

// The nearest solid along a body's sweep other than the body itself.
struct FirstInPath final : btCollisionWorld::ClosestConvexResultCallback {
  FirstInPath(const btCollisionObject& me, const btVector3& from, const btVector3& to)
      : ClosestConvexResultCallback(from, to), me(&me) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != me && ClosestConvexResultCallback::needsCollision(proxy);
  }

  const btCollisionObject* me;
};

struct Touching final : btCollisionWorld::ContactResultCallback {
  explicit Touching(const btCollisionObject& probe) : probe(&probe) {}

  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    const btCollisionObject* other =
        a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
    found.push_back(&slotOf(*other));
    return 0;
  }

  const btCollisionObject* probe;
  std::vector<const ColliderSlot*> found;
};

}  // namespace

BulletWorld::BulletWorld() {
  world_.setGravity(btVector3(0, -Physics::kGravity, 0));
}

BulletWorld::~BulletWorld() {
  // Components outlive this only if the World is torn down out of order; leave
  // them nothing to call back into.
  for (auto& slot : colliders_) {
    if (slot->inWorld) leave(*slot);
    slot->collider->slot_ = nullptr;
  }
  for (auto& slot : bodies_) {
    if (slot->inWorld) leave(*slot);
    slot->rigidBody->slot_ = nullptr;
  }
}

void BulletWorld::add(Collider& collider) {
  colliders_.push_back(std::make_unique<ColliderSlot>(collider, ++joined_));
  collider.slot_ = colliders_.back().get();
}

void BulletWorld::setEnabled(Collider& collider, bool enabled) {
  collider.slot_->enabled = enabled;
  layoutDirty_ = true;
}

void BulletWorld::remove(Collider& collider) {
  ColliderSlot* slot = collider.slot_;
  if (slot->inWorld) leave(*slot);
  if (BodySlot* body = slot->body) {
    // The compound must not keep a shape that is about to go.
    body->compound.removeChildShape(slot->shape.get());
    std::erase(body->parts, slot);
    body->partsChanged = true;
  }
  std::erase_if(colliders_, [slot](const auto& s) { return s.get() == slot; });
  collider.slot_ = nullptr;
  layoutDirty_ = true;
}

void BulletWorld::add(RigidBody& body) {
  bodies_.push_back(std::make_unique<BodySlot>(body));
  body.slot_ = bodies_.back().get();
}

void BulletWorld::setEnabled(RigidBody& body, bool enabled) {
  body.slot_->enabled = enabled;
  layoutDirty_ = true;
}

void BulletWorld::remove(RigidBody& body) {
  BodySlot* slot = body.slot_;
  if (slot->inWorld) leave(*slot);
  for (auto& c : colliders_) {
    if (c->body == slot) c->body = nullptr;
  }
  std::erase_if(bodies_, [slot](const auto& s) { return s.get() == slot; });
  body.slot_ = nullptr;
  layoutDirty_ = true;
}

void BulletWorld::step(double seconds) {
  sync();
  for (auto& slot : bodies_) {
    if (slot->inWorld) prepareForStep(*slot, seconds);
  }
  // No substeps: one step of exactly the frame's length.
  world_.stepSimulation(static_cast<btScalar>(seconds), 0);
  for (auto& slot : bodies_) slot->rigidBody->contacts_.clear();
  for (auto& slot : bodies_) {
    if (slot->inWorld && !slot->kinematic) {
      stopAtSweptHit(*slot);
      writeBack(*slot);
    }
    slot->rigidBody->force_ = glm::vec3(0.0f);
    slot->rigidBody->torque_ = glm::vec3(0.0f);
  }
  reportContacts();
}

void BulletWorld::reportContacts() {
  const auto add = [](BodySlot& slot, Collider* other, const btVector3& point,
                      const btVector3& normal) {
    if (other == nullptr) return;
    auto& contacts = slot.rigidBody->contacts_;
    for (const Contact& c : contacts) {
      if (c.collider == other) return;
    }
    contacts.push_back(Contact{other, toGlm(point), toGlm(normal)});
  };
  for (int m = 0; m < dispatcher_.getNumManifolds(); ++m) {
    const btPersistentManifold& manifold = *dispatcher_.getManifoldByIndexInternal(m);
    const btCollisionObject& a = *manifold.getBody0();
    const btCollisionObject& b = *manifold.getBody1();
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
      const btManifoldPoint& point = manifold.getContactPoint(i);
      if (point.getDistance() > kTouching) continue;
      // Bullet's normal points from b's surface towards a.
      if (BodySlot* body = bodyOf(a)) {
        add(*body, touchedCollider(b, point.m_index1), point.getPositionWorldOnB(),
            point.m_normalWorldOnB);
      }
      if (BodySlot* body = bodyOf(b)) {
        add(*body, touchedCollider(a, point.m_index0), point.getPositionWorldOnA(),
            -point.m_normalWorldOnB);
      }
    }
  }
}

std::optional<RayHit> BulletWorld::raycast(const Ray& ray, float maxDistance) {
  const float length = glm::length(ray.direction);
  if (!(maxDistance > 0.0f) || !(length > 0.0f)) return std::nullopt;
  sync();
  const btVector3 from = toBullet(ray.origin);
  const btVector3 to = toBullet(ray.origin + ray.direction * (maxDistance / length));
  NearestHit nearest(from, to);
  nearest.m_collisionFilterGroup = kProbeGroup;
  nearest.m_collisionFilterMask = maskOf(kProbeGroup);
  world_.rayTest(from, to, nearest);
  if (!nearest.hasHit()) return std::nullopt;
  Collider& collider = *slotOf(*nearest.m_collisionObject).collider;
  Object& object = collider.object();
  return RayHit{&collider,
                &object,
                object.tag(),
                toGlm(nearest.m_hitPointWorld),
                nearest.m_closestHitFraction * maxDistance,
                object.path()};
}

std::vector<Collider*> BulletWorld::overlapSphere(const glm::vec3& centre, float radius) {
  if (!(radius >= 0.0f)) return {};
  sync();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(centre)));
  Touching touching(probe);
  touching.m_collisionFilterGroup = kProbeGroup;
  touching.m_collisionFilterMask = maskOf(kProbeGroup);
  world_.contactTest(&probe, touching);

  // A pair may report several contact points; each collider counts once.
  auto& found = touching.found;
  std::sort(found.begin(), found.end(),
            [](const ColliderSlot* a, const ColliderSlot* b) { return a->order < b->order; });
  found.erase(std::unique(found.begin(), found.end()), found.end());
  std::vector<Collider*> colliders;
  colliders.reserve(found.size());
  for (const ColliderSlot* slot : found) colliders.push_back(slot->collider);
  return colliders;
}

void BulletWorld::sync() {
  if (layoutDirty_) rebuildLayout();
  for (auto& slot : colliders_) {
    if (slot->inWorld) placeCollider(*slot);
  }
  for (auto& slot : bodies_) {
    if (slot->inWorld) placeBody(*slot);
  }
}

void BulletWorld::rebuildLayout() {
  for (auto& slot : bodies_) {
    if (slot->enabled && !slot->inWorld) join(*slot);
    if (!slot->enabled && slot->inWorld) leave(*slot);
  }
  std::vector<std::vector<ColliderSlot*>> before;
  before.reserve(bodies_.size());
  for (auto& slot : bodies_) before.push_back(std::exchange(slot->parts, {}));

  for (auto& slot : colliders_) {
    BodySlot* owner = slot->enabled ? ownerOf(*slot->collider) : nullptr;
    slot->body = owner;
    if (owner != nullptr) owner->parts.push_back(slot.get());
    const int group = owner != nullptr ? kPartGroup : kFixedGroup;
    if (slot->inWorld && (!slot->enabled || slot->group != group)) leave(*slot);
    if (slot->enabled && !slot->inWorld) join(*slot, group);
  }
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    if (bodies_[i]->parts != before[i]) bodies_[i]->partsChanged = true;
  }
  layoutDirty_ = false;
}

BodySlot* BulletWorld::ownerOf(const Collider& collider) const {
  for (const Object* at = &collider.object(); at != nullptr; at = at->parent()) {
    const RigidBody* body = at->get<RigidBody>();
    if (body != nullptr && body->slot_ != nullptr && body->slot_->enabled) return body->slot_;
  }
  return nullptr;
}

void BulletWorld::join(ColliderSlot& slot, int group) {
  if (slot.shape == nullptr) {
    slot.reshape(slot.collider->scaledShape(scaleOf(slot.collider->object().worldMatrix())));
  }
  world_.addCollisionObject(&slot.object, group, maskOf(group));
  slot.group = group;
  slot.inWorld = true;
}

void BulletWorld::leave(ColliderSlot& slot) {
  world_.removeCollisionObject(&slot.object);
  slot.inWorld = false;
}

void BulletWorld::join(BodySlot& slot) {
  btRigidBody& body = *slot.body;
  slot.kinematic = slot.rigidBody->isKinematic;
  if (slot.kinematic) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setMassProps(0.0f, btVector3(0, 0, 0));
  } else {
    body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
    const float mass = std::max(slot.rigidBody->mass, kLightest);
    body.setMassProps(mass, slot.inertia(mass));
    slot.massGiven = mass;
  }
  body.updateInertiaTensor();
  // Gravity is set per body on every step, from its own useGravity.
  body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.clearForces();
  world_.addRigidBody(&body, kBodyGroup, maskOf(kBodyGroup));
  // Few bodies live long here; keeping them awake spares waking them by hand
  // whenever a force comes or a collider under them goes.
  body.forceActivationState(DISABLE_DEACTIVATION);
  slot.written = false;
  slot.inWorld = true;
}

void BulletWorld::leave(BodySlot& slot) {
  world_.removeRigidBody(slot.body.get());
  slot.inWorld = false;
}

void BulletWorld::placeCollider(ColliderSlot& slot) {
  const Object& object = slot.collider->object();
  const glm::mat4 matrix = object.worldMatrix();
  if (slot.reshape(slot.collider->scaledShape(scaleOf(matrix)))) {
    // Bullet keeps work per pair that refers to the old shape; join afresh.
    const int group = slot.group;
    leave(slot);
    join(slot, group);
    if (slot.body != nullptr) slot.body->partsChanged = true;
  }
  const btTransform pose =
      toBullet(object.rotation(), glm::vec3(matrix * glm::vec4(slot.collider->center, 1.0f)));
  if (pose == slot.object.getWorldTransform()) return;
  slot.object.setWorldTransform(pose);
  world_.updateSingleAabb(&slot.object);
}

void BulletWorld::placeBody(BodySlot& slot) {
  const Object& object = slot.rigidBody->object();
  const btTransform pose = toBullet(object.rotation(), object.position());
  btRigidBody& body = *slot.body;
  if (slot.kinematic) {
    // The interpolation pose stays at the last step's, so Bullet reads the
    // kinematic body's velocity from how far its object moved.
    body.setWorldTransform(pose);
  } else if (!slot.written || !(pose == slot.writtenPose)) {
    // Moved by hand since the last step: the body goes along, keeping its velocity.
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    slot.writtenPose = pose;
    slot.written = true;
  }

  const btTransform inverse = pose.inverse();
  poses_.clear();
  bool same = !slot.partsChanged &&
              slot.compound.getNumChildShapes() == static_cast<int>(slot.parts.size());
  for (std::size_t i = 0; i < slot.parts.size(); ++i) {
    poses_.push_back(inverse * slot.parts[i]->object.getWorldTransform());
    if (same && !(poses_.back() == slot.compound.getChildTransform(static_cast<int>(i)))) {
      same = false;
    }
  }
  if (!same) rebuildCompound(slot);
  world_.updateSingleAabb(&body);
}

void BulletWorld::rebuildCompound(BodySlot& slot) {
  btCompoundShape& compound = slot.compound;
  while (compound.getNumChildShapes() > 0) {
    compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
  }
  for (std::size_t i = 0; i < slot.parts.size(); ++i) {
    compound.addChildShape(poses_[i], slot.parts[i]->shape.get());
  }
  slot.partsChanged = false;
  slot.inertiaStale = true;
}

void BulletWorld::prepareForStep(BodySlot& slot, double seconds) {
  RigidBody& rigidBody = *slot.rigidBody;
  if (rigidBody.isKinematic != slot.kinematic) {
    // Bullet sorts bodies into moving and fixed as they are added.
    leave(slot);
    join(slot);
  }
  if (slot.kinematic) return;
  btRigidBody& body = *slot.body;
  const float mass = std::max(rigidBody.mass, kLightest);
  if (mass != slot.massGiven || slot.inertiaStale) {
    body.setMassProps(mass, slot.inertia(mass));
    body.updateInertiaTensor();
    slot.massGiven = mass;
    slot.inertiaStale = false;
  }
  if (rigidBody.velocity_) {
    body.setLinearVelocity(toBullet(*rigidBody.velocity_));
    rigidBody.velocity_.reset();
  }
  if (rigidBody.angularVelocity_) {
    body.setAngularVelocity(toBullet(*rigidBody.angularVelocity_));
    rigidBody.angularVelocity_.reset();
  }
  sweepIfAsked(slot);
  body.setGravity(rigidBody.useGravity ? btVector3(0, -Physics::kGravity, 0) : btVector3(0, 0, 0));
  body.setDamping(dampingFor(rigidBody.drag, seconds), dampingFor(rigidBody.angularDrag, seconds));
  body.applyCentralImpulse(toBullet(rigidBody.impulse_));
  body.applyTorqueImpulse(toBullet(rigidBody.angularImpulse_));
  rigidBody.impulse_ = glm::vec3(0.0f);
  rigidBody.angularImpulse_ = glm::vec3(0.0f);
  body.applyCentralForce(toBullet(rigidBody.force_));
  body.applyTorque(toBullet(rigidBody.torque_));
}

void BulletWorld::sweepIfAsked(BodySlot& slot) {
  slot.sweepRadius = 0.0f;
  if (!slot.rigidBody->continuousCollision || slot.parts.empty()) return;
  // A sphere a little smaller than the body's thinnest side.
  btVector3 low;
  btVector3 high;
  slot.compound.getAabb(btTransform::getIdentity(), low, high);
  const btVector3 size = high - low;
  slot.sweepRadius = 0.4f * std::min({size.x(), size.y(), size.z()});
  slot.sweptFrom = slot.body->getWorldTransform().getOrigin();
}

void BulletWorld::stopAtSweptHit(BodySlot& slot) {
  if (slot.sweepRadius <= 0.0f) return;
  btRigidBody& body = *slot.body;
  const btVector3 from = slot.sweptFrom;
  const btVector3 to = body.getWorldTransform().getOrigin();
  // Steps shorter than the sphere meet their solids the ordinary way.
  if ((to - from).length() <= slot.sweepRadius) return;
  btSphereShape sphere(slot.sweepRadius);
  FirstInPath first(body, from, to);
  first.m_collisionFilterGroup = kBodyGroup;
  first.m_collisionFilterMask = maskOf(kBodyGroup);
  const btQuaternion turn = body.getWorldTransform().getRotation();
  world_.convexSweepTest(&sphere, btTransform(turn, from), btTransform(turn, to), first);
  if (!first.hasHit()) return;
  btTransform stopped = body.getWorldTransform();
  stopped.setOrigin(from.lerp(to, first.m_closestHitFraction));
  body.setWorldTransform(stopped);
  body.setInterpolationWorldTransform(stopped);
  Collider* struck = touchedCollider(*first.m_hitCollisionObject, -1);
  if (struck == nullptr) return;
  slot.rigidBody->contacts_.push_back(
      Contact{struck, toGlm(first.m_hitPointWorld), toGlm(first.m_hitNormalWorld)});
}

void BulletWorld::writeBack(BodySlot& slot) {
  const btTransform& pose = slot.body->getWorldTransform();
  Object& object = slot.rigidBody->object();
  object.setPosition(toGlm(pose.getOrigin()));
  object.setRotation(toGlm(pose.getRotation()));
  // Kept as the object reads it back, so the next look sees no move by hand.
  slot.writtenPose = toBullet(object.rotation(), object.position());
  slot.written = true;
}

}  // namespace gunsim
