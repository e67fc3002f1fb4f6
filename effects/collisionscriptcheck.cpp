/*
 * Hooks into the particle emitter's collision operation, under the name the emitter itself
 * defines, and writes each string it is given as one log line.
 */
#include "effects/collisionscriptcheck.h"

#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/render/particle_emitter.h"

namespace gunsim {

void collisionscriptcheck::describe(Describe<collisionscriptcheck>& d) {
  d.operation(ParticleEmitter::kCollisionOperation, &collisionscriptcheck::OnParticleCollision);
}

void collisionscriptcheck::OnParticleCollision(std::string other) {
  world().log().line(std::move(other));
}

}  // namespace gunsim
