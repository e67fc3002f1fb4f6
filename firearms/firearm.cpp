/*
 * Runs the cycle that gun kinds build on: get ready, shoot, reload, run dry. A shot starts its
 * flash and casing as timed sequences that go on after the call returns, spends a round and asks
 * for a reload at zero. The playing clip, `isreloading` and `canreload` together gate these steps,
 * so the clips' lengths set the pace. created() must come first, because the cycle uses the
 * animation player it fetches without testing it.
 */
#include "firearms/firearm.h"

#include <glm/gtc/quaternion.hpp>

#include "firearms/int_clamp.h"
#include "firearms/round_count.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/euler.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/component_type.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_emitter.h"

namespace gunsim {

namespace {

// The casing's push and spin, in its own axes, for one physics step.
constexpr glm::vec3 kShellForce{60.0f, 70.0f, 0.0f};
constexpr glm::vec3 kShellTorque{500.0f, 20.0f, 800.0f};
constexpr float kFlashSeconds = 0.05f;

}  // namespace

void Firearm::created() {
  myanimation = get<AnimationPlayer>();
  Log& log = world().log();
  const std::string at = object().path() + ".";
  ammo = saneRounds(ammo, at + "ammo", log);
  currentammo = saneRounds(currentammo, at + "currentammo", log);
  clipSize = saneRounds(clipSize, at + "clipSize", log);
}

std::string Firearm::check() const {
  const auto* player = object().get<AnimationPlayer>();
  if (player == nullptr) return "a firearm needs an AnimationPlayer";
  // Every reference the kind lists is required: the cycle never tests them.
  for (const FieldInfo& f : type().fields) {
    if (!f.designer) continue;
    if (f.dump(*this).is_null()) {
      // This also skips the clip test below, which would read the name of a null clip.
      if (mayBeEmpty(f.name)) continue;
      return "'" + f.name + "' is required";
    }
    // A clip the player cannot play never ends, and the gun would think it free.
    if (f.clip && !player->holds(f.clip(*this)->name)) {
      return "'" + f.name + "' names the clip '" + f.clip(*this)->name +
             "', which the AnimationPlayer does not hold";
    }
  }
  if (muzzlesmoke && muzzlesmoke->get<ParticleEmitter>() == nullptr) {
    return "'muzzlesmoke' names an object without a ParticleEmitter";
  }
  return {};
}

bool Firearm::mayBeEmpty(std::string_view) const {
  return false;
}

bool Firearm::clipPlaying() const {
  return myanimation->isPlaying();
}

void Firearm::playClip(AudioSource& source, const Sound& sound) {
  source.clip = &sound;
  source.loop = false;
  source.volume = 1.0f;
  source.play();
}

void Firearm::onstart() {
  myAudioSource->stop();
  fireAudioSource->stop();
  myanimation->stop();
  if (isreloading) {
    reload();
    return;
  }
  if (clipShell != nullptr) clipShell->setActive(true);
  playClip(*myAudioSource, *readySound);
  myanimation->play(readyAnim->name);
  canaim = true;
  canfire = true;
}

void Firearm::fire() {
  // The shot's own motion spaces the shots: a 0.22 s `fireAnim` at speed 1.1 holds off the next
  // one for 0.2 s.
  if (!clipPlaying()) shoot();
  fireEnded();
}

void Firearm::shoot() {
  shotReport();
  myanimation->setSpeed(fireAnim->name, fireAnimSpeed);
  myanimation->play(fireAnim->name);
  // The round is spent before saveRounds(), so that a kind that saves stores the count after the
  // shot.
  --currentammo;
  ejectOnShot();
  saveRounds();
  if (currentammo <= 0) reload();
}

void Firearm::ejectOnShot() {
  start(ejectshell(shellejectdelay));
}

void Firearm::shotReport() {
  // Counted here and not in shoot(), so a kind with its own shot sequence still shows its shots to
  // watchers such as RecoilKick, as long as it calls this.
  ++shots_;
  start(flashthemuzzle());
  afterFlash();
  fireAudioSource->clip = fireSound;
  // With the default spread of 0.1 the pitch runs from 0.9 to 1.0; u = 0.5 gives 0.95.
  fireAudioSource->pitch = 0.9f + pitchSpread() * world().random().u();
  fireAudioSource->play();
}

void Firearm::reload() {
  // This cannot loop through fire(): the shoot() above calls back here only once `currentammo` is
  // 0 or less, which fails this test.
  if (firesWhenLoaded() && currentammo > 0) {
    fire();
    return;
  }
  if (clipPlaying() || !canreload || isreloading) return;
  beginReload();
}

void Firearm::beginReload() {
  const ReloadMotion motion = reloadMotion();
  const float length = motion.clip->length;
  start(setreload(length));
  // A 2 s clip hides the magazine for 1 s, which with the default refillPoint() is also when the
  // rounds move in.
  if (clipShell != nullptr) start(deactivateShell(length * 0.5f));
  playClip(*myAudioSource, *motion.sound);
  myanimation->play(motion.clip->name);
}

void Firearm::emptyClipStep() {
  if (currentammo > 0) return;
  if (ammo > 0) {
    reload();
    return;
  }
  // Reached only with clip and reserve both empty. Clearing `canreload` makes reload() refuse
  // until something sets it again, as totallyEmptyStep() does for kinds that allow it.
  canfire = false;
  canreload = false;
  totallyEmptyStep();
}

void Firearm::totallyEmptyStep() {
  if (world().input().fireInput() && !myAudioSource->isPlaying()) {
    myAudioSource->playOneShot(*emptySound);
  } else if (unlocksReloadWithoutClick()) {
    canreload = true;
  }
}

void Firearm::clickIfSilent() {
  if (!myAudioSource->isPlaying()) myAudioSource->playOneShot(*emptySound);
}

void Firearm::doRetract() {
  myanimation->play(hideAnim->name);
}

void Firearm::doNormal() {
  onstart();
}

void Firearm::pickAmmo(int inventoryAmmo) {
  ammo = inventoryAmmo;
}

// The round counts stay as they are, so a reload cut off before its refill has loaded nothing.
void Firearm::returnToRest() {
  isreloading = false;
  canaim = true;
  if (clipShell != nullptr) clipShell->setActive(true);
  if (muzzle != nullptr) muzzle->setActive(false);
}

Sequence Firearm::flashthemuzzle() {
  muzzlesmoke->get<ParticleEmitter>()->emit(1);
  // The roll is set before the flash is shown, because FlashUpright reads it at the moment of
  // activation.
  muzzle->setLocalRotation(eulerDegrees({0.0f, 0.0f, world().random().range(0.0f, 360.0f)}));
  muzzle->setActive(true);
  co_await seconds(kFlashSeconds);
  muzzle->setActive(false);
}

Sequence Firearm::ejectshell(float waitTime) {
  co_await seconds(waitTime);
  World& w = world();
  // The pose is read after the delay, so the casing leaves from where the gun is by then. The id
  // is kept instead of a reference, which could dangle after the next frame.
  const std::uint64_t casing = w.clone(*shell, shellPos->position(), shellPos->rotation()).id();
  co_await nextFrame();
  // The casing cleans itself up; it may be gone by the time it is pushed.
  Object* clone = w.findLive(casing);
  if (clone == nullptr) co_return;
  if (auto* body = clone->get<RigidBody>()) {
    body->addRelativeForce(kShellForce);
    body->addRelativeTorque(kShellTorque);
  }
  const float yaw = glm::radians(w.random().range(-90.0f, 90.0f));
  clone->setRotation(object().localRotation() * glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
}

Sequence Firearm::setreload(float waitTime) {
  const std::int32_t old = currentammo;
  isreloading = true;
  canaim = false;
  // Read once, so that the two waits add up to `waitTime` even if the kind's answer changes
  // meanwhile: 2 s at 0.5 is 1 s and 1 s.
  const float refill = refillPoint();
  co_await seconds(waitTime * refill);
  // Read after the wait, so ammo picked up meanwhile counts. The 64-bit copies keep the
  // subtractions from overflowing before the results are narrowed again.
  const std::int64_t c = clipSize;
  const std::int64_t a = ammo;
  currentammo = saturated(intClamp(c, c - old, a));
  // Taken from the copy `a`: with a clip size of 20, a reserve of 200 and 5 rounds still loaded,
  // the clip becomes 20 and the reserve 180.
  ammo = saturated(a - intClamp(c, c, a));
  co_await seconds(waitTime * (1.0f - refill));
  isreloading = false;
  canaim = true;
}

Sequence Firearm::deactivateShell(float waitTime) {
  clipShell->setActive(false);
  co_await seconds(waitTime);
  clipShell->setActive(true);
}

}  // namespace gunsim
