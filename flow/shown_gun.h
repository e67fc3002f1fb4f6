#pragma once

#include "firearms/range_gun.h"
#include "flow/game_play_script.h"

namespace gunsim {

/// The range weapon of the gun the range shows (its one active entry), or null.
inline RangeGun* shownGun(const GamePlayScript& range) {
  for (const Ref<Object>& gun : range.Guns) {
    if (gun && gun->activeSelf()) return findRangeGun(*gun);
  }
  return nullptr;
}

}  // namespace gunsim
