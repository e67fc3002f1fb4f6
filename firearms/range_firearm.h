#pragma once

#include <cstdint>
#include <string>

#include "firearms/firearm.h"
#include "firearms/range_gun.h"
#include "firearms/touch_ray.h"
#include "platform/physics/ray_hit.h"

namespace gunsim {

/// The range control shared by the range kinds: the saved rounds under
/// "GunBullets" followed by `GunNum`, the ready step before the first frame,
/// the frame tick (automatic reload, totally empty click, touches on the
/// trigger and magazine, the K key) and `reloadbullets`.
///
/// Becoming active never fires: the saved rounds are read before the first
/// activation's step, and an activation that would turn into a shot does
/// nothing (an empty clip still begins its reload). Whatever a deactivation
/// cut short is put back to rest on the next activation.
class RangeFirearm : public Firearm, public RangeGun {
 public:
  /// Range through which a touch is cast from the camera, in units.
  static constexpr float kTouchReach = 100.0f;

  std::int32_t GunNum = 0;  ///< names the rounds key; the gun's place in the range list
  RayHit hit;               ///< internal: the last touch ray's result

  void activated() override;
  void started() override;
  void tick() override;

  /// Loads a full clip, saves it and runs the ready step again.
  void reloadbullets() override;
  /// Saves a full clip, then the kind's `reloadbullets` loads it.
  void refill() override;
  [[nodiscard]] std::int32_t loadedRounds() const override { return currentammo; }
  [[nodiscard]] std::optional<std::int32_t> reserveRounds() const override { return ammo; }

 protected:
  [[nodiscard]] bool firesWhenLoaded() const override { return true; }
  void saveRounds() override;
  /// What becoming active does once the gun is back at rest: reload an empty
  /// clip, nothing with rounds loaded. Kinds that act otherwise replace it.
  virtual void activationStep();
  /// Whether the K key is read at the head of the frame tick, so that the
  /// rest of the tick already sees the refilled clip, rather than last.
  [[nodiscard]] virtual bool refillKeyFirst() const { return false; }

  /// Frame-tick steps, for kinds that run them in another order (the empty
  /// clip's step is the core's `emptyClipStep`).
  /// With the fire input held and the gun free to fire: the touch ray from the
  /// main camera; "guntrigger" fires, then "gunreload" reloads.
  void touchStep();
  /// The K key refills the clip.
  void refillKeyStep();

  [[nodiscard]] std::string roundsKey() const;
  /// The rounds saved under `roundsKey()`, a damaged count clamped and logged.
  [[nodiscard]] std::int32_t savedRounds() const;

 private:
  TouchRay touch_;
};

}  // namespace gunsim
