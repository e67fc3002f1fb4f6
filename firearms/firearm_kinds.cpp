/*
 * Adds the range and gallery firearm kinds to the registry the caller passes in, along with the
 * launch, shot-casting and hit-surface components they are listed beside. Shared bases such as
 * RangeFirearm and MachineGun are not added themselves; they come in through the kinds built on
 * them. RangeBat and RangeGrenade, which findRangeGun also looks for, are not added here.
 */
#include "firearms/firearm_kinds.h"

#include "firearms/ak47_gs.h"
#include "firearms/barrel_launch.h"
#include "firearms/generic_shooter_gp.h"
#include "firearms/generic_shooter_gs.h"
#include "firearms/hit_surface.h"
#include "firearms/m4a1_gs.h"
#include "firearms/machinegun_gp.h"
#include "firearms/machinegun_gs.h"
#include "firearms/revolver_gp.h"
#include "firearms/revolver_gs.h"
#include "firearms/shot_caster.h"
#include "firearms/shotgun_gp.h"
#include "firearms/shotgun_gs.h"
#include "firearms/slugger_gp.h"
#include "firearms/slugger_gs.h"
#include "firearms/thumper_gp.h"
#include "firearms/thumper_gs.h"
#include "platform/level/kinds.h"

namespace gunsim {

void addFirearmKinds(Kinds& kinds) {
  kinds.add<genericShooterGP>();
  kinds.add<genericShooterGS>();
  kinds.add<AK47GS>();
  kinds.add<M4A1GS>();
  kinds.add<machinegunGP>();
  kinds.add<machinegunGS>();
  kinds.add<revolverGP>();
  kinds.add<revolverGS>();
  kinds.add<shotgunGP>();
  kinds.add<shotgunGS>();
  kinds.add<sluggerGP>();
  kinds.add<sluggerGS>();
  kinds.add<ThumperGP>();
  kinds.add<ThumperGS>();
  kinds.add<BarrelLaunch>();
  kinds.add<ShotCaster>();
  kinds.add<HitSurface>();
}

}  // namespace gunsim
