/*
 * Runs a whole explosion from started(): it sets the rotation, books its own removal, plays one
 * sound and strikes what lies within `radius`. check() states what the level data must satisfy for
 * that, and nothing happens per frame afterwards.
 */
#include "effects/explosion_force.h"

#include <utility>

#include "platform/audio/audio_source.h"
#include "platform/audio/sound.h"
#include "platform/core/euler.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigid_body.h"

namespace gunsim {

void explosionForce::describe(Describe<explosionForce>& d) {
  d.field("radius", &explosionForce::radius)
      .field("power", &explosionForce::power)
      .field("waitTime", &explosionForce::waitTime)
      .field("damage", &explosionForce::damage)
      .internal("myaudio", &explosionForce::myaudio)
      .field("explodeSounds", &explosionForce::explodeSounds)
      .field("myrotation", &explosionForce::myrotation);
}

std::string explosionForce::check() const {
  for (const Sound* s : explodeSounds) {
    if (s == nullptr) return "'explodeSounds' has an empty entry";
  }
  // A silent explosion may do without an AudioSource; only a filled sound list requires one.
  if (!explodeSounds.empty() && get<AudioSource>() == nullptr) {
    return "an explosion with sounds needs an AudioSource on its object";
  }
  return {};
}

void explosionForce::started() {
  object().setRotation(eulerDegrees(myrotation));
  // Must come before playSound(), which returns without a sound while this is null.
  myaudio = get<AudioSource>();
  world().destroy(object(), waitTime);
  playSound();
  blast();
}

void explosionForce::playSound() {
  const int count = static_cast<int>(explodeSounds.size());
  if (count == 0 || myaudio == nullptr) return;
  Random& random = world().random();
  // Slot 0 holds the sound played last time, so it is not drawn again.
  const int a = count == 1 ? 0 : random.range(1, count);
  const Sound* sound = explodeSounds[a];
  myaudio->clip = sound;
  myaudio->pitch = 0.9f + 0.1f * random.u();
  myaudio->playOneShot(*sound);
  // With slots A, B, C and a draw of 2, C plays and the order becomes C, B, A, so the next draw is
  // between B and A. A single sound swaps with itself.
  std::swap(explodeSounds[a], explodeSounds[0]);
}

void explosionForce::blast() {
  World& w = world();
  const glm::vec3 centre = object().position();
  // Held as references: a "Damage" handler may remove what comes later.
  std::vector<Ref<Collider>> found;
  for (Collider* c : w.physics().overlapSphere(centre, radius)) found.emplace_back(c);
  for (const Ref<Collider>& collider : found) {
    // A collider removed by an earlier "Damage" handler reads as null here and is skipped.
    if (collider == nullptr) continue;
    Object& struck = collider->object();
    if (auto* body = struck.get<RigidBody>()) {
      body->addBlastForce(power, centre, radius, kUpwardsModifier);
    }
    // Sent for each collider found, with or without a RigidBody, and at the full value whatever
    // the distance from the centre.
    w.sendUpward(struck, "Damage", damage);
  }
}

}  // namespace gunsim
