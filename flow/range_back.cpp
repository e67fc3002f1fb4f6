#include "flow/range_back.h"

#include "flow/names.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"

namespace gunsim {

void RangeBack::describe(Describe<RangeBack>& d) {
  d.operation("Back", &RangeBack::Back);
}

void RangeBack::Back() {
  // "CurrentGun" already names the range's gun: the gallery picks it up.
  world().prefs().setInt(kBackFromRangeKey, 1);
  world().loadScene(kGunSelectionScene);
}

}  // namespace gunsim
