#pragma once

#include "firearms/firearm.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

/// Whether a kind of the generic family carries the magazine field `clipShell`.
enum class Magazine { with, without };

/// Lists the generic family's record (genericShooterGP, genericShooterGS,
/// AK47GS, M4A1GS) in its declaration order. The fields only some members
/// have are listed where that member declares them, when T has them:
/// `firespeed` right after `speed`, then `GunNum`, and `hit` after
/// `reloadSound`; `clipShell` only `with` a magazine.
template <class T>
void describeGenericRecord(Describe<T>& d, Magazine magazine) {
  Firearm::describeVoice(d);
  if constexpr (requires { &T::hit; }) d.internal("hit", &T::hit);
  d.field("projectilecount", &T::projectilecount)
      .internal("inaccuracy", &T::inaccuracy)
      .field("spreadNormal", &T::spreadNormal)
      .field("spreadAim", &T::spreadAim)
      .field("force", &T::force)
      .field("damage", &T::damage)
      .field("range", &T::range)
      .internal("recoil", &T::recoil)
      .field("fireAnim", &T::fireAnim)
      .field("fireAnimSpeed", &T::fireAnimSpeed)
      .field("reloadAnim", &T::reloadAnim)
      .field("readyAnim", &T::readyAnim)
      .field("hideAnim", &T::hideAnim)
      .field("shell", &T::shell)
      .field("shellPos", &T::shellPos)
      .field("shellejectdelay", &T::shellejectdelay)
      .field("ammo", &T::ammo)
      .field("currentammo", &T::currentammo)
      .field("clipSize", &T::clipSize)
      .field("muzzle", &T::muzzle)
      .field("muzzlesmoke", &T::muzzlesmoke);
  if (magazine == Magazine::with) d.field("clipShell", &T::clipShell);
  d.internal("nextField", &T::nextField)
      .internal("weaponnextfield", &T::weaponnextfield)
      .internal("wantedrotation", &T::wantedrotation);
  Firearm::describeState(d);
}

}  // namespace gunsim
