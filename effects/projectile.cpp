#include "effects/projectile.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/facing.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace gunsim {

void Projectile::describe(Describe<Projectile>& d) {
  d.field("speed", &Projectile::speed)
      .field("lifetime", &Projectile::lifetime)
      .field("damage", &Projectile::damage)
      .field("mark", &Projectile::mark)
      .field("impact", &Projectile::impact)
      .field("expire", &Projectile::expire);
}

std::string Projectile::check() const {
  if (get<RigidBody>() == nullptr) return "a projectile needs a RigidBody";
  if (!(lifetime >= 0.0f)) return "a projectile's lifetime cannot be negative";
  return {};
}

void Projectile::created() {
  // Given before the body's first step, so it never hangs at the muzzle.
  get<RigidBody>()->setVelocity(object().rotation() * glm::vec3(0.0f, 0.0f, speed));
}

void Projectile::started() {
  bornAt_ = world().time();
}

void Projectile::tick() {
  if (ended_) return;
  World& w = world();
  for (const Contact& contact : get<RigidBody>()->contacts()) {
    Collider* struck = contact.collider.get();
    // Casings and the like, which rays pass through, do not stop it.
    if (struck == nullptr || struck->object().layer() == Object::kIgnoreRaycastLayer) continue;
    Object& target = struck->object();
    knock(target, contact.point);
    if (damage != 0.0f) w.sendUpward(target, "Damage", damage);
    // "Damage" may have removed what was struck.
    if (mark != nullptr && !target.destroyed()) {
      Object& left = target.addChild(mark->build(w));
      left.setPosition(contact.point);
      left.setRotation(facing(contact.normal));
    }
    if (impact != nullptr) w.clone(*impact, contact.point, facing(contact.normal));
    end();
    return;
  }
  if (w.time() - bornAt_ >= lifetime) {
    if (expire != nullptr) w.clone(*expire, object().position(), object().rotation());
    end();
  }
}

void Projectile::knock(Object& target, const glm::vec3& at) const {
  // The body that the struck collider belongs to: on its object or above it.
  for (Object* o = &target; o != nullptr; o = o->parent()) {
    if (auto* body = o->get<RigidBody>()) {
      const RigidBody& own = *get<RigidBody>();
      body->addImpulse(own.mass * own.velocity(), at);
      return;
    }
  }
}

void Projectile::end() {
  ended_ = true;
  world().destroy(object(), 0.0f);
}

}  // namespace gunsim
