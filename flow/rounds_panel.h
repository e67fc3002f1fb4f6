#pragma once

#include <string>

#include "firearms/kept_range_gun.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace gunsim {

class GamePlayScript;
class Object;
class Text;
template <class T>
class Describe;

/// Beside the range's round counter: the reserve of the gun shown ("/ 96"),
/// and a prompt to refill that shows while the gun is totally empty (no
/// round loaded and none in reserve), when only the Refill control helps.
class RoundsPanel final : public Component {
 public:
  static constexpr const char* kKind = "RoundsPanel";
  static void describe(Describe<RoundsPanel>& d);

  Ref<GamePlayScript> range;  ///< whose `Guns` the shown gun is one of
  Ref<Text> reserve;          ///< "/ 96", or empty for a weapon without a reserve
  Ref<Object> outOfRounds;    ///< shown while the shown gun is totally empty

  void tick() override;
  [[nodiscard]] std::string check() const override;

 private:
  KeptRangeGun shown_;
};

}  // namespace gunsim
