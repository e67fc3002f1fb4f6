#include "firearms/kept_range_gun.h"

namespace gunsim {

RangeGun* KeptRangeGun::of(Object& gun) {
  // Components join an object but never leave it before it goes: the same
  // live object with as many components still carries the same weapon.
  if (gun_.get() != &gun || gun.components().size() != components_) {
    gun_ = &gun;
    components_ = gun.components().size();
    found_ = findRangeGun(gun);
  }
  return found_;
}

}  // namespace gunsim
