/*
 * Runs the bat as a chain of delayed calls: activation arms the first step, and each step arms the
 * next until deactivation cancels them. A step starts a swing only when the animation player is
 * idle, so the ready motion and earlier swings finish first. The ready step resets both audio
 * sources and the player before it plays its own sound and clip. The animation player is fetched
 * at creation, because the later callbacks use it without a null test.
 */
#include "melee/baseballbat_gs.h"

#include "flow/names.h"
#include "melee/bat_swing.h"
#include "melee/level_refusals.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void baseballbatGS::describe(Describe<baseballbatGS>& d) {
  d.field("speed", &baseballbatGS::speed)
      .field("myAudioSource", &baseballbatGS::myAudioSource)
      .field("fireAudioSource", &baseballbatGS::fireAudioSource)
      .field("fireSounds", &baseballbatGS::fireSounds)
      .field("readySound", &baseballbatGS::readySound)
      .field("fireAnimsA", &baseballbatGS::fireAnimsA)
      .field("fireAnimSpeed", &baseballbatGS::fireAnimSpeed)
      .field("inaccuracy", &baseballbatGS::inaccuracy)
      .field("force", &baseballbatGS::force)
      .field("damage", &baseballbatGS::damage)
      .field("range", &baseballbatGS::range)
      .field("readyAnim", &baseballbatGS::readyAnim)
      .field("hideAnim", &baseballbatGS::hideAnim)
      .field("retractPos", &baseballbatGS::retractPos)
      .internal("retract", &baseballbatGS::retract)
      .internal("canfire", &baseballbatGS::canfire)
      .internal("myanimation", &baseballbatGS::myanimation)
      .operation("onstart", &baseballbatGS::onstart)
      .operation("fire", &baseballbatGS::fire)
      .operation("doRetract", &baseballbatGS::doRetract)
      .operation("doNormal", &baseballbatGS::doNormal);
}

std::string baseballbatGS::check() const {
  const auto* player = object().get<AnimationPlayer>();
  if (player == nullptr) return "a bat needs an AnimationPlayer";
  if (myAudioSource == nullptr) return "'myAudioSource' is required";
  if (fireAudioSource == nullptr) return "'fireAudioSource' is required";
  if (readySound == nullptr) return "'readySound' is required";
  if (readyAnim == nullptr) return "'readyAnim' is required";
  if (hideAnim == nullptr) return "'hideAnim' is required";
  if (auto why = listRefusal("fireSounds", fireSounds); !why.empty()) return why;
  if (auto why = listRefusal("fireAnimsA", fireAnimsA); !why.empty()) return why;
  for (const AnimClip* clip : fireAnimsA) {
    if (auto why = heldRefusal("fireAnimsA", *clip, *player); !why.empty()) return why;
  }
  // Both single clips were tested for null above, since they are dereferenced here.
  if (auto why = heldRefusal("readyAnim", *readyAnim, *player); !why.empty()) return why;
  return heldRefusal("hideAnim", *hideAnim, *player);
}

void baseballbatGS::created() {
  myanimation = get<AnimationPlayer>();
}

void baseballbatGS::activated() {
  // The call is armed by name, and deactivated cancels by that same name, so the two strings must
  // match.
  armCall("fire", kFirstStepSeconds);
}

void baseballbatGS::started() {
  // onstart stops the player again, because doNormal also reaches it without passing through here.
  myanimation->stop();
  onstart();
}

void baseballbatGS::tick() {
  if (world().input().keyPressed(kReloadKey)) fire();
}

void baseballbatGS::deactivated() {
  cancelCalls("fire");
}

void baseballbatGS::onstart() {
  myAudioSource->stop();
  fireAudioSource->stop();
  retract = false;
  myanimation->stop();
  myAudioSource->clip = readySound;
  myAudioSource->loop = false;
  myAudioSource->play();
  myanimation->play(readyAnim->name);
  canfire = true;
}

void baseballbatGS::fire() {
  // Steps that find a clip playing skip the swing. With steps 0.1 s apart, a 0.35 s clip started
  // at 0 lets the next swing begin at about 0.4 s.
  if (!myanimation->isPlaying()) {
    playSwing(*myanimation, *fireAudioSource, fireSounds, fireAnimsA, world().random());
  }
  // This stands outside the test so that a skipped swing still keeps the chain going.
  armCall("fire", kStepSeconds);
}

void baseballbatGS::doRetract() {
  // Pending steps are not cancelled here, so swings go on once the hide clip has ended.
  myanimation->play(hideAnim->name);
}

void baseballbatGS::doNormal() {
  retract = false;
  onstart();
}

}  // namespace gunsim
