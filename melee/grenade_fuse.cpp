/*
 * Arms one delayed call at the start, which puts the explosion where the grenade is and then
 * removes the grenade.
 */
#include "melee/grenade_fuse.h"

#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void GrenadeFuse::describe(Describe<GrenadeFuse>& d) {
  d.field("fuse", &GrenadeFuse::fuse)
      .field("explosion", &GrenadeFuse::explosion)
      .operation("explode", &GrenadeFuse::explode);
}

std::string GrenadeFuse::check() const {
  return explosion == nullptr ? "'explosion' is required" : "";
}

void GrenadeFuse::started() {
  armCall("explode", fuse);
}

void GrenadeFuse::explode() {
  world().clone(*explosion, object().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // The root is destroyed, so a fuse sitting on a child part takes the parts above it along.
  world().destroy(object().root());
}

}  // namespace gunsim
