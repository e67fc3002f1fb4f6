#pragma once

#include <array>
#include <cstdint>

#include "firearms/firearm.h"
#include "firearms/record_fields.h"

namespace gunsim {

/// The belt-fed machine gun's cycle, written once over its control (the
/// range's or the gallery's): the last eight rounds of the belt are parts of
/// the model that the belt display hides as the count falls, each shot takes
/// away the round next in line, a nearly empty belt or a low reserve takes the
/// short reload motion, the rounds move in at 35 % of the motion, and the shot
/// pitch spreads twice as wide as other guns'. The belt has no magazine to
/// hide, so the record has no `clipShell`.
///
/// A totally empty machine gun reads the fire axis alone: above 0.1 it clicks
/// whenever `myAudioSource` is silent; otherwise it may reload again.
template <class Control>
class MachineGun : public Control {
 public:
  /// Rounds of the belt shown as parts of the model.
  static constexpr int kBeltRounds = 8;
  /// A reload with at most this many rounds loaded, or with a reserve below it,
  /// takes the short motion.
  static constexpr std::int32_t kShortReloadRounds = 6;
  /// The fire axis above which a totally empty gun clicks.
  static constexpr float kClickAxis = 0.1f;

  MachineGun() { this->recoil = 5.0f; }

  const Sound* reload2Sound = nullptr;  ///< the short reload's sound
  Ref<Object> bullet1;                  ///< the round at the feed, hidden last
  Ref<Object> bullet2;
  Ref<Object> bullet3;
  Ref<Object> bullet4;
  Ref<Object> bullet5;
  Ref<Object> bullet6;
  Ref<Object> bullet7;
  Ref<Object> bullet8;  ///< the round leaving the box, hidden first
  float smoothdamping = 2.0f;
  const AnimClip* reload2Anim = nullptr;  ///< the short reload motion

  /// Internal: the belt round the next shot takes away; set by the belt display.
  Ref<Object> nextbullet;

  /// A shot refused while a clip plays shows the round next in line again.
  void fire() override;

  /// Lists the machine gun's record in its declaration order; T's control
  /// adds `GunNum` after `speed` and `hit` at the end where T has them.
  template <class T>
  static void describeRecord(Describe<T>& d);

 protected:
  /// The belt display: eight rounds or more show the whole belt; seven leave
  /// it as it is; from six down to one, the rounds after the one next in line
  /// (count + 1) are hidden; none loaded hides the whole belt.
  void displayStep() override;
  /// The shot takes away the belt round next in line first.
  void shoot() override;
  [[nodiscard]] float pitchSpread() const override { return 0.2f; }
  [[nodiscard]] float refillPoint() const override { return 0.35f; }
  /// Asked to reload, the machine gun reloads, rounds left on the belt or not.
  [[nodiscard]] bool firesWhenLoaded() const override { return false; }
  [[nodiscard]] typename Firearm::ReloadMotion reloadMotion() const override;
  void totallyEmptyStep() override;

 private:
  /// The belt's round fields, `bullet1` first.
  [[nodiscard]] auto belt() {
    return std::array{&bullet1, &bullet2, &bullet3, &bullet4,
                      &bullet5, &bullet6, &bullet7, &bullet8};
  }
};

template <class Control>
template <class T>
void MachineGun<Control>::describeRecord(Describe<T>& d) {
  d.field("speed", &T::speed);
  if constexpr (requires { &T::GunNum; }) d.field("GunNum", &T::GunNum);
  describeVoices(d);
  d.field("reload2Sound", &T::reload2Sound)
      .field("bullet1", &T::bullet1)
      .field("bullet2", &T::bullet2)
      .field("bullet3", &T::bullet3)
      .field("bullet4", &T::bullet4)
      .field("bullet5", &T::bullet5)
      .field("bullet6", &T::bullet6)
      .field("bullet7", &T::bullet7)
      .field("bullet8", &T::bullet8)
      .internal("nextbullet", &T::nextbullet);
  describeSpread(d);
  d.field("smoothdamping", &T::smoothdamping)
      .field("recoil", &T::recoil)
      .field("fireAnim", &T::fireAnim)
      .field("fireAnimSpeed", &T::fireAnimSpeed)
      .field("reload2Anim", &T::reload2Anim);
  describeMotionsAndRounds(d);
  describeState(d);
  if constexpr (requires { &T::hit; }) d.internal("hit", &T::hit);
  Firearm::describeCycle(d);
}

}  // namespace gunsim
