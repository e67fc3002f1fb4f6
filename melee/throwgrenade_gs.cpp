/*
 * Drives a throw that renews itself: activation arms a named call to throwstuff, which starts the
 * release sequence, plays the sound and the motion, and arms the same call again. The release
 * sequence runs on its own wait, so ejectdelay moves the release within a throw but not the rhythm
 * of the throws. Deactivation cancels the armed calls. The references that these steps use without
 * a null test are the ones check insists on.
 */
#include "melee/throwgrenade_gs.h"

#include <glm/vec3.hpp>

#include "flow/names.h"
#include "melee/level_refusals.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/physics/rigid_body.h"

namespace gunsim {

void throwgrenadeGS::describe(Describe<throwgrenadeGS>& d) {
  d.field("throwforce", &throwgrenadeGS::throwforce)
      .field("ejectdelay", &throwgrenadeGS::ejectdelay)
      .internal("lastLaunch", &throwgrenadeGS::lastLaunch)
      .field("projectile", &throwgrenadeGS::projectile)
      .field("throwSound", &throwgrenadeGS::throwSound)
      .field("myAudioSource", &throwgrenadeGS::myAudioSource)
      .field("throwobject", &throwgrenadeGS::throwobject)
      .internal("myanimation", &throwgrenadeGS::myanimation)
      .operation("throwstuff", &throwgrenadeGS::throwstuff);
}

std::string throwgrenadeGS::check() const {
  const auto* player = object().get<AnimationPlayer>();
  if (player == nullptr) return "a grenade arm needs an AnimationPlayer";
  // holds also looks through the clips listed in level data, so the answer does not depend on the
  // player's created having run.
  if (!player->holds(kThrowClip)) {
    return std::string("the AnimationPlayer holds no clip '") + kThrowClip + "'";
  }
  if (myAudioSource == nullptr) return "'myAudioSource' is required";
  if (throwSound == nullptr) return "'throwSound' is required";
  if (throwobject == nullptr) return "'throwobject' is required";
  if (auto why = hiddenRefusal("throwobject", *throwobject, object()); !why.empty()) return why;
  if (projectile == nullptr) return "'projectile' is required";
  if (auto why = bodyRefusal("projectile", *projectile, world()); !why.empty()) return why;
  return {};
}

void throwgrenadeGS::created() {
  myanimation = get<AnimationPlayer>();
}

void throwgrenadeGS::activated() {
  // A deactivation mid-throw ends the release with the hand still empty.
  throwobject->setActive(true);
  armCall("throwstuff", kFirstThrowSeconds);
}

void throwgrenadeGS::tick() {
  if (world().input().keyPressed(kReloadKey)) throwstuff();
}

void throwgrenadeGS::deactivated() {
  // activated arms a new chain, so a chain left pending here would run beside it after the next
  // activation.
  cancelCalls("throwstuff");
}

void throwgrenadeGS::throwstuff() {
  start(throwprojectile(ejectdelay));
  myAudioSource->clip = throwSound;
  // Clip and pitch are set before play, which reads both as it begins the voice. A draw of 0.5
  // gives a pitch of 0.95, which also makes the sound last slightly longer.
  myAudioSource->pitch = 0.9f + 0.1f * world().random().u();
  myAudioSource->play();
  myanimation->play(kThrowClip);
  armCall("throwstuff", kThrowSeconds);
}

Sequence throwgrenadeGS::throwprojectile(float waitTime) {
  throwobject->setActive(false);
  co_await seconds(waitTime);
  throwobject->setActive(true);
  World& w = world();
  // The id is kept across the wait instead of a pointer, which would dangle if the clone were
  // destroyed before the next frame.
  const std::uint64_t grenade = w.clone(*projectile, object().position(), object().rotation()).id();
  co_await nextFrame();
  // The grenade's own clean-up may have taken it already.
  if (Object* thrown = w.findLive(grenade)) {
    // At the default throwforce of 200 the push is (0, 50, 200) in the grenade's axes, which match
    // the arm's rotation at the release.
    thrown->get<RigidBody>()->addRelativeForce(glm::vec3(0.0f, 0.25f * throwforce, throwforce));
  }
}

}  // namespace gunsim
