#pragma once

#include <cstdint>
#include <string>

#include "effects/pose_offset.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class Firearm;
template <class T>
class Describe;

/// Beside a gun: every shot it takes kicks it up and back on a damped spring
/// that brings it home, tips the main camera by a share of the climb, and
/// sends a short pulse to the device's vibrator unless the player turned
/// that off. The kick is the gun's own `recoil`, or this component's where
/// the gun's record keeps none (the generic shooters' stays at 0).
///
/// The gun's own object carries the kick as an offset taken back each frame,
/// so the clips, which pose the parts below it, and the level's placement
/// keep their say, and the gun comes to rest exactly where it stood.
class RecoilKick final : public Component {
 public:
  static constexpr const char* kKind = "RecoilKick";
  static void describe(Describe<RecoilKick>& d);

  float recoil = 0.0f;        ///< the kick where the gun's record has none of its own
  float climb = 1.0f;         ///< degrees the muzzle rises per unit of kick on the spring
  float push = 0.003f;        ///< units the gun comes back per unit of kick on the spring
  float rate = 26.0f;         ///< the spring's natural frequency, radians a second
  float damping = 0.5f;       ///< damping ratio, above 0 and below 1 (it dips once past rest)
  float camera = 0.15f;       ///< the camera's share of the climb, 0..1
  float pulse = 0.07f;        ///< vibration strength per unit of kick (0: none)
  float pulseLength = 0.04f;  ///< seconds one shot vibrates

  // Internal state, shown in the state dump.
  float kick = 0.0f;       ///< the spring's offset, in units of kick
  float kickSpeed = 0.0f;  ///< its rate of change, per second

  /// Why the level data cannot work: no gun beside it, a spring that would
  /// not settle, a share out of 0..1, a stand-in kick for a gun with its own.
  [[nodiscard]] std::string check() const override;
  void started() override;
  void tick() override;
  void deactivated() override;

  /// The kick one shot gives: the gun's `recoil`, or `recoil` here.
  [[nodiscard]] float shotKick() const;

 private:
  [[nodiscard]] bool moving() const { return kick != 0.0f || kickSpeed != 0.0f; }
  void settle(float dt);
  void pose();

  Firearm* gun_ = nullptr;  // on this object, so it lives as long as this
  Ref<Object> camera_;
  PoseOffset gunOffset_;
  PoseOffset cameraOffset_;
  std::uint64_t shotsSeen_ = 0;
};

}  // namespace gunsim
