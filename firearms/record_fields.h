#pragma once

#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

// Runs of the firearm record that every kind lists in the same order, for the
// kinds' own `describe` to list where their declaration order places them.

/// The tuning values no behaviour reads: spreadNormal, spreadAim, force,
/// damage, range.
template <class T>
void describeTuning(Describe<T>& d) {
  d.field("spreadNormal", &T::spreadNormal)
      .field("spreadAim", &T::spreadAim)
      .field("force", &T::force)
      .field("damage", &T::damage)
      .field("range", &T::range);
}

/// The casing, the rounds and the muzzle: shell, shellPos, shellejectdelay,
/// ammo, currentammo, clipSize, muzzle, muzzlesmoke.
template <class T>
void describeRounds(Describe<T>& d) {
  d.field("shell", &T::shell)
      .field("shellPos", &T::shellPos)
      .field("shellejectdelay", &T::shellejectdelay)
      .field("ammo", &T::ammo)
      .field("currentammo", &T::currentammo)
      .field("clipSize", &T::clipSize)
      .field("muzzle", &T::muzzle)
      .field("muzzlesmoke", &T::muzzlesmoke);
}

/// The cycle's internal state: canaim, canfire, canreload, retract,
/// isreloading, myanimation.
template <class T>
void describeCycleState(Describe<T>& d) {
  d.internal("canaim", &T::canaim)
      .internal("canfire", &T::canfire)
      .internal("canreload", &T::canreload)
      .internal("retract", &T::retract)
      .internal("isreloading", &T::isreloading)
      .internal("myanimation", &T::myanimation);
}

}  // namespace gunsim
