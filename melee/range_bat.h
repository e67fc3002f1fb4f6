#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "firearms/range_gun.h"
#include "firearms/touch_ray.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace gunsim {

class AnimationPlayer;
class AudioSource;
class Object;
struct AnimClip;
struct Sound;
template <class T>
class Describe;

/// The bat on the range. A touch on it swings it (a clip and a sound drawn at
/// random, as in the gallery) whenever no swing plays; `strikeDelay` into
/// the swing, whatever stands within `reach` in front of the bat is pushed
/// away from it and receives "Damage"; never the bat's own parts, but a body
/// placed with it (a dummy shown only with the bat) is struck. It counts nothing, so the round
/// counter stays empty, and K has nothing to refill.
class RangeBat final : public Component, public RangeGun {
 public:
  static constexpr const char* kKind = "RangeBat";
  static void describe(Describe<RangeBat>& d);

  Ref<AudioSource> swingAudioSource;
  std::vector<const Sound*> swingSounds;
  std::vector<const AnimClip*> swingAnims;
  float reach = 2.0f;                   ///< units from the bat's origin
  glm::vec3 facing{0.0f, 0.0f, -1.0f};  ///< world direction the bat strikes toward
  float force = 500.0f;                 ///< push on each body struck, for one physics step
  float damage = 50.0f;                 ///< sent with "Damage" to each object struck
  float strikeDelay = 0.15f;            ///< seconds from the start of a swing to the strike
  Ref<AnimationPlayer> myanimation;     ///< internal: the player on the bat's own object

  void created() override;
  void tick() override;
  /// Why level data for the bat cannot work, or "".
  [[nodiscard]] std::string check() const override;

  [[nodiscard]] std::int32_t loadedRounds() const override { return 0; }
  void reloadbullets() override {}
  [[nodiscard]] bool showsCount() const override { return false; }

  /// One swing, and its strike `strikeDelay` later.
  void swing();

 private:
  Sequence strike(float delay);
  /// Whether `o` is part of the bat: its own object or below it, without a
  /// body of its own.
  [[nodiscard]] bool ownPart(const Object& o) const;
  TouchRay touch_;
};

}  // namespace gunsim
