#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/game_time.h"
#include "platform/core/random.h"

namespace gunsim {

template <class T>
class Describe;

/// One live particle, in world space: it leaves the emitter and does not
/// follow it afterwards.
struct Particle {
  glm::vec3 position{0.0f};  ///< now, world units
  float size = 0.0f;         ///< now, diameter in units
  glm::vec4 color{1.0f};     ///< now, alpha included
  glm::vec3 origin{0.0f};    ///< where it was emitted
  glm::vec3 launch{0.0f};    ///< its velocity at emission, units per second
  Micros born = 0;           ///< game time of its emission
};

/// Puffs of smoke and sparks: particles leave the object's position within a
/// cone about its local +z, fall with gravity, grow from `startSize` to
/// `endSize` and blend from `startColor` to `endColor` over their lifetime,
/// then go. Each tick sets them where they are at the frame's time. At most
/// `maxParticles` live at once; an emission beyond that is dropped. Hiding the
/// object clears them.
///
/// With `collide` set, a particle that meets a collider on its way between two
/// frames stops there and goes, and every component of the emitter's own
/// object with an operation `kCollisionOperation` hears of it, with the name of
/// the object struck.
class ParticleEmitter final : public Component {
 public:
  static constexpr const char* kKind = "ParticleEmitter";
  static void describe(Describe<ParticleEmitter>& d);

  /// The operation that hears of a particle's collision: one text argument,
  /// the struck object's name.
  static constexpr const char* kCollisionOperation = "OnParticleCollision";

  std::int32_t maxParticles = 50;  ///< live at once, 0 or more
  float lifetime = 1.0f;           ///< seconds each particle lives
  float startSpeed = 1.0f;         ///< units per second at emission
  float spread = 15.0f;            ///< half-angle of the cone, degrees (0..180)
  float gravity = 0.0f;            ///< pull as a multiple of world gravity (negative rises)
  float startSize = 0.1f;          ///< units
  float endSize = 0.3f;            ///< units
  glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  bool collide = false;    ///< particles stop at colliders, and the collision is reported
  std::int32_t burst = 0;  ///< particles emitted at once when it starts (an effect's puff)

  void created() override;
  void started() override;
  void tick() override;
  void deactivated() override;

  /// Emits `count` particles now, as many as the pool has room for; nothing
  /// while the object is hidden.
  void emit(int count);

  /// The live particles, oldest first, for the renderer.
  [[nodiscard]] std::span<const Particle> particles() const { return live_; }
  /// Puts these particles in place of the live ones, as they stand (a replay
  /// shows what an emitter held at a recorded moment).
  void restore(std::span<const Particle> particles) {
    live_.assign(particles.begin(), particles.end());
  }
  /// Particles emitted since the emitter was made; dropped emissions not counted.
  [[nodiscard]] std::uint64_t emitted() const { return emitted_; }

  /// Why level data for this emitter cannot work, or "".
  [[nodiscard]] std::string check() const override;

 private:
  void age(Particle& particle, double seconds) const;
  /// Whether the particle's way from `from` to where it is now meets a
  /// collider; if so the collision is reported.
  bool struck(const glm::vec3& from, const Particle& particle);

  std::vector<Particle> live_;
  std::uint64_t emitted_ = 0;
  // Its own stream: smoke must not shift the game's random draws.
  Random random_;
};

}  // namespace gunsim
