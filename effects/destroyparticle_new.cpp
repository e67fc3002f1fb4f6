/*
 * Schedules the removal of its object once, on starting, with the delay taken from the described
 * field `destime`.
 */
#include "effects/destroyparticle_new.h"

#include "platform/core/world.h"
#include "platform/level/describe.h"

namespace gunsim {

void DestroyparticleNew::describe(Describe<DestroyparticleNew>& d) {
  d.field("destime", &DestroyparticleNew::destime);
}

void DestroyparticleNew::started() {
  world().destroy(object(), destime);
}

}  // namespace gunsim
