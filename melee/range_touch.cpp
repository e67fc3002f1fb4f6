/*
 * The held fire input is tested first, so the ray is cast only in frames where a touch is possible
 * at all.
 */
#include "melee/range_touch.h"

#include "firearms/range_firearm.h"
#include "firearms/touch_ray.h"
#include "flow/names.h"
#include "platform/core/world.h"

namespace gunsim {

bool touchingTrigger(World& world, TouchRay& touch) {
  if (!world.input().fireInput()) return false;
  auto hit = touch.cast(world, world.input().pointer(), RangeFirearm::kTouchReach);
  return hit && hit->tag == kGunTriggerTag;
}

}  // namespace gunsim
