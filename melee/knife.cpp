/*
 * Drives the first-person knife from the player's input, frame by frame. onstart() readies it by
 * copying the strike settings to the hit caster, finding the inventory and playing the ready clip,
 * and doNormal() runs it again. tick() eases the cameras and the pose and turns input into throws,
 * grip switches and swings. The animation player's playing state is the shared lock: a switch, a
 * swing or a throw begins here only when no clip is playing. Swings and throws finish in sequences
 * that run past the frame, and `retract` links a throw to the pose.
 */
#include "melee/knife.h"

#include "melee/level_checks.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/euler.h"
#include "platform/core/world.h"
#include "platform/kit/easing.h"
#include "platform/kit/melee_hit_caster.h"
#include "platform/kit/movement_controller.h"
#include "platform/kit/throwing_arm.h"
#include "platform/kit/weapon_inventory.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/render/camera.h"

namespace gunsim {

void knife::describe(Describe<knife>& d) {
  d.field("normalposition", &knife::normalposition)
      .field("speed", &knife::speed)
      .field("player", &knife::player)
      .field("myAudioSource", &knife::myAudioSource)
      .field("fireAudioSource", &knife::fireAudioSource)
      .field("fireSounds", &knife::fireSounds)
      .field("readySound", &knife::readySound)
      .field("fireAnimsA", &knife::fireAnimsA)
      .field("fireAnimsB", &knife::fireAnimsB)
      .field("hideA", &knife::hideA)
      .field("hideB", &knife::hideB)
      .field("readytoA", &knife::readytoA)
      .field("readytoB", &knife::readytoB)
      .field("switchA", &knife::switchA)
      .field("switchB", &knife::switchB)
      .field("normalFOV", &knife::normalFOV)
      .field("weaponnormalFOV", &knife::weaponnormalFOV)
      .internal("isA", &knife::isA)
      .field("fireAnimSpeed", &knife::fireAnimSpeed)
      .field("inaccuracy", &knife::inaccuracy)
      .field("force", &knife::force)
      .field("damage", &knife::damage)
      .field("range", &knife::range)
      .field("retractPos", &knife::retractPos)
      .internal("retract", &knife::retract)
      .field("rayfirer", &knife::rayfirer)
      .field("grenadethrower", &knife::grenadethrower)
      .internal("wantedrotation", &knife::wantedrotation)
      .field("runXrotation", &knife::runXrotation)
      .field("runYrotation", &knife::runYrotation)
      .field("runposition", &knife::runposition)
      .internal("weaponfirer", &knife::weaponfirer)
      .internal("inventory", &knife::inventory)
      .field("weaponcamera", &knife::weaponcamera)
      .internal("playercontrol", &knife::playercontrol)
      .internal("myanimation", &knife::myanimation)
      .operation("onstart", &knife::onstart)
      .operation("fire", &knife::fire)
      .operation("doswitch", &knife::doswitch)
      .operation("doRetract", &knife::doRetract)
      .operation("doNormal", &knife::doNormal);
}

std::string knife::check() const {
  const AnimationPlayer* anim = object().get<AnimationPlayer>();
  if (anim == nullptr) return "a knife needs an AnimationPlayer";
  if (player == nullptr) return "'player' is required";
  if (player->get<WeaponInventory>() == nullptr) return "'player' carries no WeaponInventory";
  if (player->get<MovementController>() == nullptr) {
    return "'player' carries no MovementController";
  }
  if (rayfirer == nullptr || rayfirer->get<MeleeHitCaster>() == nullptr) {
    return "'rayfirer' must carry a MeleeHitCaster";
  }
  if (auto why = throwerRefusal("grenadethrower", grenadethrower); !why.empty()) return why;
  if (myAudioSource == nullptr) return "'myAudioSource' is required";
  if (fireAudioSource == nullptr) return "'fireAudioSource' is required";
  if (weaponcamera == nullptr) return "'weaponcamera' is required";
  if (readySound == nullptr) return "'readySound' is required";
  if (auto why = listRefusal("fireSounds", fireSounds); !why.empty()) return why;
  for (auto [name, list] :
       {std::pair{"fireAnimsA", &fireAnimsA}, std::pair{"fireAnimsB", &fireAnimsB}}) {
    if (auto why = clipListRefusal(name, *list, *anim); !why.empty()) return why;
  }
  // readytoB is left out because nothing here plays it, so level data may leave it unset.
  for (auto [name, clip] :
       {std::pair{"hideA", hideA}, std::pair{"hideB", hideB}, std::pair{"readytoA", readytoA},
        std::pair{"switchA", switchA}, std::pair{"switchB", switchB}}) {
    if (auto why = clipRefusal(name, clip, *anim); !why.empty()) return why;
  }
  return {};
}

// tick(), fire() and the sequences use these references without a null test, which is why check()
// asks for the same three components.
void knife::created() {
  weaponfirer = rayfirer->get<MeleeHitCaster>();
  playercontrol = player->get<MovementController>();
  myanimation = get<AnimationPlayer>();
}

void knife::started() {
  myanimation->stop();
  onstart();
}

void knife::onstart() {
  myAudioSource->stop();
  fireAudioSource->stop();
  retract = false;
  myanimation->stop();
  if (weaponfirer == nullptr) weaponfirer = rayfirer->get<MeleeHitCaster>();
  weaponfirer->spread = inaccuracy;
  weaponfirer->damage = damage;
  weaponfirer->reach = range;
  weaponfirer->force = force;
  weaponfirer->projectileCount = 1;
  // The lookup happens on the first call only, so addAmmo(-1) runs once and is not repeated when
  // doNormal() comes back here.
  if (inventory == nullptr) {
    inventory = player->get<WeaponInventory>();
    inventory->addAmmo(-1);
  }
  inventory->showReticle(false);
  myAudioSource->clip = readySound;
  myAudioSource->loop = false;
  myAudioSource->play();
  myanimation->play(*readytoA);
  // The clip just played is the one for grip A, so the flag must agree with it whatever grip was
  // held before.
  isA = true;
}

void knife::tick() {
  World& w = world();
  const float dt = w.deltaTime();
  const float step = speed * dt;
  inventory->shownAmmo = 0;

  Camera* eye = w.mainCamera();
  // Without a main camera the 0 is a filler that is not written anywhere; the weapon camera still
  // eases.
  const float mainFov = eye == nullptr ? 0.0f : easeToward(eye->fieldOfView, normalFOV, 2.0f * dt);
  const float weaponFov = easeToward(weaponcamera->fieldOfView, weaponnormalFOV, 2.0f * dt);
  if (eye != nullptr) eye->fieldOfView = mainFov;
  weaponcamera->fieldOfView = weaponFov;

  const Input& in = w.input();
  // A throw needs a free animation player, a grenade in stock and more than kThrowGap since the
  // last one: after a throw at 10.0 s the next is accepted past 11.0 s. The time is kept in the
  // inventory and stamped before the sequence starts, so a held button cannot start another throw
  // on the next frame.
  if (in.named("ThrowGrenade") && !myanimation->isPlaying() && inventory->grenades >= 1 &&
      w.timeSinceSceneLoad() > inventory->lastThrowTime + kThrowGap) {
    inventory->lastThrowTime = w.timeSinceSceneLoad();
    start(setThrowGrenade());
  }

  Object& self = object();
  // Retracting wins over running and moves twice as fast: with speed 2 and a frame of 0.02 s,
  // `step` is 0.04 units and the retract covers up to 0.08. This branch leaves `wantedrotation` as
  // it was, so the knife keeps turning toward its last pose.
  if (retract) {
    self.setLocalPosition(moveToward(self.localPosition(), retractPos, 2.0f * step));
  } else if (playercontrol->running) {
    self.setLocalPosition(moveToward(self.localPosition(), runposition, step));
    wantedrotation = {runXrotation, runYrotation, 0.0f};
  } else {
    wantedrotation = glm::vec3(0.0f);
    self.setLocalPosition(moveToward(self.localPosition(), normalposition, step));
  }
  self.setLocalRotation(
      nlerpToward(self.localRotation(), eulerDegrees(wantedrotation), 3.0f * step));

  // The switch is asked first, so when both inputs are down and the knife is idle, the switch clip
  // starts and fire() finds the player busy.
  if (in.named("Aim")) doswitch();
  if (in.named(Input::kFire1)) fire();
}

void knife::doswitch() {
  if (myanimation->isPlaying()) return;
  // The clip is chosen by the grip being left: from A it is switchB, and then the flag flips to B.
  // Flipping first would pick the wrong clip.
  myanimation->setDefault(isA ? *switchB : *switchA);
  isA = !isA;
  myanimation->play();
  myAudioSource->clip = readySound;
  myAudioSource->loop = false;
  myAudioSource->volume = 1.0f;
  myAudioSource->play();
}

void knife::fire() {
  // With the button held, this turns the calls made on successive frames into one swing per clip.
  if (myanimation->isPlaying()) return;
  Random& random = world().random();
  fireAudioSource->clip =
      fireSounds[static_cast<std::size_t>(random.range(0, static_cast<int>(fireSounds.size())))];
  // The base pitch is 0.98 and the draw adds a tenth of its value: a draw of 0.5 gives 1.03.
  fireAudioSource->pitch = 0.98f + 0.1f * random.u();
  fireAudioSource->play();
  const auto& clips = isA ? fireAnimsA : fireAnimsB;
  myanimation->setDefault(
      *clips[static_cast<std::size_t>(random.range(0, static_cast<int>(clips.size())))]);
  myanimation->play();
  // The strike is timed in seconds from here, not by the clip, so changing a swing clip does not
  // move it.
  start(firedelayed(kStrikeDelay));
}

// Plays the hide clip for the current grip but leaves `retract` alone; that flag belongs to the
// grenade throw.
void knife::doRetract() {
  myanimation->play(isA ? *hideA : *hideB);
}

// Goes through the whole of onstart(), so the knife comes back in grip A even if it was put away
// in B.
void knife::doNormal() {
  retract = false;
  onstart();
}

Sequence knife::firedelayed(float waitTime) {
  co_await seconds(waitTime);
  weaponfirer->strike();
}

Sequence knife::setThrowGrenade() {
  retract = true;
  World& w = world();
  // The arm is activated before the message is sent so that it is active when told to throw, and
  // it stays so for the length of its throw clip. `retract` holds the knife back for the same
  // time.
  grenadethrower->setActive(true);
  w.broadcast(*grenadethrower, "throwstuff");
  co_await seconds(grenadethrower->get<AnimationPlayer>()->length(ThrowingArm::kThrowClip));
  retract = false;
  grenadethrower->setActive(false);
}

}  // namespace gunsim
