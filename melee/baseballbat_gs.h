#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class AnimationPlayer;
class AudioSource;
struct AnimClip;
struct Sound;
template <class T>
class Describe;

/// The gallery's bat: it swings again and again, each time with a clip and a
/// sound drawn at random, a step every 0.1 s that skips its swing while a
/// clip still plays. The K key runs one more step, and so one more chain of
/// steps (at most eight chains stay pending).
class baseballbatGS final : public Component {
 public:
  static constexpr const char* kKind = "baseballbatGS";
  static void describe(Describe<baseballbatGS>& d);

  /// Seconds from activation to the first step, and from a step to the next.
  static constexpr float kFirstStepSeconds = 1.0f;
  static constexpr float kStepSeconds = 0.1f;

  float speed = 2.0f;
  Ref<AudioSource> myAudioSource;    ///< the ready sound
  Ref<AudioSource> fireAudioSource;  ///< the swing sound
  std::vector<const Sound*> fireSounds;
  const Sound* readySound = nullptr;
  std::vector<const AnimClip*> fireAnimsA;
  float fireAnimSpeed = 1.1f;
  float inaccuracy = 0.02f;
  float force = 500.0f;
  float damage = 50.0f;
  float range = 2.0f;
  const AnimClip* readyAnim = nullptr;
  const AnimClip* hideAnim = nullptr;
  glm::vec3 retractPos{0.0f};
  bool retract = false;              ///< internal: cleared by the ready step
  bool canfire = true;               ///< internal: set by the ready step
  Ref<AnimationPlayer> myanimation;  ///< internal: the player on the bat's own object

  void created() override;
  void activated() override;
  void started() override;
  void tick() override;
  void deactivated() override;
  /// Why level data for the bat cannot work, or "".
  [[nodiscard]] std::string check() const override;

  /// The ready step: sounds and clips stop, the ready sound and motion play.
  void onstart();
  /// One step: a swing unless a clip plays, and the next step 0.1 s later.
  void fire();
  /// Plays the hide motion.
  void doRetract();
  /// The ready step again.
  void doNormal();
};

}  // namespace gunsim
