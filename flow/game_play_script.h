#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "firearms/kept_range_gun.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class Camera;
class Object;
class Text;
template <class T>
class Describe;

/// The range screen's controller: shows the gun stored under "CurrentGun",
/// fills every gun's rounds and shows the hints on the first visit, keeps the
/// round counter current, eases the camera's field of view toward the zoom
/// target and steps to the next gun.
class GamePlayScript final : public Component {
 public:
  static constexpr const char* kKind = "GamePlayScript";
  static void describe(Describe<GamePlayScript>& d);

  /// The controller now running; set before its first frame, cleared when the
  /// controller it points at goes away.
  static GamePlayScript* gps;

  Ref<Camera> Guncam;
  std::vector<Ref<Object>> Guns;              ///< the range guns, in the shared index order
  std::vector<Ref<Object>> Tutorials;         ///< the hints, hidden except on the first visit
  std::vector<std::int32_t> Gun_bulletcount;  ///< first-visit rounds of each gun
  Ref<Text> currentbulletcount;               ///< the round counter
  float currentfieldofview = 0.0f;            ///< degrees; the easing's target

  ~GamePlayScript() override;
  void created() override;
  void started() override;
  void tick() override;
  /// Why level data for the range cannot work, or "".
  [[nodiscard]] std::string check() const override;

  void GunSelected();
  void currentbulletsdisplay();
  void Next();
  void zoomin();
  void zoomout();
  void assignbullets();
  void OneTimeBulletsassign();
  void TutorialEnable();
  void TutorialDisable();

 private:
  /// The entry of `Guns` that "CurrentGun" names; an index outside the list
  /// falls back to gun 0 (logged once per bad value). Empty without guns.
  std::optional<std::size_t> shownGun();

  std::optional<std::int32_t> reportedIndex_;
  KeptRangeGun shown_;  // the counter's gun, looked for when the gun changes
};

}  // namespace gunsim
