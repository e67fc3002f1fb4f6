#include "firearms/firearm_kinds.h"

#include "firearms/generic_shooter_gp.h"
#include "platform/level/kinds.h"

namespace gunsim {

void addFirearmKinds(Kinds& kinds) { kinds.add<genericShooterGP>(); }

}  // namespace gunsim
