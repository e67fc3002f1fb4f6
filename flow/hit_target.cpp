/*
 * Keeps a running count and sum of the damage received since the last reset, and runs a timed
 * sequence to light the flash on a hit.
 */
#include "flow/hit_target.h"

#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void HitTarget::describe(Describe<HitTarget>& d) {
  d.field("flash", &HitTarget::flash)
      .field("flashSeconds", &HitTarget::flashSeconds)
      .internal("hits", &HitTarget::hits)
      .internal("taken", &HitTarget::taken)
      .operation("Damage", &HitTarget::Damage)
      .operation("putBack", &HitTarget::putBack);
}

void HitTarget::activated() {
  if (flash != nullptr) flash->setActive(false);
}

void HitTarget::Damage(float amount) {
  ++hits;
  taken += amount;
  // A target without a flash still counts its hits; this test is also what lets `showFlash` use
  // the pointer unguarded.
  if (flash != nullptr) start(showFlash());
}

void HitTarget::putBack() {
  hits = 0;
  taken = 0.0f;
  if (flash != nullptr) flash->setActive(false);
}

Sequence HitTarget::showFlash() {
  flash->setActive(true);
  co_await seconds(flashSeconds);
  flash->setActive(false);
}

}  // namespace gunsim
