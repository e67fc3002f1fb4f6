#include "platform/physics/bullet_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/object.h"
#include "platform/physics/body_slot.h"
#include "platform/physics/box_landing.h"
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
// body's solid made of their shapes does the colliding: Bullet's world never
// holds them, and overlaps test them one by one. Touch-only colliders are
// kept out the same way, and meet nothing at all.
constexpr int kFixedGroup = 1;
constexpr int kProbeGroup = 2;
constexpr int kPartGroup = 4;
constexpr int kBodyGroup = 8;
constexpr int kTouchGroup = 16;

constexpr int maskOf(int group) {
  switch (group) {
    case kFixedGroup:
      return kBodyGroup | kProbeGroup;
    case kProbeGroup:
      return kFixedGroup;
    default:
      return kFixedGroup | kBodyGroup;
  }
}

// A body slower than this (units and radians a second) for two seconds rests
// until something wakes it: a force, a hand, a body striking it, a collider
// moving or going from under it. Low, so that only what lies still rests.
constexpr float kRestingSpeed = 0.05f;
constexpr float kRestingTurn = 0.05f;

// Bullet gives a zero mass to static bodies; a dynamic one never gets that low.
constexpr float kLightest = 1e-4f;

// How far into a fixed box a body that came into it within one step is put
// back to: Bullet's contacts hold it from there on as they do a body at rest.
constexpr float kLandingDepth = 0.001f;

// The solver stops going over a step's contacts once its last pass changed
// their speeds by less than this in all (the sum of the squares, in units a
// second squared, a millimetre a second in all): a casing on the floor
// settles in a few of the ten passes, and the rest would change nothing a
// player could see.
constexpr float kSettled = 1e-6f;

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

// Whether a contact on this side names one collider whatever part it is at:
// a collider of no body (null), or a body of one part.
bool namesOneCollider(const BodySlot* body) {
  return body == nullptr || body->parts.size() <= 1;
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

// How far along a ray (unit `direction`) it enters the collider's solid as
// Bullet holds it, or a negative number when it misses or starts inside.
// Solved outright for the two solids there are: a general convex cast costs
// some twenty times as much, and puts corner hits a little off the box.
float entryDistance(const ColliderSlot& slot, const btVector3& origin, const btVector3& direction) {
  const btTransform& pose = slot.object.getWorldTransform();
  const btVector3 o = pose.invXform(origin);
  const btVector3 d = direction * pose.getBasis();  // the basis transposed: into its own axes
  if (slot.made.kind == ColliderShape::Kind::sphere) {
    const float r = static_cast<const btSphereShape&>(*slot.shape).getRadius();
    const float b = o.dot(d);
    const float c = o.dot(o) - r * r;
    const float disc = b * b - c;
    if (c <= 0.0f || disc < 0.0f) return -1.0f;
    return -b - std::sqrt(disc);
  }
  const btVector3 half = static_cast<const btBoxShape&>(*slot.shape).getHalfExtentsWithMargin();
  float enter = -1e30f;
  float exit = 1e30f;
  bool inside = true;
  for (int axis = 0; axis < 3; ++axis) {
    inside = inside && std::abs(o[axis]) <= half[axis];
    if (std::abs(d[axis]) < 1e-12f) {
      if (std::abs(o[axis]) > half[axis]) return -1.0f;
      continue;
    }
    float t1 = (-half[axis] - o[axis]) / d[axis];
    float t2 = (half[axis] - o[axis]) / d[axis];
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    exit = std::min(exit, t2);
  }
  if (inside || enter > exit) return -1.0f;
  return enter;
}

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

// Bullet's world, less the work of a continuous collision we never ask of it:
// it would integrate every body twice more each step, once for the predictive
// contacts and once for a pose between steps that only a sweep would read,
// and that the step's own integration writes over.
struct DiscreteWorld final : btDiscreteDynamicsWorld {
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  void predictUnconstraintMotion(btScalar seconds) override {
    // A resting body was stopped dead as it fell asleep, and damping nothing
    // leaves nothing: only the awake pay for the two powers it takes.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody& body = *m_nonStaticRigidBodies[i];
      if (body.isActive() && !body.isStaticOrKinematicObject()) body.applyDamping(seconds);
    }
  }

  void createPredictiveContacts(btScalar) override {
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
  }
};

// Bullet's own look at a pair, less the calls it makes to learn that two
// resting solids (a can asleep on the table) have nothing new to say.
void nearPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
              const btDispatcherInfo& info) {
  if (!static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)->isActive() &&
      !static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject)->isActive()) {
    return;
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

struct BulletWorld::Dynamics {
  Dynamics() {
    world.setGravity(btVector3(0, -Physics::kGravity, 0));
    // A step brings the bounds of the bodies up to date, all of them awake; a
    // collider's are made anew where it is placed, and only when it moved.
    world.setForceUpdateAllAabbs(false);
    // Pairs are looked for once a step rather than at every move: most moves
    // are of colliders that only answer queries and never pair at all.
    broadphase.m_deferedcollide = true;
    // Bullet would stretch every moving body's bounds over where its step may
    // take it, for a continuous collision we do not ask of it: bodies that
    // need one sweep their own sphere (sweepIfAsked).
    world.getDispatchInfo().m_useContinuous = false;
    dispatcher.setNearCallback(nearPair);
    world.getSolverInfo().m_leastSquaresResidualThreshold = kSettled;
  }

  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DiscreteWorld world{&dispatcher, &broadphase, &solver, &config};
};

BulletWorld::BulletWorld(const std::uint64_t& transformChanges)
    : transformChanges_(&transformChanges) {}

BulletWorld::Dynamics& BulletWorld::dynamics() {
  if (dynamics_ == nullptr) dynamics_ = std::make_unique<Dynamics>();
  return *dynamics_;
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
  // A contact names what it touched by a Ref: the lifeline that needs is made
  // as the collider joins rather than on the frame of its first touch.
  (void)collider.object().lifeline();
  colliders_.push_back(std::make_unique<ColliderSlot>(collider, ++joined_));
  collider.slot_ = colliders_.back().get();
}

void BulletWorld::setEnabled(Collider& collider, bool enabled) {
  collider.slot_->enabled = enabled;
  toLayOut(*collider.slot_);
}

void BulletWorld::remove(Collider& collider) {
  ColliderSlot* slot = collider.slot_;
  if (slot->inWorld) leave(*slot);
  if (BodySlot* body = slot->body) {
    // Neither the compound nor the body may keep a shape that is about to go.
    body->compound.removeChildShape(slot->shape.get());
    if (body->body->getCollisionShape() == slot->shape.get()) collideAs(*body, body->compound);
    std::erase(body->parts, slot);
    body->partsChanged = true;
    body->alone = false;
  }
  if (slot->toLayOut) std::erase(collidersToLay_, slot);
  std::erase_if(colliders_, [slot](const auto& s) { return s.get() == slot; });
  collider.slot_ = nullptr;
}

void BulletWorld::add(RigidBody& body) {
  // Room for what a body usually touches, taken as it is made rather than on
  // the frame of its first landing.
  constexpr std::size_t kUsualContacts = 8;
  body.contacts_.reserve(kUsualContacts);
  bodies_.push_back(std::make_unique<BodySlot>(body));
  bodies_.back()->order = ++joined_;
  body.slot_ = bodies_.back().get();
}

void BulletWorld::setEnabled(RigidBody& body, bool enabled) {
  BodySlot& slot = *body.slot_;
  slot.enabled = enabled;
  if (slot.toLayOut) return;
  slot.toLayOut = true;
  bodiesToLay_.push_back(&slot);
}

void BulletWorld::remove(RigidBody& body) {
  BodySlot* slot = body.slot_;
  if (slot->inWorld) leave(*slot);
  // Its parts find another owner, or stand on their own.
  for (ColliderSlot* part : slot->parts) {
    part->body = nullptr;
    toLayOut(*part);
  }
  if (slot->toLayOut) std::erase(bodiesToLay_, slot);
  std::erase_if(bodies_, [slot](const auto& s) { return s.get() == slot; });
  body.slot_ = nullptr;
}

void BulletWorld::step(double seconds) {
  sync(false);
  for (auto& slot : bodies_) {
    if (slot->inWorld) prepareForStep(*slot, seconds);
  }
  // No substeps: one step of exactly the frame's length.
  // Until something joins there is nothing to move.
  if (dynamics_ != nullptr) dynamics_->world.stepSimulation(static_cast<btScalar>(seconds), 0);
  for (auto& slot : bodies_) slot->rigidBody->contacts_.clear();
  for (auto& slot : bodies_) {
    // A resting body stays where it was written.
    if (slot->inWorld && !slot->kinematic && slot->body->isActive()) {
      landInFixedBox(*slot);
      stopAtSweptHit(*slot);
      writeBack(*slot);
    }
    slot->rigidBody->force_ = glm::vec3(0.0f);
    slot->rigidBody->torque_ = glm::vec3(0.0f);
  }
  reportContacts();
}

void BulletWorld::reportContacts() {
  if (dynamics_ == nullptr) return;
  const btCollisionDispatcher& dispatcher = dynamics_->dispatcher;
  for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
    const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(m);
    const btCollisionObject& a = *manifold.getBody0();
    const btCollisionObject& b = *manifold.getBody1();
    BodySlot* bodyA = bodyOf(a);
    BodySlot* bodyB = bodyOf(b);
    // Where each side is one collider, every point names the same pair, and
    // those after the first one touching would add nothing.
    const bool onePair = namesOneCollider(bodyA) && namesOneCollider(bodyB);
    for (int i = 0; i < manifold.getNumContacts(); ++i) {
      const btManifoldPoint& point = manifold.getContactPoint(i);
      if (point.getDistance() > kTouching) continue;
      // Bullet's normal points from b's surface towards a.
      if (bodyA != nullptr) {
        touch(*bodyA, touchedCollider(b, point.m_index1), point.getPositionWorldOnB(),
              point.m_normalWorldOnB);
      }
      if (bodyB != nullptr) {
        touch(*bodyB, touchedCollider(a, point.m_index0), point.getPositionWorldOnA(),
              -point.m_normalWorldOnB);
      }
      if (onePair) break;
    }
  }
}

std::optional<RayHit> BulletWorld::raycast(const Ray& ray, float maxDistance) {
  const float length = glm::length(ray.direction);
  if (!(maxDistance > 0.0f) || !(length > 0.0f)) return std::nullopt;
  sync(true);
  const btVector3 from = toBullet(ray.origin);
  const btVector3 direction = toBullet(ray.direction / length);
  // Every collider in the world answers rays, those of bodies as parts; the
  // first to join wins a tie.
  const ColliderSlot* nearest = nullptr;
  float distance = maxDistance;
  for (const auto& slot : colliders_) {
    if (!slot->inWorld || slot->collider->object().layer() == Object::kIgnoreRaycastLayer) continue;
    const float at = entryDistance(*slot, from, direction);
    if (at >= 0.0f && (nearest == nullptr ? at <= distance : at < distance)) {
      nearest = slot.get();
      distance = at;
    }
  }
  if (nearest == nullptr) return std::nullopt;
  Collider& collider = *nearest->collider;
  Object& object = collider.object();
  return RayHit{&collider,    &object,
                object.tag(), toGlm(from + direction * distance),
                distance,     object.sharedPath()};
}

std::vector<Collider*> BulletWorld::overlapSphere(const glm::vec3& centre, float radius) {
  if (!(radius >= 0.0f)) return {};
  sync(true);
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), toBullet(centre)));
  Touching touching(probe);
  touching.m_collisionFilterGroup = kProbeGroup;
  touching.m_collisionFilterMask = maskOf(kProbeGroup);
  btDiscreteDynamicsWorld& world = dynamics().world;
  world.contactTest(&probe, touching);
  // The parts and the touch-only colliders, with the bounds Bullet's world
  // would keep of them.
  btVector3 low;
  btVector3 high;
  probe.getCollisionShape()->getAabb(probe.getWorldTransform(), low, high);
  const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                            gContactBreakingThreshold);
  for (auto& slot : colliders_) {
    if (!slot->inWorld || slot->group == kFixedGroup) continue;
    btVector3 partLow;
    btVector3 partHigh;
    slot->shape->getAabb(slot->object.getWorldTransform(), partLow, partHigh);
    if (TestAabbAgainstAabb2(low, high, partLow - threshold, partHigh + threshold)) {
      world.contactPairTest(&probe, &slot->object, touching);
    }
  }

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

void BulletWorld::sync(bool touches) {
  const bool relay = !bodiesToLay_.empty() || !collidersToLay_.empty();
  const bool moved = *transformChanges_ != synced_;
  const bool touchesMoved = touches && *transformChanges_ != touchesSynced_;
  if (!relay && !moved && !touchesMoved) return;
  if (relay) {
    layOut();
    // What joined waits to be placed, touch-only colliders by the next query.
    if (!touches) touchesSynced_ = kNeverSynced;
  }
  const bool others = relay || moved;
  if (others) synced_ = *transformChanges_;
  if (touches) touchesSynced_ = *transformChanges_;
  for (auto& slot : colliders_) {
    if (slot->inWorld && (slot->group == kTouchGroup ? touches : others) &&
        slot->collider->object().transformVersion() != slot->placedVersion) {
      placeCollider(*slot);
    }
  }
  if (!others) return;
  for (auto& slot : bodies_) {
    if (slot->inWorld) placeBody(*slot);
  }
}

void BulletWorld::layOut() {
  const auto joinedFirst = [](const auto* a, const auto* b) { return a->order < b->order; };
  std::sort(bodiesToLay_.begin(), bodiesToLay_.end(), joinedFirst);
  for (BodySlot* slot : bodiesToLay_) {
    slot->toLayOut = false;
    if (slot->enabled && !slot->inWorld) join(*slot);
    if (!slot->enabled && slot->inWorld) leave(*slot);
    // Shown, it takes the colliders below it that no nearer body holds;
    // hidden, its parts go to the next body up or stand on their own.
    if (slot->enabled) {
      toLayOutBelow(slot->rigidBody->object());
    } else {
      for (ColliderSlot* part : slot->parts) toLayOut(*part);
    }
  }
  bodiesToLay_.clear();
  std::sort(collidersToLay_.begin(), collidersToLay_.end(), joinedFirst);
  for (ColliderSlot* slot : collidersToLay_) {
    slot->toLayOut = false;
    layOut(*slot);
  }
  collidersToLay_.clear();
}

void BulletWorld::layOut(ColliderSlot& slot) {
  const bool touchOnly = slot.collider->touchOnly;
  BodySlot* owner = slot.enabled && !touchOnly ? ownerOf(*slot.collider) : nullptr;
  if (slot.body != owner) {
    // A body's parts stay in the order they joined: its compound's children
    // are listed so.
    if (slot.body != nullptr) {
      std::erase(slot.body->parts, &slot);
      slot.body->partsChanged = true;
    }
    if (owner != nullptr) {
      auto& parts = owner->parts;
      parts.insert(std::upper_bound(parts.begin(), parts.end(), &slot,
                                    [](const ColliderSlot* a, const ColliderSlot* b) {
                                      return a->order < b->order;
                                    }),
                   &slot);
      owner->partsChanged = true;
    }
    slot.body = owner;
  }
  const int group = owner != nullptr ? kPartGroup : (touchOnly ? kTouchGroup : kFixedGroup);
  if (slot.inWorld && (!slot.enabled || slot.group != group)) leave(slot);
  if (slot.enabled && !slot.inWorld) join(slot, group);
}

void BulletWorld::toLayOut(ColliderSlot& slot) {
  if (slot.toLayOut) return;
  slot.toLayOut = true;
  collidersToLay_.push_back(&slot);
}

void BulletWorld::toLayOutBelow(const Object& object) {
  for (const auto& component : object.components()) {
    if (auto* collider = dynamic_cast<Collider*>(component.get())) {
      if (collider->slot_ != nullptr) toLayOut(*collider->slot_);
    }
  }
  for (const auto& child : object.children()) toLayOutBelow(*child);
}

BodySlot* BulletWorld::ownerOf(const Collider& collider) const {
  // The bodies are few; looking them up spares a search of every ancestor's
  // components by kind.
  for (const Object* at = &collider.object(); at != nullptr; at = at->parent()) {
    for (const auto& body : bodies_) {
      if (body->enabled && &body->rigidBody->object() == at) return body.get();
    }
  }
  return nullptr;
}

void BulletWorld::join(ColliderSlot& slot, int group) {
  if (slot.shape == nullptr) {
    slot.reshape(slot.collider->scaledShape(scaleOf(slot.collider->object().worldMatrix())));
  }
  if (group == kFixedGroup) {
    dynamics().world.addCollisionObject(&slot.object, group, maskOf(group));
    // Asleep to Bullet, which then leaves its bounds alone on a step; a
    // collider never moves by itself, and an awake body still meets it.
    slot.object.forceActivationState(ISLAND_SLEEPING);
    if (slot.made.kind == ColliderShape::Kind::box) fixedBoxes_.push_back(&slot.object);
  }
  slot.group = group;
  slot.inWorld = true;
  slot.placedVersion = ColliderSlot::kUnplaced;
}

void BulletWorld::leave(ColliderSlot& slot) {
  if (slot.group == kFixedGroup) {
    wakeNear(slot.object);
    std::erase(fixedBoxes_, &slot.object);
    dynamics_->world.removeCollisionObject(&slot.object);
  }
  slot.inWorld = false;
}

void BulletWorld::wakeNear(const btCollisionObject& object) {
  const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
  if (proxy != nullptr) wakeNear(proxy->m_aabbMin, proxy->m_aabbMax);
}

void BulletWorld::wakeNear(const btVector3& low, const btVector3& high) {
  // A little room, so that a body lying on top of the bounds counts.
  const btVector3 room(0.05f, 0.05f, 0.05f);
  for (auto& slot : bodies_) {
    if (!slot->inWorld || slot->kinematic || slot->body->isActive()) continue;
    const btBroadphaseProxy* proxy = slot->body->getBroadphaseHandle();
    if (proxy != nullptr &&
        TestAabbAgainstAabb2(low - room, high + room, proxy->m_aabbMin, proxy->m_aabbMax)) {
      slot->body->activate(true);
    }
  }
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
  dynamics().world.addRigidBody(&body, kBodyGroup, maskOf(kBodyGroup));
  // A kinematic body always moves what it meets; others rest once still.
  if (slot.kinematic) {
    body.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    body.forceActivationState(ACTIVE_TAG);
    body.setSleepingThresholds(kRestingSpeed, kRestingTurn);
  }
  slot.written = false;
  slot.placedVersion = ~std::uint64_t{0};
  slot.inWorld = true;
}

void BulletWorld::leave(BodySlot& slot) {
  dynamics_->world.removeRigidBody(slot.body.get());
  slot.inWorld = false;
  // What rested on it falls.
  wakeNear(*slot.body);
}

void BulletWorld::placeCollider(ColliderSlot& slot) {
  const Object& object = slot.collider->object();
  // The version grows at the first change after a read; placing reads, so an
  // equal version means the transform stands where it was placed.
  if (object.transformVersion() == slot.placedVersion) return;
  const glm::mat4& matrix = object.worldMatrix();
  if (slot.reshape(slot.collider->scaledShape(scaleOf(matrix)))) {
    // Bullet keeps work per pair that refers to the old shape; join afresh.
    const int group = slot.group;
    leave(slot);
    join(slot, group);
    if (slot.body != nullptr) {
      slot.body->partsChanged = true;
      collideAs(*slot.body, slot.body->compound);
    }
  }
  const btTransform pose =
      toBullet(object.rotation(), glm::vec3(matrix * glm::vec4(slot.collider->center, 1.0f)));
  slot.placedVersion = object.transformVersion();
  if (pose == slot.object.getWorldTransform()) return;
  slot.object.setWorldTransform(pose);
  if (slot.group == kFixedGroup) {
    // A body resting on or against it wakes, where it was and where it is.
    const btBroadphaseProxy& proxy = *slot.object.getBroadphaseHandle();
    btVector3 low = proxy.m_aabbMin;
    btVector3 high = proxy.m_aabbMax;
    dynamics_->world.updateSingleAabb(&slot.object);
    low.setMin(proxy.m_aabbMin);
    high.setMax(proxy.m_aabbMax);
    wakeNear(low, high);
  }
  if (slot.body != nullptr) slot.body->partMoved = true;
}

void BulletWorld::placeBody(BodySlot& slot) {
  const Object& object = slot.rigidBody->object();
  if (object.transformVersion() == slot.placedVersion && !slot.partMoved && !slot.partsChanged) {
    return;
  }
  const btTransform pose = toBullet(object.rotation(), object.position());
  slot.placedVersion = object.transformVersion();
  slot.partMoved = false;
  btRigidBody& body = *slot.body;
  if (slot.kinematic) {
    // The interpolation pose stays at the last step's, so Bullet reads the
    // kinematic body's velocity from how far its object moved.
    body.setWorldTransform(pose);
  } else if (!slot.written || !(pose == slot.writtenPose)) {
    // Moved by hand since the last step: the body goes along, keeping its velocity.
    body.setWorldTransform(pose);
    body.setInterpolationWorldTransform(pose);
    body.activate(true);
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
  // A body of one collider on its own object and centred there collides as
  // that solid: the same contacts without a compound's work around them.
  slot.alone = slot.parts.size() == 1 &&
               &slot.parts[0]->collider->object() == &slot.rigidBody->object() &&
               slot.parts[0]->collider->center == glm::vec3(0.0f);
  collideAs(slot, slot.alone ? static_cast<btCollisionShape&>(*slot.parts[0]->shape) : compound);
}

void BulletWorld::collideAs(BodySlot& slot, btCollisionShape& shape) {
  btRigidBody& body = *slot.body;
  if (body.getCollisionShape() == &shape) return;
  body.setCollisionShape(&shape);
  // Bullet keeps work per pair made for the solid it had.
  if (btBroadphaseProxy* proxy = body.getBroadphaseHandle()) {
    dynamics_->broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy,
                                                                         &dynamics_->dispatcher);
    dynamics_->world.updateSingleAabb(&body);
  }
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
  slot.stepFrom = body.getWorldTransform().getOrigin();
  const float mass = std::max(rigidBody.mass, kLightest);
  const btVector3 gravity =
      rigidBody.useGravity ? btVector3(0, -Physics::kGravity, 0) : btVector3(0, 0, 0);
  const glm::vec3 none(0.0f);
  // Whatever acts on a resting body wakes it.
  if (mass != slot.massGiven || slot.inertiaStale || rigidBody.velocity_ ||
      rigidBody.angularVelocity_ || !(gravity == body.getGravity()) || rigidBody.force_ != none ||
      rigidBody.torque_ != none || rigidBody.impulse_ != none ||
      rigidBody.angularImpulse_ != none) {
    body.activate(true);
  }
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
  if (rigidBody.drag != slot.dampedDrag || rigidBody.angularDrag != slot.dampedTurn ||
      seconds != slot.dampedSeconds) {
    // The same drags over the same step give the same damping: worked out once.
    slot.dampedDrag = rigidBody.drag;
    slot.dampedTurn = rigidBody.angularDrag;
    slot.dampedSeconds = seconds;
    body.setDamping(dampingFor(rigidBody.drag, seconds),
                    dampingFor(rigidBody.angularDrag, seconds));
    // Damping this strong stops the body's turning before the solver sees it
    // (a casing's does), and Bullet's gyroscopic term of no turning is nothing.
    const int flags = body.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    body.setFlags(body.getAngularDamping() >= 1.0f
                      ? flags
                      : flags | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
  }
  // Still asleep: nothing acts on it, so its gravity stands and its pushes are none.
  if (!body.isActive()) return;
  body.setGravity(gravity);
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
}

void BulletWorld::stopAtSweptHit(BodySlot& slot) {
  if (slot.sweepRadius <= 0.0f) return;
  btRigidBody& body = *slot.body;
  const btVector3 from = slot.stepFrom;
  const btVector3 to = body.getWorldTransform().getOrigin();
  // Steps shorter than the sphere meet their solids the ordinary way.
  if ((to - from).length() <= slot.sweepRadius) return;
  btSphereShape sphere(slot.sweepRadius);
  FirstInPath first(body, from, to);
  first.m_collisionFilterGroup = kBodyGroup;
  first.m_collisionFilterMask = maskOf(kBodyGroup);
  const btQuaternion turn = body.getWorldTransform().getRotation();
  dynamics_->world.convexSweepTest(&sphere, btTransform(turn, from), btTransform(turn, to), first);
  if (!first.hasHit()) return;
  stopAt(slot, from.lerp(to, first.m_closestHitFraction));
  touch(slot, touchedCollider(*first.m_hitCollisionObject, -1), first.m_hitPointWorld,
        first.m_hitNormalWorld);
}

void BulletWorld::landInFixedBox(BodySlot& slot) {
  const auto landing = landingInFixedBox(fixedBoxes_, *slot.body, slot.stepFrom, kLandingDepth);
  if (!landing) return;
  stopAt(slot, landing->origin);
  // It meets the face as every contact does, with no bounce: what it had
  // going into the face is gone, what it had along it stays to slide on.
  btRigidBody& body = *slot.body;
  const btVector3 velocity = body.getLinearVelocity();
  const float into = velocity.dot(landing->normal);
  if (into < 0.0f) body.setLinearVelocity(velocity - landing->normal * into);
  touch(slot, touchedCollider(*landing->box, -1), landing->point, landing->normal);
}

void BulletWorld::stopAt(BodySlot& slot, const btVector3& origin) {
  btRigidBody& body = *slot.body;
  btTransform stopped = body.getWorldTransform();
  stopped.setOrigin(origin);
  body.setWorldTransform(stopped);
  body.setInterpolationWorldTransform(stopped);
}

void BulletWorld::touch(BodySlot& slot, Collider* other, const btVector3& point,
                        const btVector3& normal) {
  if (other == nullptr) return;
  auto& contacts = slot.rigidBody->contacts_;
  for (const Contact& c : contacts) {
    if (c.collider == other) return;
  }
  contacts.push_back(Contact{other, toGlm(point), toGlm(normal)});
}

void BulletWorld::writeBack(BodySlot& slot) {
  const btTransform& pose = slot.body->getWorldTransform();
  Object& object = slot.rigidBody->object();
  object.setPosition(toGlm(pose.getOrigin()));
  object.setRotation(toGlm(pose.getRotation()));
  // Kept as the object reads it back, so the next look sees no move by hand.
  slot.writtenPose = toBullet(object.rotation(), object.position());
  slot.written = true;
  slot.placedVersion = object.transformVersion();
  // The parts went along with the body: queries see them there at once, and
  // the compound they make stays as it is. A part alone stands where the
  // body does, its solid unchanged by a step.
  if (slot.alone && slot.parts[0]->inWorld) {
    ColliderSlot& part = *slot.parts[0];
    part.object.setWorldTransform(slot.writtenPose);
    part.placedVersion = slot.placedVersion;
  } else {
    for (ColliderSlot* part : slot.parts) {
      if (part->inWorld) placeCollider(*part);
    }
  }
  slot.partMoved = false;
}

}  // namespace gunsim
