#include "melee/melee_kinds.h"

#include "melee/baseballbat_gs.h"
#include "melee/throwgrenade_gs.h"
#include "platform/level/kinds.h"

namespace gunsim {

void addMeleeKinds(Kinds& kinds) {
  kinds.add<baseballbatGS>();
  kinds.add<throwgrenadeGS>();
}

}  // namespace gunsim
