/*
 * Runs the range screen around the gun index kept in the preferences. `created` fills the rounds
 * on a first visit, `started` shows the saved gun, and `tick` refreshes the round count and eases
 * the camera toward the wanted field of view. `Next` writes the index first and then calls
 * `GunSelected`, which reads it back, so the preferences are the one place that says which gun is
 * shown.
 */
#include "flow/game_play_script.h"

#include <algorithm>
#include <string>

#include "firearms/range_gun.h"
#include "flow/names.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"

namespace gunsim {

namespace {
constexpr float kWideFieldOfView = 20.0f;
constexpr float kZoomedFieldOfView = 18.0f;
constexpr float kEasingPerSecond = 2.0f;
constexpr float kHintsAfterSeconds = 2.0f;
constexpr float kHintsForSeconds = 3.0f;

// The first visit's rounds: entry i of `counts` under "GunBullets" i, for each gun.
PrefsValues bulletsFill(std::size_t guns, const std::vector<std::int32_t>& counts) {
  PrefsValues fill;
  // `counts[i]` is read without a bounds test: `check` refuses a `Gun_bulletcount` shorter than
  // `Guns`, while surplus entries are ignored.
  for (std::size_t i = 0; i < guns; ++i) {
    fill.emplace_back(gunBulletsKey(static_cast<int>(i)), counts[i]);
  }
  return fill;
}
}  // namespace

GamePlayScript* GamePlayScript::gps = nullptr;

void GamePlayScript::describe(Describe<GamePlayScript>& d) {
  d.field("Guncam", &GamePlayScript::Guncam)
      .field("Guns", &GamePlayScript::Guns)
      .field("Tutorials", &GamePlayScript::Tutorials)
      .field("Gun_bulletcount", &GamePlayScript::Gun_bulletcount)
      .field("currentbulletcount", &GamePlayScript::currentbulletcount)
      .internal("currentfieldofview", &GamePlayScript::currentfieldofview)
      .operation("GunSelected", &GamePlayScript::GunSelected)
      .operation("currentbulletsdisplay", &GamePlayScript::currentbulletsdisplay)
      .operation("Next", &GamePlayScript::Next)
      .operation("zoomin", &GamePlayScript::zoomin)
      .operation("zoomout", &GamePlayScript::zoomout)
      .operation("assignbullets", &GamePlayScript::assignbullets)
      .operation("OneTimeBulletsassign", &GamePlayScript::OneTimeBulletsassign)
      .operation("TutorialEnable", &GamePlayScript::TutorialEnable)
      .operation("TutorialDisable", &GamePlayScript::TutorialDisable);
}

GamePlayScript::~GamePlayScript() {
  // Cleared only while it still points here, since another instance may have taken it over in its
  // own `started`.
  if (gps == this) gps = nullptr;
}

std::string GamePlayScript::check() const {
  if (Guncam == nullptr) return "'Guncam' is required";
  if (currentbulletcount == nullptr) return "'currentbulletcount' is required";
  if (Gun_bulletcount.size() < Guns.size()) {
    return "'Gun_bulletcount' needs an entry for each of the " + std::to_string(Guns.size()) +
           " guns";
  }
  for (const Ref<Object>& gun : Guns) {
    if (gun == nullptr) return "'Guns' holds an empty entry";
  }
  for (const Ref<Object>& hint : Tutorials) {
    if (hint == nullptr) return "'Tutorials' holds an empty entry";
  }
  return {};
}

void GamePlayScript::created() {
  // The fill runs before any gun's start step, so every gun reads it.
  Prefs& prefs = world().prefs();
  if (prefs.getInt(kFirstTimeKey) == 0) {
    // "FT" and the fill are one write: a kill between them would leave every
    // gun empty for good.
    PrefsValues visit = bulletsFill(Guns.size(), Gun_bulletcount);
    visit.insert(visit.begin(), {std::string(kFirstTimeKey), 1});
    prefs.setInts(visit);
    // The hints are hidden below at once, appear after 2 s and go again 3 s later, at 5 s.
    armCall("TutorialEnable", kHintsAfterSeconds);
  }
  currentfieldofview = kWideFieldOfView;
  TutorialDisable();
}

void GamePlayScript::started() {
  gps = this;
  GunSelected();
}

void GamePlayScript::tick() {
  currentbulletsdisplay();
  Camera* cam = Guncam.get();
  if (cam == nullptr) return;
  const float f = cam->fieldOfView;
  // At 60 frames a second the step is 2/60, so a zoom from 20 toward 18 moves to about 19.93 in
  // its first frame. A frame of half a second or more is clamped to 1 and lands on the target
  // instead of overshooting it.
  const float c = std::clamp(kEasingPerSecond * world().deltaTime(), 0.0f, 1.0f);
  cam->fieldOfView = f + (currentfieldofview - f) * c;
}

// Gives none only for an empty list; an index outside it falls back to gun 0 while the preference
// stays as it is.
std::optional<std::size_t> GamePlayScript::shownGun() {
  if (Guns.empty()) return std::nullopt;
  const std::int32_t index = world().prefs().getInt(kCurrentGunKey);
  if (index >= 0 && static_cast<std::size_t>(index) < Guns.size()) {
    return static_cast<std::size_t>(index);
  }
  // The display asks on every tick, so the same bad index is logged once and not on each frame.
  if (reportedIndex_ != index) {
    reportedIndex_ = index;
    world().log().line("CurrentGun " + std::to_string(index) + " is not one of the " +
                       std::to_string(Guns.size()) + " range guns; showing gun 0");
  }
  return 0;
}

void GamePlayScript::GunSelected() {
  // A gun that removed itself is skipped: its entry reads as none.
  for (const Ref<Object>& gun : Guns) {
    if (gun) gun->setActive(false);
  }
  // Switched on after all the others are off, so two guns are not left active together; a gun that
  // was already shown goes off and on again.
  if (auto index = shownGun(); index && Guns[*index]) Guns[*index]->setActive(true);
}

void GamePlayScript::currentbulletsdisplay() {
  auto index = shownGun();
  if (!index || !Guns[*index] || !currentbulletcount) return;
  if (RangeGun* gun = shown_.of(*Guns[*index])) {
    // A gun that hides its count blanks the text, while an object without a `RangeGun` leaves the
    // text as it was.
    currentbulletcount->text = gun->showsCount() ? std::to_string(gun->loadedRounds()) : "";
  }
}

void GamePlayScript::Next() {
  const std::int32_t current = world().prefs().getInt(kCurrentGunKey);
  const std::int32_t last = static_cast<std::int32_t>(Guns.size()) - 1;
  // With three guns the index runs 0, 1, 2 and back to 0; one past the end also returns to 0, and
  // so does an empty list, whose last is -1. `DownrangeReset` watches this same key.
  world().prefs().setInt(kCurrentGunKey, current < last ? current + 1 : 0);
  GunSelected();
}

void GamePlayScript::zoomin() {
  // Sets the target only; `tick` moves the camera there.
  currentfieldofview = kZoomedFieldOfView;
}

void GamePlayScript::zoomout() {
  currentfieldofview = kWideFieldOfView;
}

void GamePlayScript::assignbullets() {
  // Unlike the display, an index outside the list asks no gun at all.
  const std::int32_t index = world().prefs().getInt(kCurrentGunKey);
  if (index < 0 || static_cast<std::size_t>(index) >= Guns.size()) return;
  const Ref<Object>& entry = Guns[static_cast<std::size_t>(index)];
  if (!entry) return;
  if (RangeGun* gun = findRangeGun(*entry)) gun->reloadbullets();
}

void GamePlayScript::OneTimeBulletsassign() {
  // Overwrites the saved rounds of every gun with the configured ones, whether or not this is a
  // first visit, and leaves the first-visit flag alone.
  world().prefs().setInts(bulletsFill(Guns.size(), Gun_bulletcount));
}

void GamePlayScript::TutorialEnable() {
  for (const Ref<Object>& hint : Tutorials) {
    if (hint) hint->setActive(true);
  }
  armCall("TutorialDisable", kHintsForSeconds);
}

void GamePlayScript::TutorialDisable() {
  // A hint that removed itself reads as none and is passed over.
  for (const Ref<Object>& hint : Tutorials) {
    if (hint) hint->setActive(false);
  }
}

}  // namespace gunsim
