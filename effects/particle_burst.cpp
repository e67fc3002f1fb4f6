/*
 * Fires a single burst at start through the ParticleEmitter on the same object.
 */
#include "effects/particle_burst.h"

#include "platform/level/describe.h"
#include "platform/render/particle_emitter.h"

namespace gunsim {

void ParticleBurst::describe(Describe<ParticleBurst>& d) {
  d.field("count", &ParticleBurst::count);
}

void ParticleBurst::started() {
  // The emitter is used untested, so this relies on check() having passed.
  get<ParticleEmitter>()->emit(count);
}

std::string ParticleBurst::check() const {
  if (get<ParticleEmitter>() == nullptr) return "a particle burst needs a ParticleEmitter";
  if (count < 0) return "a particle burst's count cannot be negative";
  return {};
}

}  // namespace gunsim
