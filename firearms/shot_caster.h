#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/physics/ray_hit.h"

namespace gunsim {

class AudioSource;
class Firearm;
class ParticleEmitter;
class Template;
struct Sound;
template <class T>
class Describe;

/// Beside a range gun's firearm component: sends each shot the gun takes down
/// the barrel. The barrel's line is the muzzle's +z where the muzzle is when
/// the shot is seen, so a gun knocked about by its recoil shoots where it
/// points. A shot is `projectilecount` rays (at least one), each up to `range`
/// units long: the whole shot strays from the barrel's line by up to
/// `inaccuracy` degrees and every projectile from the shot's line by up to
/// `spreadNormal` degrees, uniformly over the disc they span.
///
/// Where a ray lands it pushes the body struck with `force` at the point, for
/// `kBlowSeconds`; leaves a `mark` facing out of the surface, on what it
/// struck so that it moves with it; sends "Damage" with `damage` to what it
/// struck and above; puffs there; and on metal (a HitSurface) throws sparks
/// and plays the ricochet. A gun leaves at most `maxMarks` marks: the oldest
/// goes first. Its marks are put away when it is put away (Next), and what a
/// mark leaves or joins hears "marksMoved".
class ShotCaster final : public Component {
 public:
  static constexpr const char* kKind = "ShotCaster";
  static void describe(Describe<ShotCaster>& d);

  /// How long a shot's `force` acts on the body it strikes, seconds.
  static constexpr float kBlowSeconds = 0.01f;
  /// What a mark leaving or joining an object sends up from it.
  static constexpr const char* kMarksMoved = "marksMoved";

  const Template* mark = nullptr;    ///< left where a ray lands
  std::int32_t maxMarks = 40;        ///< marks this gun leaves at most, 1 or more
  Ref<ParticleEmitter> puff;         ///< may be none: moved to each hit to puff there
  std::int32_t puffParticles = 6;    ///< particles a hit puffs
  Ref<ParticleEmitter> sparks;       ///< may be none: moved to each hit on metal to spark there
  std::int32_t sparkParticles = 10;  ///< particles a hit on metal throws
  Ref<AudioSource> ricochetVoice;    ///< may be none: moved to a hit on metal to play `ricochet`
  const Sound* ricochet = nullptr;   ///< may be none: a shot ringing off metal

  std::int32_t hits = 0;  ///< internal: rays that struck something, since the scene began
  RayHit lastHit;         ///< internal: where the last ray that struck landed

  void created() override;
  void activated() override;
  void tick() override;
  void deactivated() override;
  /// Needs a firearm on its own object, a mark and room for one.
  [[nodiscard]] std::string check() const override;

 private:
  void castShot();
  void land(const RayHit& hit, const glm::vec3& direction);
  void leaveMark(Object& struck, const RayHit& hit);
  /// `direction` turned off its line by up to `degrees`, towards `right` and `up`.
  glm::vec3 stray(const glm::vec3& direction, float degrees, const glm::vec3& right,
                  const glm::vec3& up);

  Ref<Firearm> gun_;
  std::uint64_t seen_ = 0;          ///< the gun's shots already cast
  std::vector<Ref<Object>> marks_;  ///< the ring of marks left, `maxMarks` long
  std::size_t nextMark_ = 0;
};

}  // namespace gunsim
