/*
 * Carries out an attack when told to, with no input or per-frame work of its own. created()
 * resolves the animation player and the hit caster, melee() starts a random clip with its sound,
 * and firedelayed() makes the caster strike after a wait. The playing clip is what keeps attacks
 * apart.
 */
#include "melee/melee_weapon.h"

#include "melee/level_checks.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"
#include "platform/kit/melee_hit_caster.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void meleeWeapon::describe(Describe<meleeWeapon>& d) {
  d.field("attackSound", &meleeWeapon::attackSound)
      .field("myAudioSource", &meleeWeapon::myAudioSource)
      .field("attackAnims", &meleeWeapon::attackAnims)
      .field("rayfirer", &meleeWeapon::rayfirer)
      .internal("weaponfirer", &meleeWeapon::weaponfirer)
      .internal("myanimation", &meleeWeapon::myanimation)
      .field("firedelay", &meleeWeapon::firedelay)
      .operation("melee", &meleeWeapon::melee);
}

std::string meleeWeapon::check() const {
  const AnimationPlayer* anim = object().get<AnimationPlayer>();
  if (anim == nullptr) return "a melee weapon needs an AnimationPlayer";
  if (rayfirer == nullptr || rayfirer->get<MeleeHitCaster>() == nullptr) {
    return "'rayfirer' must carry a MeleeHitCaster";
  }
  if (attackSound == nullptr) return "'attackSound' is required";
  if (myAudioSource == nullptr) return "'myAudioSource' is required";
  if (firedelay < 0.0f) return "'firedelay' cannot be negative";
  // An empty list is refused because melee() draws an index from it and would have nothing to
  // pick.
  return clipListRefusal("attackAnims", attackAnims, *anim);
}

void meleeWeapon::created() {
  myanimation = get<AnimationPlayer>();
  weaponfirer = rayfirer->get<MeleeHitCaster>();
}

void meleeWeapon::melee() {
  // A request during a running clip is dropped, not queued, so the sender has to ask again.
  if (myanimation->isPlaying()) return;
  Random& random = world().random();
  const auto a = static_cast<std::size_t>(random.range(0, static_cast<int>(attackAnims.size())));
  myAudioSource->clip = attackSound;
  // A draw of 0.5 gives a pitch of 0.95, which varies the one attack sound a little.
  myAudioSource->pitch = 0.9f + 0.1f * random.u();
  myAudioSource->play();
  myanimation->play(attackAnims[a]->name);
  start(firedelayed(firedelay));
}

Sequence meleeWeapon::firedelayed(float waitTime) {
  co_await seconds(waitTime);
  weaponfirer->strike();
}

}  // namespace gunsim
