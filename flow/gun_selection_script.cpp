/*
 * Everything in the gallery follows one index, `currentgun`. Stepping or picking changes it and
 * calls `gunselection`, which swaps the clone on display and has `verifylock` set the markers. The
 * stat bars need no call of their own, because `tick` reads the same index and eases the fills
 * toward that weapon's numbers. Confirming stores the index in the preferences and then loads the
 * range scene. The parallel lists are indexed by the same slot, which is why `check` demands that
 * they cover the whole gallery.
 */
#include "flow/gun_selection_script.h"

#include <algorithm>
#include <array>

#include "flow/names.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/level/describe.h"
#include "platform/level/ref_codecs.h"
#include "platform/ui/image.h"

namespace gunsim {

GunSelectionScript* GunSelectionScript::gss = nullptr;

void GunSelectionScript::describe(Describe<GunSelectionScript>& d) {
  d.field("Guns", &GunSelectionScript::Guns)
      .field("Gunenabled", &GunSelectionScript::Gunenabled)
      .field("gunlocked", &GunSelectionScript::gunlocked)
      .field("currentgun", &GunSelectionScript::currentgun)
      .field("accuracy", &GunSelectionScript::accuracy)
      .field("firerate", &GunSelectionScript::firerate)
      .field("reloadtime", &GunSelectionScript::reloadtime)
      .field("magazine", &GunSelectionScript::magazine)
      .field("guninfo", &GunSelectionScript::guninfo)
      .operation("gunselection", &GunSelectionScript::gunselection)
      .operation("verifylock", &GunSelectionScript::verifylock)
      .operation("nextgun", &GunSelectionScript::nextgun)
      .operation("previousgun", &GunSelectionScript::previousgun)
      .operation("Gunselect", &GunSelectionScript::Gunselect)
      .operation("back_button", &GunSelectionScript::back_button)
      .operation("GamePlay", &GunSelectionScript::GamePlay);
}

GunSelectionScript::~GunSelectionScript() {
  // The pointer is cleared only by the controller it names, so if a newer one has already taken
  // it, this destructor leaves that alone.
  if (gss == this) gss = nullptr;
}

// Pairs with `deactivated`: the clone and markers are set up on the way in, and the clone is
// removed on the way out.
void GunSelectionScript::activated() {
  gunselection();
}

void GunSelectionScript::started() {
  gss = this;
}

void GunSelectionScript::tick() {
  const Gundetails& e = guninfo[currentgun];
  // The share of the remaining gap closed this frame. At 0.02 s it is 0.1, so a bar at 0.5 heading
  // for 1.0 moves to 0.55. Frames longer than 0.2 s would give a share above 1 and overshoot,
  // hence the clamp.
  const float c = std::clamp(5.0f * world().deltaTime(), 0.0f, 1.0f);
  const std::array<std::pair<Image*, float>, 4> bars{{
      {accuracy.get(), e.accuracy},
      {firerate.get(), e.firerate},
      {reloadtime.get(), e.reloadtime},
      {magazine.get(), e.magazine},
  }};
  for (const auto& [bar, v] : bars) {
    if (bar == nullptr) continue;  // a bar that was removed from the screen
    const float f = bar->fillAmount();
    bar->setFillAmount(f + (v - f) * c);
  }
}

void GunSelectionScript::deactivated() {
  removeClones();
}

// Finds the clones by tag, so no pointer to the one on display has to be kept; another object
// carrying the tag would be destroyed as well.
void GunSelectionScript::removeClones() {
  World& w = world();
  for (Object* shown : w.findWithTag(kMenuGunTag)) w.destroy(*shown);
}

void GunSelectionScript::gunselection() {
  // Found before the new clone exists, so the new one is never among them.
  removeClones();
  const Template& t = *Guns[currentgun];
  world().clone(t, t.position(), t.rotation());
  verifylock();
}

// Marks by position alone: with `currentgun` 1 of three weapons, slot 1 shows its `Gunenabled`
// object and slots 0 and 2 show their `gunlocked` ones. No record of owned weapons is consulted.
void GunSelectionScript::verifylock() {
  for (std::size_t i = 0; i < Guns.size(); ++i) {
    const bool current = static_cast<std::int32_t>(i) == currentgun;
    if (Gunenabled[i]) Gunenabled[i]->setActive(current);
    if (gunlocked[i]) gunlocked[i]->setActive(!current);
  }
}

void GunSelectionScript::nextgun() {
  // Stops at the last weapon instead of wrapping, and leaves the clone as it is there. The size is
  // cast before 1 is subtracted, so an empty list gives -1 and not a huge unsigned number.
  if (currentgun < static_cast<std::int32_t>(Guns.size()) - 1) {
    ++currentgun;
    gunselection();
  }
}

void GunSelectionScript::previousgun() {
  if (currentgun > 0) {
    --currentgun;
    gunselection();
  }
}

void GunSelectionScript::Gunselect(int gunno) {
  // Tested before it is stored, so a bad number leaves the current weapon and its clone untouched.
  if (gunno < 0 || gunno >= static_cast<int>(Guns.size())) {
    world().log().line("Gunselect " + std::to_string(gunno) + " is outside the gallery of " +
                       std::to_string(Guns.size()) + " weapons; ignored");
    return;
  }
  currentgun = gunno;
  gunselection();
}

void GunSelectionScript::back_button() {
  world().loadScene(kMainMenuScene);
}

void GunSelectionScript::GamePlay() {
  world().log().line(std::to_string(currentgun));
  // Written before the load: the range reads it as it starts.
  world().prefs().setInt(kCurrentGunKey, currentgun);
  world().loadScene(kGamePlayScene);
}

std::string GunSelectionScript::check() const {
  const std::size_t n = Guns.size();
  if (n == 0) return "the gallery needs at least one weapon in Guns";
  for (std::size_t i = 0; i < n; ++i) {
    if (Guns[i] == nullptr) return "Guns[" + std::to_string(i) + "] names no template";
  }
  if (currentgun < 0 || currentgun >= static_cast<std::int32_t>(n)) {
    return "currentgun " + std::to_string(currentgun) + " is outside the gallery of " +
           std::to_string(n) + " weapons";
  }
  const std::array<std::pair<const char*, const std::vector<Ref<Object>>*>, 2> markers{{
      {"Gunenabled", &Gunenabled},
      {"gunlocked", &gunlocked},
  }};
  for (const auto& [name, list] : markers) {
    // A longer list passes, since `verifylock` stops at the size of `Guns`; a shorter one would be
    // indexed past its end.
    if (list->size() < n) {
      return std::string(name) + " has " + std::to_string(list->size()) +
             " entries for a gallery of " + std::to_string(n);
    }
    for (std::size_t i = 0; i < n; ++i) {
      if ((*list)[i] == nullptr) return std::string(name) + "[" + std::to_string(i) + "] is empty";
    }
  }
  if (guninfo.size() < n) {
    return "guninfo has " + std::to_string(guninfo.size()) + " entries for a gallery of " +
           std::to_string(n);
  }
  if (accuracy == nullptr || firerate == nullptr || reloadtime == nullptr || magazine == nullptr) {
    return "each of the four stat bars needs an Image";
  }
  return {};
}

}  // namespace gunsim
