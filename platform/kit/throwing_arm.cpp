/*
 * Carries a throw through time: throwstuff starts the sound, the clip and a release sequence, and
 * release waits, empties the hand, clones the projectile and pushes the clone one frame later.
 * check refuses a setup without the pieces that throwstuff and release use with no null test,
 * while the inventory may stay unset. Only activated shows the hand's grenade again here, so the
 * arm is activated anew between throws.
 */
#include "platform/kit/throwing_arm.h"

#include <glm/vec3.hpp>

#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/kit/weapon_inventory.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/physics/rigid_body.h"

namespace gunsim {

void ThrowingArm::describe(Describe<ThrowingArm>& d) {
  d.field("throwforce", &ThrowingArm::throwforce)
      .field("ejectdelay", &ThrowingArm::ejectdelay)
      .field("projectile", &ThrowingArm::projectile)
      .field("throwSound", &ThrowingArm::throwSound)
      .field("myAudioSource", &ThrowingArm::myAudioSource)
      .field("throwobject", &ThrowingArm::throwobject)
      .field("inventory", &ThrowingArm::inventory)
      .internal("myanimation", &ThrowingArm::myanimation)
      .operation("throwstuff", &ThrowingArm::throwstuff);
}

std::string ThrowingArm::check() const {
  const auto* player = object().get<AnimationPlayer>();
  if (player == nullptr) return "a throwing arm needs an AnimationPlayer";
  if (!player->holds(kThrowClip)) {
    return std::string("the AnimationPlayer holds no clip '") + kThrowClip + "'";
  }
  if (ejectdelay < 0.0f) return "'ejectdelay' cannot be negative";
  if (myAudioSource == nullptr) return "'myAudioSource' is required";
  if (throwSound == nullptr) return "'throwSound' is required";
  if (throwobject == nullptr) return "'throwobject' is required";
  if (projectile == nullptr) return "'projectile' is required";
  return {};
}

void ThrowingArm::created() {
  myanimation = get<AnimationPlayer>();
}

void ThrowingArm::activated() {
  // A throw cut short leaves the hand empty; the arm comes back holding one.
  throwobject->setActive(true);
}

void ThrowingArm::throwstuff() {
  start(release(ejectdelay));
  myAudioSource->clip = throwSound;
  // A draw of 0.5 gives a pitch of 0.95.
  myAudioSource->pitch = 0.9f + 0.1f * world().random().u();
  myAudioSource->play();
  myanimation->play(kThrowClip);
}

Sequence ThrowingArm::release(float waitTime) {
  co_await seconds(waitTime);
  throwobject->setActive(false);
  World& w = world();
  // The id is kept instead of a pointer because the clone may be gone by the next frame; findLive
  // then gives null and the push is skipped.
  const std::uint64_t grenade = w.clone(*projectile, object().position(), object().rotation()).id();
  // The count stops at 0, and an empty inventory does not hold back the throw.
  if (inventory != nullptr && inventory->grenades > 0) --inventory->grenades;
  co_await nextFrame();
  if (Object* thrown = w.findLive(grenade)) {
    if (auto* body = thrown->get<RigidBody>()) {
      // A throwforce of 200 pushes 50 up and 200 forward.
      body->addRelativeForce(glm::vec3(0.0f, 0.25f * throwforce, throwforce));
    }
  }
}

}  // namespace gunsim
