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
struct Sound;
template <class T>
class Describe;

/// The gallery's grenade arm: a throw every 3 s, the grenade in the hand hidden
/// from the start of the throw until its release `ejectdelay` later, when a
/// grenade is cloned at the arm's pose and pushed up and forward in its own
/// axes. The K key throws once more and so starts one more chain of throws
/// (at most eight chains stay pending).
class throwgrenadeGS final : public Component {
 public:
  static constexpr const char* kKind = "throwgrenadeGS";
  static void describe(Describe<throwgrenadeGS>& d);

  /// Seconds from activation to the first throw, and from a throw to the next.
  static constexpr float kFirstThrowSeconds = 1.0f;
  static constexpr float kThrowSeconds = 3.0f;
  /// The arm's clip of a throw.
  static constexpr const char* kThrowClip = "throwAnim";

  float throwforce = 200.0f;             ///< the push forward; a quarter of it goes up
  float ejectdelay = 1.0f;               ///< seconds from the start of a throw to the release
  float lastLaunch = 0.0f;               ///< internal, never read
  const Template* projectile = nullptr;  ///< the thrown grenade; carries a RigidBody
  const Sound* throwSound = nullptr;
  Ref<AudioSource> myAudioSource;    ///< plays `throwSound`
  Ref<Object> throwobject;           ///< the grenade in the hand
  Ref<AnimationPlayer> myanimation;  ///< internal: the player on the arm's own object

  void created() override;
  void activated() override;
  void tick() override;
  void deactivated() override;
  /// Why level data for the arm cannot work, or "".
  [[nodiscard]] std::string check() const override;

  /// One throw, and the next 3 s later.
  void throwstuff();
  /// Hides the grenade in the hand; `waitTime` seconds later shows it again and
  /// clones the thrown one, which is pushed on the frame after.
  Sequence throwprojectile(float waitTime);
};

}  // namespace gunsim
