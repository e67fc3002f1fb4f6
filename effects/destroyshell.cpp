/*
 * Schedules the removal of its casing once, on starting; the delay is a constant, so no field is
 * described.
 */
#include "effects/destroyshell.h"

#include "platform/core/world.h"
#include "platform/level/describe.h"

namespace gunsim {

namespace {
constexpr float kLifeSeconds = 1.0f;
}

void destroyshell::describe(Describe<destroyshell>&) {}

void destroyshell::started() {
  world().destroy(object(), kLifeSeconds);
}

}  // namespace gunsim
