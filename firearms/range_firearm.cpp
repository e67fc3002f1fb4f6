/*
 * Keeps the loaded count in the preferences under the gun's own key and drives the gun from
 * activation and the frame tick. The count is read only while the gun has not started, so
 * activated has to come before started. Guns with the same GunNum share one saved count.
 */
#include "firearms/range_firearm.h"

#include <utility>

#include "firearms/round_count.h"
#include "flow/names.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/world.h"

namespace gunsim {

std::string RangeFirearm::roundsKey() const {
  return gunBulletsKey(GunNum);
}

void RangeFirearm::activated() {
  returnToRest();
  if (!hasStarted()) currentammo = savedRounds();
  activationStep();
}

void RangeFirearm::activationStep() {
  if (currentammo <= 0) reload();
}

void RangeFirearm::started() {
  // The saved rounds were read when the gun first became active.
  myanimation->stop();
  onstart();
}

void RangeFirearm::tick() {
  const bool keyFirst = refillKeyFirst();
  if (keyFirst) refillKeyStep();
  displayStep();
  emptyClipStep();
  touchStep();
  if (!keyFirst) refillKeyStep();
}

void RangeFirearm::touchStep() {
  World& w = world();
  if (isreloading || !canfire || !w.input().fireInput()) return;
  auto found = touch_.cast(w, w.input().pointer(), kTouchReach);
  // A miss resets hit, so no earlier tag lingers. Moving the value out leaves found engaged, so
  // the test below still tells a hit from a miss.
  hit = std::move(found).value_or(RayHit{});
  if (!found) return;
  if (hit.tag == kGunTriggerTag) fire();
  if (hit.tag == kGunReloadTag) reload();
}

void RangeFirearm::refillKeyStep() {
  if (world().input().keyPressed(kReloadKey)) reloadbullets();
}

void RangeFirearm::reloadbullets() {
  Prefs& prefs = world().prefs();
  prefs.setInt(roundsKey(), clipSize);
  // Reading the count back puts clipSize through the same saneRounds check as other saved counts.
  currentammo = savedRounds();
  myanimation->stop();
  onstart();
}

std::int32_t RangeFirearm::savedRounds() const {
  return saneRounds(world().prefs().getInt(roundsKey()), roundsKey(), world().log());
}

void RangeFirearm::refill() {
  world().prefs().setInt(roundsKey(), clipSize);
  reloadbullets();
}

void RangeFirearm::saveRounds() {
  world().prefs().setInt(roundsKey(), currentammo);
}

}  // namespace gunsim
