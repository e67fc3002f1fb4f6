#include "firearms/shotgun.h"

#include "firearms/range_firearm.h"
#include "firearms/showcase_firearm.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace gunsim {

namespace {

// A shell counts once the hand has pushed it this far into its clip.
constexpr float kShellCountsAt = 0.4f;
// The closing pump throws its casing later than a shot's pump: the stroke is slower.
constexpr float kClosingEjectFactor = 1.5f;

// Gives `voice` the clip `sound` and plays it; its looping and volume stay as set.
void say(AudioSource& voice, const Sound& sound) {
  voice.clip = &sound;
  voice.play();
}

}  // namespace

template <class Control>
Shotgun<Control>::Shotgun() {
  this->recoil = 5.0f;
}

template <class Control>
void Shotgun<Control>::onstart() {
  showHandShell(false);
  Control::onstart();
}

template <class Control>
void Shotgun<Control>::shoot() {
  this->start(setfire());
  this->saveRounds();
  if (this->currentammo <= 0) this->reload();
}

template <class Control>
void Shotgun<Control>::beginReload() {
  this->start(setreload());
}

template <class Control>
void Shotgun<Control>::returnToRest() {
  // A reload cut short leaves the gun in loading position; the closing pump
  // ends with it back in the shoulder and the hand on the pump.
  if (this->isreloading) this->myanimation->settle(*reloadlastAnim);
  Control::returnToRest();
  showHandShell(false);
}

template <class Control>
bool Shotgun<Control>::mayBeEmpty(std::string_view field) const {
  return field == "handshell";
}

template <class Control>
void Shotgun<Control>::totallyEmptyStep() {
  if (this->world().input().fireInput() && !this->myAudioSource->isPlaying()) {
    this->clickIfSilent();
  } else {
    this->canreload = true;
  }
}

template <class Control>
void Shotgun<Control>::showHandShell(bool shown) {
  if (handshell != nullptr) handshell->setActive(shown);
}

template <class Control>
Sequence Shotgun<Control>::setfire() {
  const std::int32_t before = this->currentammo;
  const bool pumps = before >= 2;
  if (before <= 0) this->reload();
  this->shotReport();
  this->myanimation->play(this->fireAnim->name);
  --this->currentammo;
  co_await seconds(this->fireAnim->length);
  if (!pumps) co_return;
  say(*this->myAudioSource, *pumpSound);
  this->myanimation->play(pumpAnim->name);
  this->start(this->ejectshell(this->shellejectdelay));
  co_await seconds(pumpAnim->length);
}

template <class Control>
Sequence Shotgun<Control>::setreload() {
  this->isreloading = true;
  this->canaim = false;
  this->myanimation->play(toreloadAnim->name);
  co_await seconds(toreloadAnim->length);
  while (this->currentammo != this->clipSize && this->ammo > 0) {
    const float step = reloadonceAnim->length;
    this->myanimation->play(reloadonceAnim->name);
    say(*this->myAudioSource, *reloadonceSound);
    showHandShell(true);
    co_await seconds(kShellCountsAt * step);
    --this->ammo;
    ++this->currentammo;
    showHandShell(false);
    co_await seconds((1.0f - kShellCountsAt) * step);
  }
  say(*this->myAudioSource, *reloadlastSound);
  this->myanimation->play(reloadlastAnim->name);
  this->start(this->ejectshell(kClosingEjectFactor * this->shellejectdelay));
  co_await seconds(reloadlastAnim->length);
  this->isreloading = false;
  this->canaim = true;
}

template class Shotgun<RangeFirearm>;
template class Shotgun<ShowcaseFirearm>;

}  // namespace gunsim
