#pragma once

#include <cstdint>
#include <string>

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
class Template;
struct AnimClip;
struct Sound;
template <class T>
class Describe;

/// The grenade on the range. A touch on the grenade in the hand throws it:
/// the throw sound and motion play, and `ejectdelay` later the hand lets go
/// of a live grenade (`projectile`, which carries its own fuse) that flies
/// downrange at `throwVelocity`; the next grenade is in the hand
/// `nextGrenadeDelay` after that, while any are left. The grenades left are
/// saved under "GunBullets" followed by `GunNum` and shown on the round
/// counter; K hands out `capacity` again.
class RangeGrenade final : public Component, public RangeGun {
 public:
  static constexpr const char* kKind = "RangeGrenade";
  static void describe(Describe<RangeGrenade>& d);

  std::int32_t GunNum = 0;               ///< names the saved count; the place in the range list
  std::int32_t capacity = 5;             ///< grenades that K hands out
  const Template* projectile = nullptr;  ///< the live grenade; carries a RigidBody
  Ref<Object> throwobject;               ///< the grenade in the hand, hidden while none is
  Ref<AudioSource> myAudioSource;        ///< plays `throwSound`
  const Sound* throwSound = nullptr;
  const AnimClip* throwAnim = nullptr;
  float ejectdelay = 0.25f;                     ///< seconds from the touch to the release
  glm::vec3 throwVelocity{0.0f, 4.0f, -12.0f};  ///< world units per second at the release
  float nextGrenadeDelay = 0.5f;                ///< seconds from a release to the next in hand
  std::int32_t grenadesLeft = 0;                ///< internal: read from the saved count
  bool throwing = false;             ///< internal: from a touch until the next is in hand
  Ref<AnimationPlayer> myanimation;  ///< internal

  void created() override;
  void activated() override;
  void tick() override;
  /// Why level data for the grenade cannot work, or "".
  [[nodiscard]] std::string check() const override;

  [[nodiscard]] std::int32_t loadedRounds() const override { return grenadesLeft; }
  /// Hands out `capacity` grenades and saves them.
  void reloadbullets() override;

 private:
  Sequence throwone();
  [[nodiscard]] std::string countKey() const;
  void saveCount();
  TouchRay touch_;
};

}  // namespace gunsim
