/*
 * Runs a pool of particles: emit() adds to it, tick() drops the expired ones and moves the rest,
 * and the collision path removes those that hit something. A particle keeps only its launch state
 * and birth time as its source of truth; age() works out position, size and colour from them. The
 * random stream is seeded in created(), which has to come before the first emission, including the
 * burst in started().
 */
#include "platform/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/world.h"
#include "platform/level/component_type.h"
#include "platform/level/describe.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"

namespace gunsim {

void ParticleEmitter::describe(Describe<ParticleEmitter>& d) {
  d.field("maxParticles", &ParticleEmitter::maxParticles)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("startSpeed", &ParticleEmitter::startSpeed)
      .field("spread", &ParticleEmitter::spread)
      .field("gravity", &ParticleEmitter::gravity)
      .field("startSize", &ParticleEmitter::startSize)
      .field("endSize", &ParticleEmitter::endSize)
      .field("startColor", &ParticleEmitter::startColor)
      .field("endColor", &ParticleEmitter::endColor)
      .field("collide", &ParticleEmitter::collide)
      .field("burst", &ParticleEmitter::burst)
      .operation("emit", &ParticleEmitter::emit);
}

void ParticleEmitter::created() {
  random_.seed(object().id());
}

void ParticleEmitter::started() {
  if (burst > 0) emit(burst);
}

void ParticleEmitter::emit(int count) {
  if (!activeInScene()) return;
  // The pool can already hold more than maxParticles, for instance after restore(), so room is
  // kept from going negative; std::clamp needs its upper bound at or above 0. With 45 live of 50,
  // a count of 10 makes 5.
  const int room = std::max(0, maxParticles - static_cast<int>(live_.size()));
  const int made = std::clamp(count, 0, room);
  const glm::vec3 at = object().position();
  const glm::quat facing = object().rotation();
  // Even over the cone's cap: the cosine of the angle off +z is drawn uniformly.
  const float widest = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  for (int i = 0; i < made; ++i) {
    // With a spread of 60 degrees widest is 0.5, so a draw of 0.5 gives a cosine of 0.75, about 41
    // degrees off the axis.
    const float cosOff = 1.0f + (widest - 1.0f) * random_.u();
    const float sinOff = std::sqrt(std::max(0.0f, 1.0f - cosOff * cosOff));
    const float around = glm::two_pi<float>() * random_.u();
    const glm::vec3 direction{sinOff * std::cos(around), sinOff * std::sin(around), cosOff};
    Particle p;
    p.origin = at;
    p.launch = facing * direction * startSpeed;
    p.born = world().now();
    // Fills in position, size and colour at once, so the particle can be drawn before the next
    // tick, and gives the first collision test its starting point.
    age(p, 0.0);
    live_.push_back(p);
  }
  emitted_ += static_cast<std::uint64_t>(made);
}

void ParticleEmitter::tick() {
  const Micros now = world().now();
  const Micros life = toMicros(lifetime);
  // Expired particles go first, so they are neither moved nor tested for a collision. A lifetime
  // of 0 ends a particle at the next tick.
  std::erase_if(live_, [&](const Particle& p) { return now - p.born >= life; });
  if (!collide) {
    for (Particle& p : live_) age(p, toSeconds(now - p.born));
    return;
  }
  std::erase_if(live_, [&](Particle& p) {
    // Read before age() overwrites it: the two positions bound the stretch covered since the last
    // tick.
    const glm::vec3 from = p.position;
    age(p, toSeconds(now - p.born));
    return struck(from, p);
  });
}

bool ParticleEmitter::struck(const glm::vec3& from, const Particle& p) {
  const glm::vec3 way = p.position - from;
  const float length = glm::length(way);
  // A particle that has not moved cannot strike anything, and its direction would be a division by
  // zero.
  if (length <= 0.0f) return false;
  const auto hit = world().physics().raycast(Ray{from, way / length}, length);
  if (!hit) return false;
  const std::string other = hit->object != nullptr ? hit->object->name() : std::string();
  for (std::size_t i = 0; i < object().components().size(); ++i) {
    Component& c = *object().components()[i];
    if (const OperationInfo* op = c.type().operation(kCollisionOperation)) {
      runOperation(*op, c, Arg{other});
    }
  }
  // The particle goes even when no component listens for the collision.
  return true;
}

void ParticleEmitter::deactivated() {
  live_.clear();
}

void ParticleEmitter::age(Particle& p, double seconds) const {
  // Placed from the launch rather than stepped, so frame lengths leave no drift.
  const auto t = static_cast<float>(seconds);
  const glm::vec3 pull{0.0f, -gravity * Physics::kGravity, 0.0f};
  p.position = p.origin + p.launch * t + 0.5f * pull * t * t;
  // With a lifetime of 2, a particle aged 0.5 is a quarter through, so a size going from 0.1 to
  // 0.3 stands at 0.15. A lifetime of 0 goes straight to the end values instead of dividing by
  // zero.
  const float through = lifetime > 0.0f ? std::clamp(t / lifetime, 0.0f, 1.0f) : 1.0f;
  p.size = glm::mix(startSize, endSize, through);
  p.color = glm::mix(startColor, endColor, through);
}

std::string ParticleEmitter::check() const {
  if (maxParticles < 0) return "maxParticles cannot be negative";
  if (burst < 0) return "burst cannot be negative";
  if (lifetime < 0.0f) return "a particle's lifetime cannot be negative";
  if (spread < 0.0f || spread > 180.0f) return "spread must lie between 0 and 180 degrees";
  return {};
}

}  // namespace gunsim
