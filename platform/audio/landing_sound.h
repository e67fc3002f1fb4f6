#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/game_time.h"

namespace gunsim {

class AudioSource;
class Collider;
class RigidBody;
struct Sound;
template <class T>
class Describe;

/// The sound of a small body landing (a casing on the bench or the floor):
/// when the rigid body on its object meets a collider it was not touching the
/// step before, closing on it at `minSpeed` or faster, the AudioSource on its
/// object plays `sound` once, louder the faster it met. A bounce is a new
/// meeting; resting, rolling and sliding are silent.
class LandingSound final : public Component {
 public:
  static constexpr const char* kKind = "LandingSound";
  static void describe(Describe<LandingSound>& d);
  /// Landings closer together than this are heard as one (a tumble's flurry).
  static constexpr Micros kGap = 40'000;

  const Sound* sound = nullptr;
  float minSpeed = 0.6f;      ///< units per second into the surface; slower meetings are silent
  float fullSpeed = 4.0f;     ///< the speed heard at the source's full volume; slower is softer
  std::int32_t landings = 0;  ///< internal: sounds played so far

  void started() override;
  void tick() override;
  [[nodiscard]] std::string check() const override;

 private:
  // The body and the voice beside it, looked for again only once components
  // joined the object: they go with it, never before it.
  void findNeighbours();
  std::size_t neighboursSeen_ = 0;
  RigidBody* body_ = nullptr;
  AudioSource* voice_ = nullptr;
  std::vector<const Collider*> touching_;
  glm::vec3 lastVelocity_{0.0f};
  Micros lastLanding_ = -kGap;
};

}  // namespace gunsim
