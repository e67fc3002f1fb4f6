#pragma once

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/sequence.h"

namespace gunsim {

class AnimationPlayer;
class AudioSource;
class Camera;
class MeleeHitCaster;
class MovementController;
class Object;
class WeaponInventory;
struct AnimClip;
struct Sound;
template <class T>
class Describe;

/// The first-person knife: swings with grip A or B while "Fire1" is held and
/// strikes 0.3 s into each swing, switches grip while "Aim" is held, hands
/// over to the grenade arm on "ThrowGrenade" (once a second at most), sways
/// into its running pose while the player runs, and eases both cameras back
/// to their normal field of view.
class knife final : public Component {
 public:
  static constexpr const char* kKind = "knife";
  static void describe(Describe<knife>& d);

  /// Seconds from the start of a swing to its strike.
  static constexpr float kStrikeDelay = 0.3f;
  /// Seconds that must pass after the inventory's last throw.
  static constexpr float kThrowGap = 1.0f;

  glm::vec3 normalposition{0.0f};
  float speed = 2.0f;  ///< units per second of the pose's motion
  Ref<Object> player;  ///< carries the WeaponInventory and the MovementController
  Ref<AudioSource> myAudioSource;
  Ref<AudioSource> fireAudioSource;
  std::vector<const Sound*> fireSounds;
  const Sound* readySound = nullptr;
  std::vector<const AnimClip*> fireAnimsA;
  std::vector<const AnimClip*> fireAnimsB;
  const AnimClip* hideA = nullptr;
  const AnimClip* hideB = nullptr;
  const AnimClip* readytoA = nullptr;
  const AnimClip* readytoB = nullptr;  ///< not read
  const AnimClip* switchA = nullptr;
  const AnimClip* switchB = nullptr;
  float normalFOV = 65.0f;        ///< degrees
  float weaponnormalFOV = 32.0f;  ///< degrees
  bool isA = true;                ///< internal: the grip
  float fireAnimSpeed = 1.1f;     ///< not read
  float inaccuracy = 0.02f;
  float force = 500.0f;
  float damage = 50.0f;
  float range = 2.0f;
  glm::vec3 retractPos{0.0f};
  bool retract = false;  ///< internal: a grenade is being thrown
  Ref<Object> rayfirer;
  Ref<Object> grenadethrower;
  glm::vec3 wantedrotation{0.0f};  ///< internal: Euler degrees
  float runXrotation = 20.0f;
  float runYrotation = 0.0f;
  glm::vec3 runposition{0.0f};
  Ref<MeleeHitCaster> weaponfirer;  ///< internal
  Ref<WeaponInventory> inventory;   ///< internal
  Ref<Camera> weaponcamera;
  Ref<MovementController> playercontrol;  ///< internal
  Ref<AnimationPlayer> myanimation;       ///< internal

  void created() override;
  void started() override;
  void tick() override;
  [[nodiscard]] std::string check() const override;

  void onstart();
  void fire();
  void doswitch();
  void doRetract();
  void doNormal();
  Sequence firedelayed(float waitTime);
  Sequence setThrowGrenade();
};

}  // namespace gunsim
