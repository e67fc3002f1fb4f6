#pragma once

#include "firearms/firearm.h"
#include "firearms/record_fields.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"

namespace gunsim {

class Template;

/// The slugger's cycle, written once over its control (the range's or the
/// gallery's): every shot sends a projectile out of the barrel, cloned at
/// `projectilePos` right after the muzzle flash; what the projectile does is
/// the template's own business. A totally empty slugger may reload again on
/// any frame on which it does not click.
template <class Control>
class Slugger : public Control {
 public:
  Slugger() { this->recoil = 5.0f; }

  const Template* projectile = nullptr;  ///< cloned on every shot
  Ref<Object> projectilePos;             ///< its world pose is the projectile's
  float smoothdamping = 2.0f;

  /// Lists the slugger's record in its declaration order; T's control adds
  /// `GunNum` after `speed` and `hit` at the end where T has them.
  template <class T>
  static void describeRecord(Describe<T>& d);

 protected:
  void afterFlash() override;
  [[nodiscard]] bool unlocksReloadWithoutClick() const override { return true; }
};

template <class Control>
template <class T>
void Slugger<Control>::describeRecord(Describe<T>& d) {
  d.field("speed", &T::speed);
  if constexpr (requires { &T::GunNum; }) d.field("GunNum", &T::GunNum);
  describeVoices(d);
  d.field("projectile", &T::projectile)
      .field("projectilePos", &T::projectilePos)
      .field("shell", &T::shell)
      .field("shellPos", &T::shellPos)
      .field("clipShell", &T::clipShell)
      .field("shellejectdelay", &T::shellejectdelay)
      .field("smoothdamping", &T::smoothdamping)
      .field("recoil", &T::recoil)
      .field("fireAnim", &T::fireAnim)
      .field("fireAnimSpeed", &T::fireAnimSpeed)
      .field("reloadAnim", &T::reloadAnim)
      .field("readyAnim", &T::readyAnim)
      .field("hideAnim", &T::hideAnim)
      .field("ammo", &T::ammo)
      .field("currentammo", &T::currentammo)
      .field("clipSize", &T::clipSize)
      .field("muzzle", &T::muzzle)
      .field("muzzlesmoke", &T::muzzlesmoke);
  describeState(d);
  if constexpr (requires { &T::hit; }) d.internal("hit", &T::hit);
  Firearm::describeCycle(d);
}

}  // namespace gunsim
