/*
 * Carries out a melee strike within one call. Each ray is dealt with completely, from push to
 * impact to damage message, before the next is cast, so a later ray meets the world as the earlier
 * ones left it. Rays do not share hits: three that meet the same object at damage 50 send it 50
 * three times.
 */
#include "platform/kit/melee_hit_caster.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/camera.h"

namespace gunsim {

namespace {

/// The body that moves `o`: on it or on an ancestor, or null.
RigidBody* bodyOf(Object* o) {
  for (; o != nullptr; o = o->parent()) {
    // The search starts at `o` itself, so the nearest body wins over one further up.
    if (auto* body = o->get<RigidBody>()) return body;
  }
  return nullptr;
}

}  // namespace

void MeleeHitCaster::describe(Describe<MeleeHitCaster>& d) {
  d.field("spread", &MeleeHitCaster::spread)
      .field("damage", &MeleeHitCaster::damage)
      .field("reach", &MeleeHitCaster::reach)
      .field("force", &MeleeHitCaster::force)
      .field("projectileCount", &MeleeHitCaster::projectileCount)
      .field("impact", &MeleeHitCaster::impact)
      .field("hitSound", &MeleeHitCaster::hitSound)
      .field("voice", &MeleeHitCaster::voice)
      .internal("strikes", &MeleeHitCaster::strikes)
      .internal("hits", &MeleeHitCaster::hits)
      .operation("strike", &MeleeHitCaster::strike);
}

std::string MeleeHitCaster::check() const {
  if (reach <= 0.0f) return "'reach' must be more than 0";
  if (projectileCount < 1 || projectileCount > 64) return "'projectileCount' must be 1 to 64";
  return {};
}

void MeleeHitCaster::strike() {
  ++strikes;
  World& w = world();
  const glm::quat facing = object().rotation();
  const glm::vec3 forward = facing * glm::vec3(0, 0, -1);
  const glm::vec3 right = facing * glm::vec3(1, 0, 0);
  const glm::vec3 up = facing * glm::vec3(0, 1, 0);
  bool met = false;
  for (int i = 0; i < projectileCount; ++i) {
    // The offsets are added to a forward vector of length 1, so a spread of 0.02 shifts a ray by
    // up to 0.02 along each axis per unit ahead, or 0.04 at 2 units. Normalising afterwards keeps
    // the push equal to `force` however far the ray strayed.
    const glm::vec3 wander =
        right * w.random().range(-spread, spread) + up * w.random().range(-spread, spread);
    const Ray ray{object().position(), glm::normalize(forward + wander)};
    const auto hit = w.physics().raycast(ray, reach);
    if (!hit) continue;
    ++hits;
    met = true;
    // The hit's pointers hold for this frame only; the message may destroy it.
    const std::uint64_t struck = hit->object->id();
    if (RigidBody* body = bodyOf(hit->object)) body->addForce(ray.direction * force);
    if (impact != nullptr) {
      w.clone(*impact, hit->point, glm::quatLookAt(-ray.direction, glm::vec3(0, 1, 0)));
    }
    // Looked up again by id, so that no message goes to an object that is no longer live.
    if (Object* target = w.findLive(struck)) w.sendUpward(*target, "Damage", damage);
  }
  // Played after the loop, so five rays with four hits add 4 to `hits` but sound once.
  if (met && hitSound != nullptr && voice != nullptr) voice->playOneShot(*hitSound);
}

}  // namespace gunsim
