/*
 * Adds the effect components to the Kinds it is given, one type per call, and keeps no state of
 * its own. Each type is a template argument, which is why every component's header is included
 * here. A new effect component needs both its include and its add line to join the others.
 */
#include "effects/effect_kinds.h"

#include "effects/camera_shake.h"
#include "effects/collisionscriptcheck.h"
#include "effects/damage_tally.h"
#include "effects/destroyparticle.h"
#include "effects/destroyparticle_new.h"
#include "effects/destroyshell.h"
#include "effects/displayparticle.h"
#include "effects/explosion_force.h"
#include "effects/flash_upright.h"
#include "effects/muzzle_flash.h"
#include "effects/projectile.h"
#include "effects/recoil_kick.h"
#include "platform/level/kinds.h"

namespace gunsim {

void addEffectKinds(Kinds& kinds) {
  kinds.add<destroyshell>();
  kinds.add<Destroyparticle>();
  kinds.add<DestroyparticleNew>();
  kinds.add<displayparticle>();
  kinds.add<displayparticle1>();
  kinds.add<collisionscriptcheck>();
  kinds.add<DamageTally>();
  kinds.add<explosionForce>();
  kinds.add<CameraShake>();
  kinds.add<Projectile>();
  kinds.add<RecoilKick>();
  kinds.add<MuzzleFlash>();
  kinds.add<FlashUpright>();
}

}  // namespace gunsim
