#pragma once

#include <string_view>

#include "firearms/firearm.h"
#include "firearms/record_fields.h"
#include "platform/core/ref.h"

namespace gunsim {

/// The pump gun's own cycle, written once for both of its controls (the range's
/// and the gallery's). A shot is `setfire`: the report and the fire clip, then,
/// while rounds remain, a pump stroke that throws the spent shell out; the
/// last round is fired without one, so its shell waits in the chamber for the
/// closing pump of the next reload. A reload is `setreload`: the gun comes into
/// loading position, shells go in one by one from the hand (each counted at
/// 40 % of its clip), and a closing pump ends it.
///
/// Its members are built in shotgun.cpp for the two controls it serves.
template <class Control>
class Shotgun : public Control {
 public:
  Shotgun();

  Ref<Object> handshell;                     ///< the shell in the loading hand; may be none
  const Sound* pumpSound = nullptr;          ///< the pump stroke after a shot
  const Sound* reloadonceSound = nullptr;    ///< one shell pushed in
  const Sound* reloadlastSound = nullptr;    ///< the closing pump of a reload
  const AnimClip* toreloadAnim = nullptr;    ///< into loading position
  const AnimClip* reloadonceAnim = nullptr;  ///< one shell pushed in
  const AnimClip* reloadlastAnim = nullptr;  ///< the closing pump
  const AnimClip* pumpAnim = nullptr;        ///< the pump stroke after a shot

  /// Hides the hand shell, then the ready step of the record.
  void onstart() override;

  /// Lists the pump gun's record in its declaration order; `GunNum` and `hit`
  /// where the range variant declares them, when T has them.
  template <class T>
  static void describeRecord(Describe<T>& d);

 protected:
  /// Begins `setfire`, saves the lowered count (range) and asks for a reload
  /// once the tube is empty.
  void shoot() override;
  void beginReload() override;
  void returnToRest() override;
  [[nodiscard]] bool mayBeEmpty(std::string_view field) const override;
  /// A held fire input clicks; on every frame without a new click (the input
  /// let go, or the last click still sounding) the reload is unlocked again,
  /// so a reserve picked up while totally empty reloads the tube.
  void totallyEmptyStep() override;

  /// One shot, and the pump stroke that follows it while rounds remain.
  Sequence setfire();
  /// Loading position, a shell at a time while the tube has room and the
  /// reserve lasts, then the closing pump with its casing.
  Sequence setreload();

 private:
  void showHandShell(bool shown);
};

template <class Control>
template <class T>
void Shotgun<Control>::describeRecord(Describe<T>& d) {
  d.field("speed", &T::speed);
  if constexpr (requires { &T::GunNum; }) d.field("GunNum", &T::GunNum);
  d.field("myAudioSource", &T::myAudioSource)
      .field("fireAudioSource", &T::fireAudioSource)
      .field("handshell", &T::handshell)
      .field("emptySound", &T::emptySound)
      .field("fireSound", &T::fireSound)
      .field("pumpSound", &T::pumpSound)
      .field("readySound", &T::readySound)
      .field("reloadonceSound", &T::reloadonceSound)
      .field("reloadlastSound", &T::reloadlastSound);
  describeSpread(d);
  d.field("recoil", &T::recoil)
      .field("fireAnim", &T::fireAnim)
      .field("toreloadAnim", &T::toreloadAnim)
      .field("reloadonceAnim", &T::reloadonceAnim)
      .field("reloadlastAnim", &T::reloadlastAnim)
      .field("readyAnim", &T::readyAnim)
      .field("pumpAnim", &T::pumpAnim)
      .field("hideAnim", &T::hideAnim);
  describeRounds(d);
  describeState(d);
  if constexpr (requires { &T::hit; }) d.internal("hit", &T::hit);
  Firearm::describeCycle(d);
}

}  // namespace gunsim
