/*
 * Adds five component types to the table the caller passes in; it changes that table in place and
 * keeps no state.
 */
#include "melee/melee_kinds.h"

#include "melee/baseballbat_gs.h"
#include "melee/grenade_fuse.h"
#include "melee/range_bat.h"
#include "melee/range_grenade.h"
#include "melee/throwgrenade_gs.h"
#include "platform/level/kinds.h"

namespace gunsim {

void addMeleeKinds(Kinds& kinds) {
  kinds.add<baseballbatGS>();
  kinds.add<throwgrenadeGS>();
  kinds.add<RangeBat>();
  kinds.add<RangeGrenade>();
  kinds.add<GrenadeFuse>();
}

}  // namespace gunsim
