/*
 * Builds the look once at start and hangs it under the flash object, whose pose it then follows.
 */
#include "effects/muzzle_flash.h"

#include "platform/core/object.h"
#include "platform/core/template.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void MuzzleFlash::describe(Describe<MuzzleFlash>& d) {
  d.field("flash", &MuzzleFlash::flash).field("look", &MuzzleFlash::look);
}

std::string MuzzleFlash::check() const {
  if (flash == nullptr) return "'flash' is required";
  if (look == nullptr) return "'look' is required";
  return {};
}

void MuzzleFlash::started() {
  // Tests for itself what check() reports, so an empty reference builds nothing.
  if (flash == nullptr || look == nullptr) return;
  flash->addChild(look->build(world()));
}

}  // namespace gunsim
