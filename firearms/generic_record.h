#pragma once

#include "firearms/record_fields.h"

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
  d.field("speed", &T::speed);
  if constexpr (requires { &T::firespeed; }) d.field("firespeed", &T::firespeed);
  if constexpr (requires { &T::GunNum; }) d.field("GunNum", &T::GunNum);
  describeVoices(d);
  if constexpr (requires { &T::hit; }) d.internal("hit", &T::hit);
  describeSpread(d);
  d.internal("recoil", &T::recoil)
      .field("fireAnim", &T::fireAnim)
      .field("fireAnimSpeed", &T::fireAnimSpeed);
  describeMotionsAndRounds(d);
  if (magazine == Magazine::with) d.field("clipShell", &T::clipShell);
  d.internal("nextField", &T::nextField)
      .internal("weaponnextfield", &T::weaponnextfield)
      .internal("wantedrotation", &T::wantedrotation);
  describeState(d);
}

}  // namespace gunsim
