/*
 * Arms a call by operation name on activation; when it falls due, the explosion is cloned unturned
 * and the object destroyed.
 */
#include "melee/blast_fuse.h"

#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

void BlastFuse::describe(Describe<BlastFuse>& d) {
  d.field("fuse", &BlastFuse::fuse)
      .field("explosion", &BlastFuse::explosion)
      .operation("blast", &BlastFuse::blast);
}

std::string BlastFuse::check() const {
  if (explosion == nullptr) return "'explosion' is required";
  if (fuse < 0.0f) return "'fuse' cannot be negative";
  return {};
}

void BlastFuse::activated() {
  // Activation can come more than once, so a pending call is dropped first: the countdown restarts
  // at the full `fuse`.
  cancelCalls("blast");
  armCall("blast", fuse);
}

void BlastFuse::blast() {
  World& w = world();
  w.clone(*explosion, object().position(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  w.destroy(object(), 0.0f);
}

}  // namespace gunsim
