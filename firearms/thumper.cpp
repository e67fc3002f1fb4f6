/*
 * Runs the two-barrel cycle on the count of loaded rounds: `shoot` flashes a barrel, takes a round
 * and asks for a reload at zero, and `beginReload` starts the shell ejection and one of two timed
 * reloads side by side. Both reloads move rounds through `loadStage` and hold `isreloading` up and
 * `canaim` down until the clip's length has passed.
 */
#include "firearms/thumper.h"

#include <algorithm>

#include "firearms/int_clamp.h"
#include "firearms/range_firearm.h"
#include "firearms/showcase_firearm.h"
#include "platform/anim/anim_clip.h"
#include "platform/anim/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/core/euler.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/render/particle_emitter.h"

namespace gunsim {

namespace {

constexpr float kFlashSeconds = 0.05f;

}  // namespace

template <class Control>
std::string Thumper<Control>::check() const {
  // The control's refusal is returned first, because the smoke references are dereferenced below
  // without a null test; `flashthemuzzle` in turn uses their emitters untested.
  std::string why = Control::check();
  if (!why.empty()) return why;
  if (muzzlesmokeleft->template get<ParticleEmitter>() == nullptr) {
    return "'muzzlesmokeleft' names an object without a ParticleEmitter";
  }
  if (muzzlesmokeright->template get<ParticleEmitter>() == nullptr) {
    return "'muzzlesmokeright' names an object without a ParticleEmitter";
  }
  return {};
}

template <class Control>
bool Thumper<Control>::mayBeEmpty(std::string_view field) const {
  return field == "clipShellLeft" || field == "clipShellRight";
}

template <class Control>
void Thumper<Control>::shoot() {
  ++this->shots_;
  // Started before the round is taken off, since the flash picks its barrel by the count: 2 gives
  // the left, 1 the right.
  this->start(flashthemuzzle());
  this->fireAudioSource->clip = this->fireSound;
  this->fireAudioSource->pitch = 0.9f + 0.1f * this->world().random().u();
  this->fireAudioSource->play();
  this->myanimation->setSpeed(this->fireAnim->name, this->fireAnimSpeed);
  this->myanimation->play(this->fireAnim->name);
  --this->currentammo;
  this->saveRounds();
  if (this->currentammo <= 0) this->reload();
}

template <class Control>
void Thumper<Control>::beginReload() {
  const bool full = this->currentammo <= 0;
  this->start(ejectshell(this->shellejectdelay));
  const AnimClip& clip = full ? *this->reloadAnim : *reload2Anim;
  this->start(full ? setreload(clip.length) : setreload2(clip.length));
  Firearm::playClip(*this->myAudioSource, full ? *this->reloadSound : *reload2Sound);
  this->myanimation->play(clip.name);
}

template <class Control>
void Thumper<Control>::returnToRest() {
  Control::returnToRest();
  // A flash cut short within its 0.05 s would otherwise leave its object active.
  muzzleLeft->setActive(false);
  muzzleRight->setActive(false);
}

template <class Control>
void Thumper<Control>::loadStage() {
  // With `clipSize` 2, none loaded and 20 in reserve, half is 1 and room is 2, so one round moves
  // and 19 stay. A negative reserve counts as none, and the outer `max` keeps an overfilled clip
  // from paying rounds back. The 64-bit sums cannot overflow.
  const std::int64_t half = this->clipSize / 2;
  const std::int64_t room = std::int64_t{this->clipSize} - this->currentammo;
  const std::int64_t reserve = std::max<std::int64_t>(this->ammo, 0);
  const std::int64_t loaded = std::max<std::int64_t>(std::min({half, room, reserve}), 0);
  this->currentammo = saturated(this->currentammo + loaded);
  this->ammo = saturated(this->ammo - loaded);
}

template <class Control>
Sequence Thumper<Control>::flashthemuzzle() {
  const bool right = this->currentammo == 1;
  Object& flash = right ? *muzzleRight : *muzzleLeft;
  Object& smoke = right ? *muzzlesmokeright : *muzzlesmokeleft;
  smoke.get<ParticleEmitter>()->emit(1);
  flash.setLocalRotation(eulerDegrees({0.0f, 0.0f, this->world().random().range(0.0f, 360.0f)}));
  flash.setActive(true);
  co_await seconds(kFlashSeconds);
  flash.setActive(false);
}

template <class Control>
Sequence Thumper<Control>::ejectshell(float waitTime) {
  co_await seconds(waitTime);
  // Counted after the wait, so a round loaded by then no longer counts as an empty barrel;
  // `shellejectdelay` has to end before the first load stage for each spent barrel to give a
  // shell.
  const std::int64_t empty = std::int64_t{this->clipSize} - this->currentammo;
  World& w = this->world();
  for (std::int64_t i = 0; i < empty; ++i) {
    w.clone(*this->shell, this->shellPos->position(), this->shellPos->rotation());
  }
}

template <class Control>
Sequence Thumper<Control>::setreload(float waitTime) {
  this->canaim = false;
  this->isreloading = true;
  // The three waits add up to the whole clip: one of 2 s loads at 1.0 s and 1.4 s and frees the
  // gun at 2.0 s.
  co_await seconds(waitTime * 0.5f);
  loadStage();
  co_await seconds(waitTime * 0.2f);
  loadStage();
  co_await seconds(waitTime * 0.3f);
  this->isreloading = false;
  this->canaim = true;
}

template <class Control>
Sequence Thumper<Control>::setreload2(float waitTime) {
  this->canaim = false;
  this->isreloading = true;
  co_await seconds(waitTime * 0.5f);
  loadStage();
  co_await seconds(waitTime * 0.5f);
  this->isreloading = false;
  this->canaim = true;
}

template class Thumper<RangeFirearm>;
template class Thumper<ShowcaseFirearm>;

}  // namespace gunsim
