#include "melee/melee_kinds.h"

#include "melee/baseballbat_gs.h"
#include "melee/grenade_fuse.h"
#include "melee/grenade_pickup.h"
#include "melee/knife.h"
#include "melee/melee_weapon.h"
#include "melee/range_bat.h"
#include "melee/range_grenade.h"
#include "melee/throwgrenade_gs.h"
#include "melee/training_dummy.h"
#include "melee/weapon_rack.h"
#include "platform/level/kinds.h"

namespace gunsim {

void addMeleeKinds(Kinds& kinds) {
  kinds.add<baseballbatGS>();
  kinds.add<throwgrenadeGS>();
  kinds.add<RangeBat>();
  kinds.add<RangeGrenade>();
  kinds.add<GrenadeFuse>();
  kinds.add<knife>();
  kinds.add<meleeWeapon>();
  kinds.add<TrainingDummy>();
  kinds.add<WeaponRack>();
  kinds.add<GrenadePickup>();
}

}  // namespace gunsim
