#pragma once

#include "firearms/kept_range_gun.h"
#include "firearms/range_gun.h"
#include "flow/game_play_script.h"

namespace gunsim {

/// The gun the range shows (its one active entry), or null.
inline Object* shownGunObject(const GamePlayScript& range) {
  for (const Ref<Object>& gun : range.Guns) {
    if (gun && gun->activeSelf()) return gun.get();
  }
  return nullptr;
}

/// The range weapon of the gun the range shows, or null.
inline RangeGun* shownGun(const GamePlayScript& range) {
  Object* gun = shownGunObject(range);
  return gun != nullptr ? findRangeGun(*gun) : nullptr;
}

/// The same for what asks on every frame: the weapon is kept in `kept` and
/// looked for again only when the shown gun changes.
inline RangeGun* shownGun(const GamePlayScript& range, KeptRangeGun& kept) {
  Object* gun = shownGunObject(range);
  return gun != nullptr ? kept.of(*gun) : nullptr;
}

}  // namespace gunsim
