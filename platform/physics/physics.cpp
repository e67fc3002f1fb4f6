#include "platform/physics/physics.h"

namespace gunsim {

void Physics::step(World&, double) {}

}  // namespace gunsim
