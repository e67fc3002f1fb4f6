/*
 * Turns each hit into a short timed sequence that shows an object, waits and hides it again; the
 * amount of damage plays no part.
 */
#include "flow/hit_lamp.h"

#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void HitLamp::describe(Describe<HitLamp>& d) {
  d.field("flash", &HitLamp::flash)
      .field("flashSeconds", &HitLamp::flashSeconds)
      .operation("Damage", &HitLamp::Damage)
      .operation("putBack", &HitLamp::putBack);
}

std::string HitLamp::check() const {
  return flash == nullptr ? "'flash' is required" : "";
}

// Starts dark whatever state the level gave the object. No null test is made here because `check`
// requires `flash`.
void HitLamp::activated() {
  flash->setActive(false);
}

void HitLamp::Damage(float) {
  start(showFlash());
}

void HitLamp::putBack() {
  flash->setActive(false);
}

Sequence HitLamp::showFlash() {
  flash->setActive(true);
  co_await seconds(flashSeconds);
  flash->setActive(false);
}

}  // namespace gunsim
