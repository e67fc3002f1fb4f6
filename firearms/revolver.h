#pragma once

#include <cstdint>
#include <string_view>

#include "firearms/firearm.h"
#include "firearms/record_fields.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"

namespace gunsim {

/// The six-chamber revolver's own cycle, written once for both of its
/// controls: the loaded chambers shown by `bulletactivator`, a shot that
/// throws no casing (the spent cases stay in the cylinder), and the reload
/// that swings the cylinder out, drops the spent cases, loads one chamber at a
/// time while the reserve lasts and swings it shut.
template <class Control>
class Revolver : public Control {
 public:
  /// Chambers in the cylinder; a revolver's `clipSize` is at most this.
  static constexpr std::int32_t kChambers = 6;

  const Sound* toreloadSound = nullptr;    ///< the cylinder swings out
  const Sound* reloadonceSound = nullptr;  ///< one round goes into its chamber
  const Sound* reloadlastSound = nullptr;  ///< the cylinder swings shut
  Ref<Object> bullet1;                     ///< the rounds seen in chambers 1 to 6
  Ref<Object> bullet2;
  Ref<Object> bullet3;
  Ref<Object> bullet4;
  Ref<Object> bullet5;
  Ref<Object> bullet6;
  /// Internal: chambers shown as loaded, 0 to 6; picks the next chamber to load.
  std::int32_t bulletactivator = kChambers;
  const AnimClip* toreloadAnim = nullptr;    ///< swinging the cylinder out
  const AnimClip* reloadonceAnim = nullptr;  ///< carried; the revolver never plays it
  const AnimClip* reloadlastAnim = nullptr;  ///< swinging the cylinder shut
  const AnimClip* reloadB1Anim = nullptr;    ///< loading one round into chamber 1 … 6
  const AnimClip* reloadB2Anim = nullptr;
  const AnimClip* reloadB3Anim = nullptr;
  const AnimClip* reloadB4Anim = nullptr;
  const AnimClip* reloadB5Anim = nullptr;
  const AnimClip* reloadB6Anim = nullptr;
  Ref<Object> meleeweapon;  ///< carried; nothing reads it

  Revolver() { this->recoil = 10.0f; }

  /// Lists the revolver's record in its declaration order; `GunNum` and `hit`
  /// only where T has them (the range variant).
  template <class T>
  static void describeRecord(Describe<T>& d);

 protected:
  void ejectOnShot() override {}
  void beginReload() override;
  [[nodiscard]] bool mayBeEmpty(std::string_view field) const override;
  [[nodiscard]] bool unlocksReloadWithoutClick() const override { return true; }
  /// A reload cut short also swings the cylinder shut and shows the rounds
  /// the gun holds.
  void returnToRest() override;

  /// Shows the rounds of the first `bulletactivator` chambers in the order
  /// they fill (5, 6, 3, 4, 2, 1) and hides the others; any other count
  /// changes nothing.
  void showCylinder();
  /// The cylinder is shown at the head of every frame tick.
  void displayStep() override { showCylinder(); }

  /// Opens the cylinder, drops the spent cases, loads chamber by chamber
  /// while the cylinder and the reserve last, then closes it.
  Sequence setreload();
  /// After `waitTime` s drops one spent case for every round the cylinder
  /// lacks, at `shellPos`, without a push.
  Sequence ejectshell(float waitTime);

 private:
  /// The clip that loads the next chamber with `loaded` (0 or more) chambers
  /// full, or null when no empty chamber follows.
  [[nodiscard]] const AnimClip* chamberClip(std::int32_t loaded) const;
  void playSound(const Sound& sound);
};

template <class Control>
template <class T>
void Revolver<Control>::describeRecord(Describe<T>& d) {
  d.field("speed", &T::speed);
  if constexpr (requires { &T::GunNum; }) d.field("GunNum", &T::GunNum);
  d.field("myAudioSource", &T::myAudioSource)
      .field("fireAudioSource", &T::fireAudioSource)
      .field("emptySound", &T::emptySound)
      .field("fireSound", &T::fireSound)
      .field("toreloadSound", &T::toreloadSound)
      .field("readySound", &T::readySound)
      .field("reloadonceSound", &T::reloadonceSound)
      .field("reloadlastSound", &T::reloadlastSound)
      .field("projectilecount", &T::projectilecount)
      .field("bullet1", &T::bullet1)
      .field("bullet2", &T::bullet2)
      .field("bullet3", &T::bullet3)
      .field("bullet4", &T::bullet4)
      .field("bullet5", &T::bullet5)
      .field("bullet6", &T::bullet6)
      .internal("bulletactivator", &T::bulletactivator)
      .internal("inaccuracy", &T::inaccuracy);
  describeTuning(d);
  d.field("recoil", &T::recoil)
      .field("fireAnim", &T::fireAnim)
      .field("fireAnimSpeed", &T::fireAnimSpeed)
      .field("toreloadAnim", &T::toreloadAnim)
      .field("reloadonceAnim", &T::reloadonceAnim)
      .field("reloadlastAnim", &T::reloadlastAnim)
      .field("readyAnim", &T::readyAnim)
      .field("hideAnim", &T::hideAnim)
      .field("reloadB1Anim", &T::reloadB1Anim)
      .field("reloadB2Anim", &T::reloadB2Anim)
      .field("reloadB3Anim", &T::reloadB3Anim)
      .field("reloadB4Anim", &T::reloadB4Anim)
      .field("reloadB5Anim", &T::reloadB5Anim)
      .field("reloadB6Anim", &T::reloadB6Anim);
  describeRounds(d);
  describeState(d);
  d.field("meleeweapon", &T::meleeweapon);
  if constexpr (requires { &T::hit; }) d.internal("hit", &T::hit);
}

}  // namespace gunsim
