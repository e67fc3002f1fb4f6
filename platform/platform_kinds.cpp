/*
 * Registers a fixed list of component types, from sounds and colliders to on-screen controls, with
 * the registry the caller passes in. Each type is handed over as a template argument alone, with
 * no object made here, which is why every component's own header is included.
 */
#include "platform/platform_kinds.h"

#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/landing_sound.h"
#include "platform/audio/room_reverb.h"
#include "platform/kit/melee_hit_caster.h"
#include "platform/kit/movement_controller.h"
#include "platform/kit/throwing_arm.h"
#include "platform/kit/touch_button.h"
#include "platform/kit/weapon_inventory.h"
#include "platform/level/kinds.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_emitter.h"
#include "platform/ui/click_sound.h"
#include "platform/ui/control.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace gunsim {

// Keeps no state of its own, so a second call on the same registry repeats every add. A further
// component needs its include above and its own line here.
void addPlatformKinds(Kinds& kinds) {
  kinds.add<AudioSource>();
  kinds.add<AnimationPlayer>();
  kinds.add<Camera>();
  kinds.add<Mesh>();
  kinds.add<ParticleEmitter>();
  kinds.add<BoxCollider>();
  kinds.add<SphereCollider>();
  kinds.add<RigidBody>();
  kinds.add<Text>();
  kinds.add<Image>();
  kinds.add<Control>();
  kinds.add<WeaponInventory>();
  kinds.add<MovementController>();
  kinds.add<MeleeHitCaster>();
  kinds.add<ThrowingArm>();
  kinds.add<TouchButton>();
  kinds.add<ClickSound>();
  kinds.add<RoomReverb>();
  kinds.add<LandingSound>();
}

}  // namespace gunsim
