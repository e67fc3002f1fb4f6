/*
 * Exposes the metal flag to level data as an ordinary field.
 */
#include "firearms/hit_surface.h"

#include "platform/level/describe.h"

namespace gunsim {

void HitSurface::describe(Describe<HitSurface>& d) {
  d.field("metal", &HitSurface::metal);
}

}  // namespace gunsim
