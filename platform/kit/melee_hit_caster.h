#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class AudioSource;
class Template;
struct Sound;
template <class T>
class Describe;

/// The strike of a melee weapon: short rays from this object along its facing
/// (-z), spread a little at random. Each struck rigid body is pushed along the
/// ray, the struck object and its ancestors are sent "Damage" with `damage`,
/// and `impact` is placed where the ray met it, facing back along the ray;
/// `voice` plays `hitSound` once for a strike that met something.
class MeleeHitCaster final : public Component {
 public:
  static constexpr const char* kKind = "MeleeHitCaster";
  static void describe(Describe<MeleeHitCaster>& d);

  float spread = 0.02f;              ///< sideways wander of a ray per unit of reach
  float damage = 50.0f;              ///< sent with "Damage"
  float reach = 2.0f;                ///< units
  float force = 500.0f;              ///< push on a struck body for one physics step
  std::int32_t projectileCount = 1;  ///< rays per strike
  const Template* impact = nullptr;  ///< placed at each hit; may be none
  const Sound* hitSound = nullptr;   ///< a strike that meets something; may be none
  Ref<AudioSource> voice;            ///< plays `hitSound`; may be none
  std::int32_t strikes = 0;          ///< internal: strikes so far
  std::int32_t hits = 0;             ///< internal: rays that met something

  [[nodiscard]] std::string check() const override;

  /// Casts the rays once.
  void strike();
};

}  // namespace gunsim
