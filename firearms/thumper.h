#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "firearms/firearm.h"
#include "firearms/record_fields.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

/// The two-barrel launcher's cycle, written once over its control (the
/// range's or the gallery's). Each barrel holds one round: a shot with exactly
/// one round left flashes the right barrel, every other shot the left one. An
/// empty launcher reloads in full, in two stages that load a barrel each; one
/// with a round still loaded reloads in one stage, with its own sound and
/// motion. The spent shells come out when a reload begins, one per empty
/// barrel, never on a shot; asked to reload, the launcher reloads, rounds
/// loaded or not.
///
/// A load stage loads at most half the barrels, never past `clipSize` and
/// never more than the reserve holds, and the reserve pays exactly what it
/// loads: with both barrels loaded a stage loads nothing and costs nothing.
/// A totally empty launcher may reload again on any frame on which it does
/// not click.
template <class Control>
class Thumper : public Control {
 public:
  Thumper() {
    this->recoil = 5.0f;
    this->currentammo = 2;
    this->clipSize = 2;
  }

  const Sound* reload2Sound = nullptr;  ///< the partial reload's sound
  std::int32_t ammoToReload = 20;
  float smoothdamping = 2.0f;
  const AnimClip* reload2Anim = nullptr;  ///< the partial reload; its length sets its timing
  Ref<Object> muzzleLeft;                 ///< the left barrel's flash
  Ref<Object> muzzlesmokeleft;            ///< carries the left barrel's smoke emitter
  Ref<Object> muzzleRight;
  Ref<Object> muzzlesmokeright;
  Ref<Object> clipShellLeft;  ///< the barrels' shell models; not moved by the cycle
  Ref<Object> clipShellRight;

  /// The record's refusals, and a smoke object without its emitter.
  [[nodiscard]] std::string check() const override;

  /// Lists the launcher's record in its declaration order; T's control adds
  /// `GunNum` after `speed` and `hit` at the end where T has them.
  template <class T>
  static void describeRecord(Describe<T>& d);

 protected:
  /// Flash of the barrel in turn, sound, motion, one round, save, and a
  /// reload once both barrels are spent; no shell.
  void shoot() override;
  [[nodiscard]] bool firesWhenLoaded() const override { return false; }
  /// Throws out the spent shells after `shellejectdelay` and runs the full
  /// or the partial reload by what is loaded.
  void beginReload() override;
  void returnToRest() override;
  [[nodiscard]] bool mayBeEmpty(std::string_view field) const override;
  [[nodiscard]] bool unlocksReloadWithoutClick() const override { return true; }

  /// Shows the flash of the barrel in turn for 0.05 s and puffs its smoke.
  Sequence flashthemuzzle();
  /// After `waitTime` s clones a shell at `shellPos` for each empty barrel.
  Sequence ejectshell(float waitTime);
  /// The full reload: a barrel at half of `waitTime`, the other at 0.7 of it.
  Sequence setreload(float waitTime);
  /// The partial reload: one stage at half of `waitTime`.
  Sequence setreload2(float waitTime);

 private:
  /// Loads at most half the barrels from the reserve, which pays for them.
  void loadStage();
};

template <class Control>
template <class T>
void Thumper<Control>::describeRecord(Describe<T>& d) {
  d.field("speed", &T::speed);
  if constexpr (requires { &T::GunNum; }) d.field("GunNum", &T::GunNum);
  describeVoices(d);
  d.field("reload2Sound", &T::reload2Sound)
      .field("ammoToReload", &T::ammoToReload)
      .field("projectilecount", &T::projectilecount)
      .field("inaccuracy", &T::inaccuracy);
  describeTuning(d);
  d.field("smoothdamping", &T::smoothdamping)
      .field("recoil", &T::recoil)
      .field("fireAnim", &T::fireAnim)
      .field("fireAnimSpeed", &T::fireAnimSpeed)
      .field("reloadAnim", &T::reloadAnim)
      .field("reload2Anim", &T::reload2Anim)
      .field("readyAnim", &T::readyAnim)
      .field("hideAnim", &T::hideAnim)
      .field("shell", &T::shell)
      .field("shellPos", &T::shellPos)
      .field("shellejectdelay", &T::shellejectdelay)
      .field("ammo", &T::ammo)
      .field("currentammo", &T::currentammo)
      .field("clipSize", &T::clipSize)
      .field("muzzleLeft", &T::muzzleLeft)
      .field("muzzlesmokeleft", &T::muzzlesmokeleft)
      .field("muzzleRight", &T::muzzleRight)
      .field("muzzlesmokeright", &T::muzzlesmokeright)
      .field("clipShellLeft", &T::clipShellLeft)
      .field("clipShellRight", &T::clipShellRight);
  describeState(d);
  if constexpr (requires { &T::hit; }) d.internal("hit", &T::hit);
  Firearm::describeCycle(d);
}

}  // namespace gunsim
