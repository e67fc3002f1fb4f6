#pragma once

#include <cstddef>

#include "firearms/range_gun.h"
#include "platform/core/ref.h"

namespace gunsim {

/// The range weapon on one gun object, as `findRangeGun` finds it, kept from
/// frame to frame: looked for again only when asked of another object, or once
/// components joined the object since. An object that went away is never
/// taken for a new one that came to stand at its address.
class KeptRangeGun {
 public:
  [[nodiscard]] RangeGun* of(Object& gun);

 private:
  Ref<Object> gun_;
  std::size_t components_ = 0;
  RangeGun* found_ = nullptr;
};

}  // namespace gunsim
