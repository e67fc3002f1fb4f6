/*
 * Throws grenades from the hand on a touch and keeps the number left in the preferences under a
 * key made from GunNum. activated() loads the count and shows or hides the held grenade, tick()
 * handles reload and touch, and throwone() runs one throw from sound to next grenade. `throwing`
 * keeps throws from overlapping and tells reloadbullets() to leave the held object alone while one
 * is under way.
 */
#include "melee/range_grenade.h"

#include <algorithm>

#include "firearms/round_count.h"
#include "flow/names.h"
#include "melee/level_refusals.h"
#include "melee/range_touch.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/physics/rigid_body.h"

namespace gunsim {

void RangeGrenade::describe(Describe<RangeGrenade>& d) {
  d.field("GunNum", &RangeGrenade::GunNum)
      .field("capacity", &RangeGrenade::capacity)
      .field("projectile", &RangeGrenade::projectile)
      .field("throwobject", &RangeGrenade::throwobject)
      .field("myAudioSource", &RangeGrenade::myAudioSource)
      .field("throwSound", &RangeGrenade::throwSound)
      .field("throwAnim", &RangeGrenade::throwAnim)
      .field("ejectdelay", &RangeGrenade::ejectdelay)
      .field("throwVelocity", &RangeGrenade::throwVelocity)
      .field("nextGrenadeDelay", &RangeGrenade::nextGrenadeDelay)
      .internal("grenadesLeft", &RangeGrenade::grenadesLeft)
      .internal("throwing", &RangeGrenade::throwing)
      .internal("myanimation", &RangeGrenade::myanimation)
      .operation("reloadbullets", &RangeGrenade::reloadbullets);
}

std::string RangeGrenade::check() const {
  const auto* player = object().get<AnimationPlayer>();
  if (player == nullptr) return "a range grenade needs an AnimationPlayer";
  if (myAudioSource == nullptr) return "'myAudioSource' is required";
  if (throwSound == nullptr) return "'throwSound' is required";
  if (throwAnim == nullptr) return "'throwAnim' is required";
  if (auto why = heldRefusal("throwAnim", *throwAnim, *player); !why.empty()) return why;
  if (throwobject == nullptr) return "'throwobject' is required";
  if (auto why = hiddenRefusal("throwobject", *throwobject, object()); !why.empty()) return why;
  if (projectile == nullptr) return "'projectile' is required";
  // throwone() dereferences the clone's RigidBody without a test, so a template lacking one has to
  // be refused here.
  if (auto why = bodyRefusal("projectile", *projectile, world()); !why.empty()) return why;
  if (capacity < 0 || capacity > kMaxRounds) return "'capacity' is out of range";
  return {};
}

std::string RangeGrenade::countKey() const {
  return gunBulletsKey(GunNum);
}

void RangeGrenade::saveCount() {
  world().prefs().setInt(countKey(), grenadesLeft);
}

void RangeGrenade::created() {
  myanimation = get<AnimationPlayer>();
}

void RangeGrenade::activated() {
  // The stored count is read only before the first start; later activations go on with the count
  // in memory.
  if (!hasStarted()) {
    // A grenade count below none is damaged data: no grenade is left.
    grenadesLeft =
        std::max(0, saneRounds(world().prefs().getInt(countKey()), countKey(), world().log()));
  }
  // A throw cut short by putting the grenade away ends with the next in hand.
  throwing = false;
  throwobject->setActive(grenadesLeft > 0);
}

void RangeGrenade::tick() {
  // Reload is handled before the touch, so with an empty hand both in one frame refill and then
  // throw.
  if (world().input().keyPressed(kReloadKey)) reloadbullets();
  if (!throwing && grenadesLeft > 0 && touchingTrigger(world(), touch_)) start(throwone());
}

void RangeGrenade::reloadbullets() {
  grenadesLeft = capacity;
  saveCount();
  // During a throw the held object is left as it is; throwone() shows it at the end, since it
  // looks at the refilled count by then.
  if (!throwing) throwobject->setActive(true);
}

Sequence RangeGrenade::throwone() {
  throwing = true;
  // The grenade is taken off and the count saved before the first wait, so a throw cut short still
  // costs one.
  --grenadesLeft;
  saveCount();
  myAudioSource->clip = throwSound;
  myAudioSource->pitch = 0.9f + 0.1f * world().random().u();
  myAudioSource->play();
  myanimation->play(throwAnim->name);
  co_await seconds(ejectdelay);
  World& w = world();
  throwobject->setActive(false);
  // The clone is remembered by id, not by pointer, because it may be gone by the next frame.
  const std::uint64_t grenade =
      w.clone(*projectile, throwobject->position(), throwobject->rotation()).id();
  co_await nextFrame();
  if (Object* thrown = w.findLive(grenade)) {
    // A force for one physics step of this frame's length: the grenade leaves
    // the hand at `throwVelocity` whatever the frame rate.
    RigidBody& body = *thrown->get<RigidBody>();
    // Force times time over mass gives the speed: for 10 units per second, mass 0.5 and a frame of
    // 0.02 s, the force is 250, and 250 * 0.02 / 0.5 is 10 again. The lower bound keeps a zero
    // frame time from dividing by zero.
    body.addForce(throwVelocity * body.mass / std::max(w.deltaTime(), 1e-4f));
  }
  co_await seconds(nextGrenadeDelay);
  throwing = false;
  // The count is tested now, not at the start, so a reload made during the throw puts a grenade
  // back in hand.
  if (grenadesLeft > 0) throwobject->setActive(true);
}

}  // namespace gunsim
