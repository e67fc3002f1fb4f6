#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace gunsim {

class AnimationPlayer;
class AudioSource;
class MeleeHitCaster;
class Object;
struct AnimClip;
struct Sound;
template <class T>
class Describe;

/// A plain melee weapon: "melee" attacks with a random clip and the attack
/// sound, and the hit caster strikes `firedelay` later. It has no frame of
/// its own; whatever holds it sends "melee".
class meleeWeapon final : public Component {
 public:
  static constexpr const char* kKind = "meleeWeapon";
  static void describe(Describe<meleeWeapon>& d);

  const Sound* attackSound = nullptr;
  Ref<AudioSource> myAudioSource;
  std::vector<const AnimClip*> attackAnims;
  Ref<Object> rayfirer;
  Ref<MeleeHitCaster> weaponfirer;   ///< internal
  Ref<AnimationPlayer> myanimation;  ///< internal
  float firedelay = 0.2f;            ///< seconds from the start of an attack to the strike

  void created() override;
  [[nodiscard]] std::string check() const override;

  void melee();
  Sequence firedelayed(float waitTime);
};

}  // namespace gunsim
