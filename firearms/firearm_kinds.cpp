#include "firearms/firearm_kinds.h"

#include "platform/level/kinds.h"

namespace gunsim {

void addFirearmKinds(Kinds&) {}

}  // namespace gunsim
