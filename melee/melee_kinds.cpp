#include "melee/melee_kinds.h"

#include "melee/blast_fuse.h"
#include "melee/grenade_pickup.h"
#include "melee/knife.h"
#include "melee/melee_weapon.h"
#include "melee/training_dummy.h"
#include "melee/weapon_rack.h"
#include "platform/level/kinds.h"

namespace gunsim {

void addMeleeKinds(Kinds& kinds) {
  kinds.add<knife>();
  kinds.add<meleeWeapon>();
  kinds.add<TrainingDummy>();
  kinds.add<WeaponRack>();
  kinds.add<GrenadePickup>();
  kinds.add<BlastFuse>();
}

}  // namespace gunsim
