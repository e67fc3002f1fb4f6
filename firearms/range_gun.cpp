/*
 * Looks up a gun's range weapon by kind name; the earliest listed kind wins.
 */
#include "firearms/range_gun.h"

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace gunsim {

RangeGun* findRangeGun(const Object& gun) {
  for (std::string_view kind : RangeGun::kKindOrder) {
    // A null from get stays null through dynamic_cast, so the search goes on.
    if (auto* found = dynamic_cast<RangeGun*>(gun.get(kind))) return found;
  }
  return nullptr;
}

}  // namespace gunsim
