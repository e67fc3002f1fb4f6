/*
 * Clones the projectile template at the world pose of `projectilePos` after the muzzle flash, and
 * instantiates the cycle for both controls.
 */
#include "firearms/slugger.h"

#include "firearms/range_firearm.h"
#include "firearms/showcase_firearm.h"
#include "platform/core/world.h"

namespace gunsim {

template <class Control>
void Slugger<Control>::afterFlash() {
  this->world().clone(*projectile, projectilePos->position(), projectilePos->rotation());
}

template class Slugger<RangeFirearm>;
template class Slugger<ShowcaseFirearm>;

}  // namespace gunsim
