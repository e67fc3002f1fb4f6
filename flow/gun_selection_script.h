#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "flow/gundetails.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class Image;
class Object;
class Template;
template <class T>
class Describe;

/// The weapon gallery: shows one showcase weapon at a time as a clone of its
/// template, marks the current slot, eases the four stat bars toward the
/// weapon's values and carries the confirmed choice to the range.
class GunSelectionScript final : public Component {
 public:
  static constexpr const char* kKind = "GunSelectionScript";
  static void describe(Describe<GunSelectionScript>& d);

  /// The gallery controller now running; set before its first frame, null
  /// once that controller is gone.
  static GunSelectionScript* gss;

  ~GunSelectionScript() override;

  std::vector<const Template*> Guns;
  std::vector<Ref<Object>> Gunenabled;
  std::vector<Ref<Object>> gunlocked;
  std::int32_t currentgun = 0;
  Ref<Image> accuracy;
  Ref<Image> firerate;
  Ref<Image> reloadtime;
  Ref<Image> magazine;
  std::vector<Gundetails> guninfo;

  void activated() override;
  void started() override;
  void tick() override;
  void deactivated() override;

  void gunselection();
  void verifylock();
  void nextgun();
  void previousgun();
  void Gunselect(int gunno);
  void back_button();
  void GamePlay();

  /// Why the gallery's level data cannot work (an empty gallery, an index
  /// outside it, a list or bar that does not cover every weapon), or "".
  [[nodiscard]] std::string check() const override;

 private:
  void removeClones();
};

}  // namespace gunsim
