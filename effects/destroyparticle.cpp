/*
 * Schedules the removal of its object once, on starting, with a fixed delay, so describe() has
 * nothing to list.
 */
#include "effects/destroyparticle.h"

#include "platform/core/world.h"
#include "platform/level/describe.h"

namespace gunsim {

namespace {
constexpr float kLifeSeconds = 5.0f;
}

void Destroyparticle::describe(Describe<Destroyparticle>&) {}

void Destroyparticle::started() {
  world().destroy(object(), kLifeSeconds);
}

}  // namespace gunsim
