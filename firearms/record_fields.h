#pragma once

#include "firearms/firearm.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

/// Runs of the firearm record that the kinds list in the same order, for
/// their `describe`. Each lists its fields one after the other.

/// The audio sources and the sounds every kind has: myAudioSource,
/// fireAudioSource, emptySound, fireSound, readySound, reloadSound.
template <class T>
void describeVoices(Describe<T>& d) {
  d.field("myAudioSource", &T::myAudioSource)
      .field("fireAudioSource", &T::fireAudioSource)
      .field("emptySound", &T::emptySound)
      .field("fireSound", &T::fireSound)
      .field("readySound", &T::readySound)
      .field("reloadSound", &T::reloadSound);
}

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

/// projectilecount and inaccuracy, then the tuning values.
template <class T>
void describeSpread(Describe<T>& d) {
  d.field("projectilecount", &T::projectilecount).internal("inaccuracy", &T::inaccuracy);
  describeTuning(d);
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

/// reloadAnim, readyAnim, hideAnim, then the casing, the rounds and the muzzle.
template <class T>
void describeMotionsAndRounds(Describe<T>& d) {
  d.field("reloadAnim", &T::reloadAnim)
      .field("readyAnim", &T::readyAnim)
      .field("hideAnim", &T::hideAnim);
  describeRounds(d);
}

/// The internal state: canaim, canfire, canreload, retract, isreloading,
/// myanimation.
template <class T>
void describeState(Describe<T>& d) {
  d.internal("canaim", &T::canaim)
      .internal("canfire", &T::canfire)
      .internal("canreload", &T::canreload)
      .internal("retract", &T::retract)
      .internal("isreloading", &T::isreloading)
      .internal("myanimation", &T::myanimation);
}

}  // namespace gunsim
