#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace gunsim {

class AnimationPlayer;
class AudioSource;
class Object;
class Template;
class WeaponInventory;
struct Sound;
template <class T>
class Describe;

/// The player's grenade arm: "throwstuff" throws one grenade. The arm plays
/// its "throwAnim" with the throw sound; the grenade in the hand goes at the
/// release, `ejectdelay` later, when a grenade is cloned at the arm's pose,
/// taken from the inventory and pushed up and forward in its own axes on the
/// frame after. The release must come before the clip ends: whoever shows
/// the arm hides it again when "throwAnim" is over.
class ThrowingArm final : public Component {
 public:
  static constexpr const char* kKind = "ThrowingArm";
  static void describe(Describe<ThrowingArm>& d);

  /// The arm's clip of a throw.
  static constexpr const char* kThrowClip = "throwAnim";

  float throwforce = 200.0f;             ///< the push forward; a quarter of it goes up
  float ejectdelay = 0.4f;               ///< seconds from the start of a throw to the release
  const Template* projectile = nullptr;  ///< the thrown grenade; carries a RigidBody
  const Sound* throwSound = nullptr;
  Ref<AudioSource> myAudioSource;    ///< plays `throwSound`
  Ref<Object> throwobject;           ///< the grenade in the hand
  Ref<WeaponInventory> inventory;    ///< pays one grenade per release; may be none
  Ref<AnimationPlayer> myanimation;  ///< internal: the player on the arm's own object

  void created() override;
  void activated() override;
  [[nodiscard]] std::string check() const override;

  /// One throw.
  void throwstuff();

 private:
  Sequence release(float waitTime);
};

}  // namespace gunsim
